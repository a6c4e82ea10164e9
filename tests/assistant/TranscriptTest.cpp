#include "assistant/Transcript.h"
#include "platform/Exceptions.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {
// One run of the transcript: its text, 'P' plain, 'C' code or 'H' header.
using Runs = std::vector<std::pair<QString, char>>;

char styleOf(const QTextCharFormat& format)
{
    const bool bold = format.fontWeight() == QFont::Bold;
    const QColor colour = format.foreground().color();
    if (!bold && colour == QColor(0, 0, 0)) {
        return 'P';
    }
    if (bold && colour == QColor(0, 0, 255)) {
        return 'C';
    }
    if (bold && colour == QColor(103, 174, 46)) {
        return 'H';
    }
    return '?';
}

// Adjacent runs of one style count as one (Qt merges them anyway).
// Line ends join the run before them.
Runs runsOf(const QTextDocument& document)
{
    Runs runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            // A line end takes the style of the text it was inserted with.
            runs.emplace_back(QStringLiteral("\n"), runs.empty() ? 'P' : runs.back().second);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            runs.emplace_back(it.fragment().text(), styleOf(it.fragment().charFormat()));
        }
    }
    Runs merged;
    for (const auto& run : runs) {
        if (!merged.empty() && merged.back().second == run.second) {
            merged.back().first += run.first;
        } else if (!run.first.isEmpty()) {
            merged.push_back(run);
        }
    }
    return merged;
}

QJsonObject entry(const QString& role, const QString& content)
{
    return QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
}
} // namespace

TEST(Transcript, CodeFencesPairUpInOrder)
{
    const struct {
        QString content;
        Runs runs;
    } cases[] = {
        {"no fences", {{"no fences", 'P'}}},
        {"a```x```b", {{"a", 'P'}, {"x", 'C'}, {"b", 'P'}}},
        {"```py\nx\n```", {{"py\nx\n", 'C'}}},
        {"a```b```c```d", {{"a", 'P'}, {"b", 'C'}, {"c```d", 'P'}}},
        {"x``````y", {{"xy", 'P'}}},
        {"````", {{"````", 'P'}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        QTextDocument document;
        QTextCursor cursor(&document);
        transcript::AppendContent(cursor, c.content);
        EXPECT_EQ(runsOf(document), c.runs);
    }
}

TEST(Transcript, DrawsEveryEntryWithItsHeaderAndLineEnds)
{
    QTextEdit area;
    area.setPlainText(QStringLiteral("typed by the user"));
    transcript::Draw(area, {entry("system", "Be brief"), entry("user", "hi"),
                            entry("assistant", "Use ```salt```<b>!</b>")});
    EXPECT_EQ(
        transcript::PlainText(*area.document()),
        QStringLiteral("SYSTEM:\nBe brief\n\nUSER:\nhi\n\nASSISTANT:\nUse salt<b>!</b>\n\n\n"));
    const Runs runs = runsOf(*area.document());
    EXPECT_EQ(runs.front(), (std::pair<QString, char>{"SYSTEM:\n", 'H'}));
    EXPECT_TRUE(std::find(runs.begin(), runs.end(), std::pair<QString, char>{"salt", 'C'}) !=
                runs.end());
    // The reply's markup stays text.
    EXPECT_TRUE(area.document()->toPlainText().contains(QStringLiteral("<b>!</b>")));
    // What the user types next is plain.
    EXPECT_EQ(styleOf(area.currentCharFormat()), 'P');
}

TEST(Transcript, RedrawKeepsTheAreaFontAndAnEmptyHistoryEmptiesIt)
{
    QTextEdit area;
    QFont font = area.font();
    font.setPixelSize(18);
    area.setFont(font);
    transcript::Draw(area, {entry("user", "hi")});
    const QTextBlock block = area.document()->begin();
    EXPECT_EQ(QFontInfo(block.begin().fragment().charFormat().font().resolve(
                            area.document()->defaultFont()))
                  .pixelSize(),
              18);
    transcript::Draw(area, {});
    EXPECT_TRUE(area.document()->isEmpty());
}

TEST(Transcript, OnlyAnEntryWithoutATextRoleStopsTheDrawing)
{
    const auto assistant = [](const QJsonValue& content) {
        QJsonObject object{{QStringLiteral("role"), QStringLiteral("assistant")}};
        if (!content.isUndefined()) {
            object.insert(QStringLiteral("content"), content);
        }
        return object;
    };
    const QString emptyAnswer = QStringLiteral("USER:\nhi\n\nASSISTANT:\n\n\n\n");
    const struct {
        const char* name;
        QJsonValue second;
        QString drawn;
        bool throws;
    } cases[] = {
        {"null content", assistant(QJsonValue::Null), emptyAnswer, false},
        {"no content", assistant(QJsonValue::Undefined), emptyAnswer, false},
        {"object content", assistant(QJsonObject{}), emptyAnswer, false},
        {"role not a text", QJsonObject{{"role", 7}, {"content", "x"}}, "USER:\nhi\n\n", true},
        {"entry not an object", QJsonArray{1}, "USER:\nhi\n\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTextEdit area;
        const QJsonArray history{entry("user", "hi"), c.second};
        if (c.throws) {
            EXPECT_THROW(transcript::Draw(area, history), platform::JSONException);
        } else {
            transcript::Draw(area, history);
        }
        EXPECT_EQ(transcript::PlainText(*area.document()), c.drawn);
        // The drawing that stopped left no edit open: the next one reaches the view.
        QSignalSpy changed(area.document(), &QTextDocument::contentsChanged);
        transcript::Draw(area, {entry("user", "again")});
        EXPECT_FALSE(changed.isEmpty());
    }
}

TEST(Transcript, AWordTooLongToWrapAtItsEndsBreaksLinesAnywhere)
{
    const QString longWord(1001, u'x');
    const QString half(600, u'x');
    const struct {
        const char* name;
        QString content;
        QTextOption::WrapMode mode;
    } cases[] = {
        {"a long word", "see " + longWord, QTextOption::WrapAnywhere},
        {"one word across a code piece", half + "```" + half + "``` ok", QTextOption::WrapAnywhere},
        {"ordinary text after it", "a " + QString(900, u'x') + " b",
         QTextOption::WrapAtWordBoundaryOrAnywhere},
    };
    QTextEdit area;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transcript::Draw(area, {entry("assistant", c.content)});
        EXPECT_EQ(area.wordWrapMode(), c.mode);
    }
}

TEST(Transcript, PlainTextKeepsNoBreakSpacesAndTurnsLineSeparatorsIntoLineEnds)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("a\u00a0b\u2028c\nd"));
    EXPECT_EQ(transcript::PlainText(document), QStringLiteral("a\u00a0b\nc\nd"));
}
