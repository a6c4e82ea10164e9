#pragma once

#include <QTextCursor>

class QTextBlock;
class QTextDocument;

// Qt lays a long document out a piece at a time while the window waits, from the place it got
// to. An edit before that place makes it take the rest as laid out, and the blocks after the
// edit are left without lines for good. This lays such a document out a block at a time, through
// Qt's own layout while it is at work and block by block where an edit stopped it, so that edits
// may go on meanwhile.
class BlockLines {
public:
    explicit BlockLines(QTextDocument& document);

    // Whether every block of the document has its lines, or gets them as it is shown.
    bool complete();
    // Lays out the first block that has no lines; false when it could not, as in a document
    // with no width yet, or there was none.
    bool layOutNext();
    // Lays blocks out from the first that has no lines until one reaches down to `bottom`, a
    // height in the document, or none is left; returns how far down the blocks have lines.
    qreal layOutDownTo(qreal bottom);

private:
    // The first block without lines that Qt would not lay out as it is shown.
    QTextBlock firstWithout();
    bool layOut(const QTextBlock& block);

    QTextDocument& m_document;
    // At the start of a block no block before which lacks lines, unless the document was laid
    // out anew since.
    QTextCursor m_from;
};
