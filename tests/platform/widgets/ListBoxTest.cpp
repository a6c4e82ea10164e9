/*
 * Checks that ListBox's per-row tags move with their rows when one is removed, start at 0 for new
 * rows and read 0 outside the rows.
 */
#include "platform/widgets/ListBox.h"
#include "support/AppTest.h"

namespace {
class ListBoxTest : public AppTest {};

QList<qint64> tags(const platform::ListBox& list)
{
    QList<qint64> tags;
    // Reads from -1 through rowCount, one past each end, so three rows give five entries, with
    // both ends expected to read 0.
    for (int row = -1; row <= list.rowCount(); ++row) {
        tags << list.rowTagAt(row);
    }
    return tags;
}
} // namespace

TEST_F(ListBoxTest, RowTagsStayWithTheirRows)
{
    platform::ListBox list({"Name"}, "*");
    for (const char* name : {"a", "b", "c"}) {
        list.addRow({name});
    }
    EXPECT_EQ(tags(list), QList<qint64>({0, 0, 0, 0, 0}));
    for (int row = 0; row < 3; ++row) {
        list.setRowTagAt(row, 10 + row);
    }
    // Row 3 does not exist yet, so no tag is kept for it: row "d", added later at index 2, reads
    // 0.
    list.setRowTagAt(3, 99);
    list.removeRowAt(0);
    list.addRow({"d"});
    EXPECT_EQ(tags(list), QList<qint64>({0, 11, 12, 0, 0}));
    EXPECT_EQ(list.cellTextAt(1, 0), "c");

    list.setCells({QString("e")});
    EXPECT_EQ(tags(list), QList<qint64>({0, 0, 0}));
    list.setRowTagAt(0, 5);
    list.removeAllRows();
    list.addRow({"f"});
    EXPECT_EQ(tags(list), QList<qint64>({0, 0, 0}));
}
