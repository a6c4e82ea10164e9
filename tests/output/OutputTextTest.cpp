#include "output/OutputText.h"

#include <gtest/gtest.h>

TEST(OutputTextTest, SanitizeFileNameReplacesTheNineCharactersOnly)
{
    // Spaces, apostrophes, dots, accents and Hebrew letters pass through, and a null string stays
    // null.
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
    // A \r\n pair is one break and any other \r is one, so "\r\r\n" and "\n\r" each give two.
    const std::pair<QString, QString> endings[] = {
        {QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("a\nb\nc\nd")},
        {QStringLiteral("a\r\r\nb"), QStringLiteral("a\n\nb")},
        {QStringLiteral("a\n\rb"), QStringLiteral("a\n\nb")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const auto& [text, expected] : endings) {
        EXPECT_EQ(NormalizeLineEndings(text), expected);
    }

    // Blanks and "0" count as values and come back unchanged.
    EXPECT_EQ(GetValueOrDefault(QString()), QStringLiteral("Not specified"));
    EXPECT_EQ(GetValueOrDefault(QStringLiteral("  ")), QStringLiteral("  "));
    EXPECT_EQ(GetValueOrDefault(QStringLiteral("0")), QStringLiteral("0"));
}

TEST(OutputTextTest, OfferedFileNameFitsTheFileSystemsLimitWithItsEnding)
{
    const QString a250(250, u'a');
    const QString e = QStringLiteral("\u00e9");       // 2 bytes
    const QString pie = QStringLiteral("\U0001F967"); // 4 bytes, a surrogate pair
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"); // 18 bytes
    const QString eAccent = QStringLiteral("e\u0301"); // e and a combining accent, 3 bytes
    // The budget is 255 less the ending's bytes: 251 for ".pdf", 250 for ".docx" or ".html", and
    // 241 for "_Recipe.sqlite". For 2-byte é, a 126th would need 252 bytes. An emoji after 250 a's
    // needs 254 and goes, but after 247 it makes exactly 251. The e with its accent would reach
    // 252 and goes whole. An "a" with 300 accents is cut between accents, to 1 + 125 × 2 = 251.
    const struct {
        const char* label;
        QString name;
        QString ending;
        QString offered;
    } cases[] = {
        {"short name", QStringLiteral("Pie: A/B"), QStringLiteral(".pdf"),
         QStringLiteral("Pie- A-B.pdf")},
        {"exactly at the limit", QString(251, u'a'), QStringLiteral(".pdf"),
         QString(251, u'a') + QStringLiteral(".pdf")},
        {"one byte over", QString(252, u'a'), QStringLiteral(".pdf"),
         QString(251, u'a') + QStringLiteral(".pdf")},
        {"300 ASCII characters", QString(300, u'x'), QStringLiteral(".docx"),
         QString(250, u'x') + QStringLiteral(".docx")},
        {"the longer ending of an export", QString(300, u'x'), QStringLiteral("_Recipe.sqlite"),
         QString(241, u'x') + QStringLiteral("_Recipe.sqlite")},
        {"sanitized before it is cut", QString(300, u'/'), QStringLiteral(".pdf"),
         QString(251, u'-') + QStringLiteral(".pdf")},
        {"two-byte letters, even cut", e.repeated(200), QStringLiteral(".html"),
         e.repeated(125) + QStringLiteral(".html")},
        {"two-byte letters, never half of one", e.repeated(200), QStringLiteral(".pdf"),
         e.repeated(125) + QStringLiteral(".pdf")},
        {"emoji across the cut", a250 + pie + QStringLiteral("tail"), QStringLiteral(".pdf"),
         a250 + QStringLiteral(".pdf")},
        {"emoji that just fits", QString(247, u'a') + pie + QStringLiteral("tail"),
         QStringLiteral(".pdf"), QString(247, u'a') + pie + QStringLiteral(".pdf")},
        {"accent kept with its letter", QString(249, u'a') + eAccent + QStringLiteral("z"),
         QStringLiteral(".pdf"), QString(249, u'a') + QStringLiteral(".pdf")},
        {"family emoji kept whole", QString(240, u'a') + family, QStringLiteral(".pdf"),
         QString(240, u'a') + QStringLiteral(".pdf")},
        {"one grapheme longer than the limit", QStringLiteral("a") + QString(300, QChar(0x301)),
         QStringLiteral(".pdf"),
         QStringLiteral("a") + QString(125, QChar(0x301)) + QStringLiteral(".pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString offered = offeredFileName(c.name, c.ending);
        EXPECT_EQ(offered, c.offered);
        // Whatever the cut, the offered name stays within 255 UTF-8 bytes.
        EXPECT_LE(offered.toUtf8().size(), 255);
    }
}
