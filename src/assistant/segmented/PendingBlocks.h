#pragma once

#include <QTextCursor>

class QTextDocument;

// Blocks of a document still to be looked at, from the block of one place to the block of
// another, following the document's edits. It keeps cursors at block starts: a cursor set to any
// other place lays out the document up to there, a whole long transcript at its end.
class PendingBlocks {
public:
    explicit PendingBlocks(QTextDocument& document);

    bool isEmpty() const { return m_first.isNull(); }
    // Takes in the blocks of [from, to]; true when there were none before.
    bool widen(int from, int to);
    // Where the first and the last block begin.
    int first() const { return m_first.position(); }
    int last() const { return m_last.position(); }

private:
    QTextCursor blockStart(int position) const;

    QTextDocument* m_document;
    QTextCursor m_first;
    QTextCursor m_last;
};
