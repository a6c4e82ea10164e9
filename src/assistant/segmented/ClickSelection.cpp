#include "assistant/segmented/ClickSelection.h"

#include "assistant/segmented/SegmentedEditor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimerEvent>

ClickSelection::ClickSelection(SegmentedEditor& editor) : m_editor(editor) {}

bool ClickSelection::isTripleClick(const QMouseEvent& press) const
{
    return press.button() == Qt::LeftButton && m_tripleClickTimer.isActive() &&
           (press.position().toPoint() - m_doubleClickAt).manhattanLength() <
               QApplication::startDragDistance();
}

void ClickSelection::pressed(const QMouseEvent& press, bool tripleClick)
{
    if (press.button() != Qt::LeftButton) {
        return;
    }
    if (tripleClick) {
        m_tripleClickTimer.stop();
        // The area selected the segment around the caret: the paragraph is selected, with its end.
        QTextCursor paragraph = m_editor.textCursor();
        paragraph.setPosition(paragraph.selectionStart());
        paragraph.movePosition(QTextCursor::StartOfBlock);
        paragraph.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        paragraph.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        m_paragraph = paragraph;
        m_editor.showCursor(paragraph);
        return;
    }
    const bool extends = press.modifiers() == Qt::ShiftModifier;
    if (extends && m_paragraph.hasSelection()) {
        extendByParagraphs(m_editor.textPositionAt(press.position().toPoint()));
        return;
    }
    // A press that placed the caret ends what a triple click selected; one in a selection,
    // which may start a drag, keeps it.
    if (!extends && !m_editor.textCursor().hasSelection()) {
        m_paragraph = QTextCursor();
    }
    m_editor.settleCaret();
}

void ClickSelection::moved(const QMouseEvent& move)
{
    if (!(move.buttons() & Qt::LeftButton)) {
        return;
    }
    if (m_paragraph.hasSelection()) {
        extendByParagraphs(m_editor.textPositionAt(move.position().toPoint()));
        return;
    }
    m_editor.settleCaret();
}

void ClickSelection::released(const QMouseEvent& release)
{
    if (release.button() == Qt::LeftButton && !m_editor.textCursor().hasSelection()) {
        m_editor.settleCaret();
    }
}

void ClickSelection::doubleClicked(const QMouseEvent& doubleClick)
{
    if (doubleClick.button() != Qt::LeftButton) {
        return;
    }
    m_doubleClickAt = doubleClick.position().toPoint();
    m_tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    m_paragraph = QTextCursor();
    // The area selected a word of its segment, which may be cut short, or none at its end.
    m_editor.showCursor(m_editor.wordAt(m_editor.textPositionAt(m_doubleClickAt)));
}

void ClickSelection::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_tripleClickTimer.timerId()) {
        m_tripleClickTimer.stop();
    }
}

// As a plain editor extends a triple click's selection: by whole paragraphs, and never to less
// than the first one.
void ClickSelection::extendByParagraphs(int to)
{
    if (to >= m_paragraph.selectionStart() && to <= m_paragraph.selectionEnd()) {
        m_editor.showCursor(m_paragraph);
        return;
    }
    QTextCursor extended = m_paragraph;
    if (to < m_paragraph.position()) {
        extended.setPosition(m_paragraph.selectionEnd());
        extended.setPosition(to, QTextCursor::KeepAnchor);
        extended.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    } else {
        extended.setPosition(m_paragraph.selectionStart());
        extended.setPosition(to, QTextCursor::KeepAnchor);
        extended.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        extended.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    }
    m_editor.showCursor(extended);
}
