/*
 * Checks that a list cell with overlong text is drawn up to its right edge and looks the same as a
 * cell with a shorter overflowing text. shownCell lays out a two-column list, grabs the pixels of
 * row 1's Name cell, and inkEnd finds how far its dark pixels reach.
 */
#include "platform/widgets/ListBox.h"
#include "support/AppTest.h"

#include <QImage>

namespace {
class ListRowDelegateTest : public AppTest {};

// What the list shows of its second row's second cell.
QImage shownCell(const QString& text)
{
    platform::ListBox list({QStringLiteral("id"), QStringLiteral("Name")}, QStringLiteral("40,*"));
    list.resize(300, 120);
    list.addRow({QStringLiteral("1"), QStringLiteral("Salt")});
    list.addRow({QStringLiteral("2"), text});
    list.show();
    processEvents();
    return list.viewport()->grab(list.visualRect(list.model()->index(1, 1))).toImage();
}

// The column just right of the last glyph pixel.
int inkEnd(const QImage& image)
{
    // A pixel with gray under 160 counts as ink; each row is scanned only from the furthest ink
    // found so far, and a blank image gives 0.
    int end = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = end; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                end = x + 1;
            }
        }
    }
    return end;
}
} // namespace

TEST_F(ListRowDelegateTest, ALongCellIsShownUpToItsEdgeLikeAShorterOne)
{
    for (const QString& piece :
         {QStringLiteral("Flour, sifted twice "), QStringLiteral("iiiiiiiiiiiiiiii")}) {
        SCOPED_TRACE(piece.toStdString());
        const QImage shown = shownCell(piece.repeated(20000));
        // Ink within 12 pixels of the cell's right edge means the text was not cut off well before
        // it.
        EXPECT_GT(inkEnd(shown), shown.width() - 12);
        EXPECT_EQ(shownCell(piece.repeated(60)), shown);
    }
}
