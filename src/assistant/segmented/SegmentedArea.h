#pragma once

#include "assistant/segmented/ClickSelection.h"
#include "assistant/segmented/SegmentedAreaAccessible.h"
#include "assistant/segmented/SegmentedEditor.h"
#include "platform/widgets/EditMenuCommands.h"
#include "platform/widgets/OwnHistory.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>
#include <type_traits>

// A QPlainTextEdit or QTextEdit whose text a SegmentedEditor keeps: whatever leaves the area,
// a copy, a drag or what the window reads, is the text, and keys, input methods, Undo and Redo
// act on it as in a plain editor.
template <class Area> class SegmentedArea : public Area, public platform::OwnHistory {
public:
    SegmentedArea(QWidget* parent, bool breakLongWords)
        : Area(parent), m_editor(*this, *this->document(), breakLongWords, access(*this)),
          m_clicks(m_editor)
    {
        SegmentedAreaAccessible::install();
    }

    // Replaces the text; its history starts afresh.
    void setPlainText(const QString& text) { m_editor.setPlainText(text); }
    void clear() { m_editor.setPlainText(QString()); }

    void undo() override { m_editor.undo(); }
    void redo() override { m_editor.redo(); }
    bool isUndoAvailable() const override { return m_editor.canUndo(); }
    bool isRedoAvailable() const override { return m_editor.canRedo(); }

    using Area::inputMethodQuery;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        const QVariant own = m_editor.inputMethodQuery(query);
        return own.isValid() ? own : Area::inputMethodQuery(query);
    }

protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        // A rich text area gives its styles too.
        return m_editor.selection(std::is_base_of_v<QTextEdit, Area>);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source) {
            m_editor.insert(*source);
        }
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_editor.keyPress(*event)) {
            event->accept();
            return;
        }
        const QTextCursor before = this->textCursor();
        Area::keyPressEvent(event);
        const QTextCursor after = this->textCursor();
        // Not for a key that left the caret where it was, such as Shift on its own.
        if (after.position() != before.position() || after.anchor() != before.anchor()) {
            m_editor.settleCaret();
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const bool tripleClick = m_clicks.isTripleClick(*event);
        Area::mousePressEvent(event);
        m_clicks.pressed(*event, tripleClick);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        Area::mouseMoveEvent(event);
        m_clicks.moved(*event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        Area::mouseReleaseEvent(event);
        m_clicks.released(*event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        Area::mouseDoubleClickEvent(event);
        m_clicks.doubleClicked(*event);
    }
    // The area's usual menu, whose Undo and Redo use the text's history: its document keeps none.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = this->createStandardContextMenu(event->pos());
        platform::useOwnHistory(*menu, *this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
    void resizeEvent(QResizeEvent* event) override
    {
        const int scrolled = this->verticalScrollBar()->value();
        Area::resizeEvent(event);
        // Lines wrap anew only when the width changed.
        if (event->size().width() != event->oldSize().width()) {
            alignLines(scrolled);
        }
    }
    void changeEvent(QEvent* event) override
    {
        const int scrolled = this->verticalScrollBar()->value();
        Area::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            alignLines(scrolled);
        }
    }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        QInputMethodEvent preedit = m_editor.takeInput(*event);
        Area::inputMethodEvent(&preedit);
        event->setAccepted(preedit.isAccepted());
    }

    SegmentedEditor m_editor;

private:
    // A plain editor lays its paragraphs out at once after a change of width or font, and stays
    // scrolled as far down: so does the area, which lays out what it shows and all above at once,
    // and the rest while the window waits. A plain text area lays out only what it shows, and
    // counts its scrolling in lines.
    void alignLines(int scrolled)
    {
        if constexpr (std::is_base_of_v<QTextEdit, Area>) {
            const int height = this->viewport()->height();
            const qreal laidOut = m_editor.layOutDownTo(scrolled + height);
            m_editor.alignLines();
            // Qt tells the scroll bar how far its document is laid out only later.
            QScrollBar& bar = *this->verticalScrollBar();
            bar.setMaximum(std::max(bar.maximum(), int(laidOut) - height));
            bar.setValue(scrolled);
        } else {
            m_editor.alignLines();
        }
    }

    ClickSelection m_clicks;

    static SegmentedEditor::Access access(Area& area)
    {
        return {[&area] { return area.textCursor(); },
                [&area](const QPoint& at) { return area.cursorForPosition(at); },
                [&area](const QTextCursor& cursor) { return area.cursorRect(cursor); },
                [&area](const QTextCursor& cursor) {
                    area.setTextCursor(cursor);
                    area.ensureCursorVisible();
                },
                [&area](const QTextCursor& place) {
                    // The area scrolls only to its cursor, which stays.
                    const QTextCursor kept = area.textCursor();
                    area.setTextCursor(place);
                    area.ensureCursorVisible();
                    area.setTextCursor(kept);
                },
                [&area] { return area.isReadOnly(); }};
    }
};
