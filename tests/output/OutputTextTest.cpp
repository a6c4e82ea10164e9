#include "output/OutputText.h"

#include <gtest/gtest.h>

TEST(OutputTextTest, SanitizeFileNameReplacesTheNineCharactersOnly)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Pasta 1/2: Quick?"), QStringLiteral("Pasta 1-2- Quick-")},
        {QStringLiteral("/\\:*?\"<>|"), QStringLiteral("---------")},
        {QString(), QString()},
        {QStringLiteral(" Grandma's  crème brûlée. "),
         QStringLiteral(" Grandma's  crème brûlée. ")},
        {QStringLiteral("שקשוקה <1>"), QStringLiteral("שקשוקה -1-")},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(SanitizeFileName(name), expected) << name.toStdString();
    }
}

TEST(OutputTextTest, NormalizeLineEndingsAndValueDefaults)
{
    const std::pair<QString, QString> endings[] = {
        {QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("a\nb\nc\nd")},
        {QStringLiteral("a\r\r\nb"), QStringLiteral("a\n\nb")},
        {QStringLiteral("a\n\rb"), QStringLiteral("a\n\nb")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const auto& [text, expected] : endings) {
        EXPECT_EQ(NormalizeLineEndings(text), expected);
    }

    EXPECT_EQ(GetValueOrDefault(QString()), QStringLiteral("Not specified"));
    EXPECT_EQ(GetValueOrDefault(QStringLiteral("  ")), QStringLiteral("  "));
    EXPECT_EQ(GetValueOrDefault(QStringLiteral("0")), QStringLiteral("0"));
}
