/*
 * Checks that FileTypeGroup1 lists its four file types in a fixed order, each with its name, an
 * empty MIME type and the imported flag set, plus Html's filter and suffixes and Pdf's MacType.
 */
#include "app/FileTypeGroup1.h"

#include <gtest/gtest.h>

TEST(FileTypeGroup1Test, TypesInOrderWithTheirFilters)
{
    const auto& all = FileTypeGroup1::pAllFileTypes();
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0], FileTypeGroup1::Pdf());
    EXPECT_EQ(all[3], FileTypeGroup1::SQLite());
    const QStringList names{"application/pdf", "text/html", "application/Word",
                            "application/Sqlite"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(all[i]->Name, names[i]);
        EXPECT_TRUE(all[i]->MIMEType.isEmpty());
        EXPECT_TRUE(all[i]->Imported);
    }
    EXPECT_EQ(FileTypeGroup1::Html()->filter(), "text/html (*.htm *.html)");
    EXPECT_EQ(FileTypeGroup1::Html()->suffixes(), QStringList({"htm", "html"}));
    EXPECT_EQ(FileTypeGroup1::Pdf()->MacType, "PDF ");
}
