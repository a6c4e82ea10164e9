#include "base/ReplacementFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using base::ReplacementFile;

TEST(ReplacementFileTest, TheTargetIsTheFileALinkFinallyLeadsTo)
{
    QTemporaryDir temp;
    const QDir folder(QDir(temp.path()).canonicalPath());
    folder.mkpath(QStringLiteral("sub/deeper"));
    const auto at = [&](const QString& name) { return folder.filePath(name); };
    // A chain of links, the last one dangling, some relative.
    QFile::link(QStringLiteral("deeper/end.txt"), at(QStringLiteral("sub/middle")));
    QFile::link(at(QStringLiteral("sub/middle")), at(QStringLiteral("first")));
    QFile::link(QStringLiteral("loop-b"), at(QStringLiteral("loop-a")));
    QFile::link(QStringLiteral("loop-a"), at(QStringLiteral("loop-b")));
    const struct {
        QString path;
        QString resolved;
    } cases[] = {
        {at(QStringLiteral("plain.txt")), at(QStringLiteral("plain.txt"))},
        {at(QStringLiteral("sub/deeper/../../plain.txt")), at(QStringLiteral("plain.txt"))},
        {at(QStringLiteral("first")), at(QStringLiteral("sub/deeper/end.txt"))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplacementFile::resolvedTarget(c.path), c.resolved) << c.path.toStdString();
    }
    // A loop of links ends; the save then fails on it as the system says.
    EXPECT_FALSE(ReplacementFile::resolvedTarget(at(QStringLiteral("loop-a"))).isEmpty());
}
