#pragma once

#include <QAccessibleWidget>

#include <utility>

class QAbstractScrollArea;
class SegmentedEditor;

// What assistive technology reads of an area whose text a SegmentedEditor keeps: the text and
// places in it, as from a plain editor, never the segments or breaks the area draws.
class SegmentedAreaAccessible : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    SegmentedAreaAccessible(QAbstractScrollArea& area, SegmentedEditor& editor);
    // Lets every such area be read this way, from the first one made on.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    int clamped(int offset) const;
    QTextCursor viewCursor(int offset) const;
    // The piece of the text of that kind around the offset.
    std::pair<int, int> pieceAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    QString piece(std::pair<int, int> piece, int* startOffset, int* endOffset) const;

    QAbstractScrollArea& m_area;
    SegmentedEditor& m_editor;
};
