// Times the conversation window's transcript redraw, laid out and painted, for histories
// of growing size: the time per kilobyte must stay flat, and 1 MB must take well under a
// second. Then times what leaves the transcript (the .txt and .rtf saves, a copy of all of
// it) for long unbroken words and for prose: each must stay within a small multiple of the
// .txt save, whatever the longest word. Run: build/bench/bench_transcript.
#include "DictionaryWait.h"
#include "app/App.h"
#include "assistant/ConversationFile.h"
#include "assistant/Transcript.h"
#include "assistant/TranscriptArea.h"
#include "kits/SpellChecker.h"
#include "platform/widgets/SpellHighlighter.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {
constexpr int kRuns = 3;

QJsonObject entry(const QString& role, const QString& content)
{
    return QJsonObject{{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
}

QString repeated(const QString& unit, qsizetype bytes)
{
    QString text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes) {
        text += unit;
    }
    return text;
}

// Answers as the service writes them: lines of prose with a code block.
const QString kProse =
    QStringLiteral("Brown the onions slowly in butter, then add the stock and simmer.\n"
                   "```\nsalt = 0.5 * servings  # teaspoons\n```\n");
// A broken or hostile service: a piece of code every few characters, or no blank at all.
const QString kManyPieces = QStringLiteral("salt ```1 g``` ");
const QString kOneWord = QStringLiteral("x");
// Answers holding long links: only the links may break anywhere.
const QString kLinksInProse =
    QStringLiteral("https://example.org/") + QString(2000, u'a') + QStringLiteral(" ") + kProse;

// Exchanges of a question and an answer of replyBytes each.
QJsonArray history(const QString& unit, qsizetype totalBytes, qsizetype replyBytes)
{
    QJsonArray entries;
    for (qsizetype size = 0; size < totalBytes; size += replyBytes) {
        entries.append(entry(QStringLiteral("user"), QStringLiteral("And then?")));
        entries.append(entry(QStringLiteral("assistant"), repeated(unit, replyBytes)));
    }
    return entries;
}

// One redraw as the user sees it: drawn, laid out to the end, scrolled down and painted.
double redraw(TranscriptArea& area, const QJsonArray& entries)
{
    QElapsedTimer timer;
    timer.start();
    transcript::draw(area, entries);
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    area.viewport()->repaint();
    return timer.nsecsElapsed() / 1e6;
}

void measure(TranscriptArea& area, const char* shape, const QString& unit, qsizetype totalBytes,
             qsizetype replyBytes)
{
    const QJsonArray entries = history(unit, totalBytes, replyBytes);
    double best = 1e18;
    for (int i = 0; i < kRuns; ++i) {
        best = std::min(best, redraw(area, entries));
    }
    std::printf("%-22s %6lld KB  %8.1f ms  %6.3f ms/KB\n", shape,
                static_cast<long long>(totalBytes / 1000), best, best / (totalBytes / 1000.0));
}
// The best of a few runs of one step, in ms.
double bestOf(const std::function<void()>& step)
{
    double best = 1e18;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

// Both saves as the window makes them once the file is chosen, and a copy of everything.
void measureOutputs(TranscriptArea& area, const QString& folder, const char* shape,
                    const QJsonArray& entries)
{
    transcript::draw(area, entries);
    const QTextDocument& document = area.text();
    const QString path = QDir(folder).filePath(QStringLiteral("chat"));
    const double text = bestOf(
        [&] { writeConversationFile(path + QStringLiteral(".txt"), conversationText(document)); });
    const double rtf = bestOf(
        [&] { writeConversationFile(path + QStringLiteral(".rtf"), conversationRtf(document)); });
    const double copy = bestOf([&] {
        area.selectAll();
        area.copy();
    });
    std::printf("%-32s  .txt %8.1f ms  .rtf %8.1f ms (%4.1fx)  copy %8.1f ms (%4.1fx)\n", shape,
                text, rtf, rtf / text, copy, copy / text);
}

void measureOutputs(const QString& folder)
{
    TranscriptArea area;
    area.resize(693, 330);
    area.show();
    for (const qsizetype length : {10'000, 30'000, 100'000}) {
        const QByteArray shape = "one word of " + QByteArray::number(length) + " characters";
        measureOutputs(area, folder, shape.constData(),
                       {entry(QStringLiteral("assistant"), QString(length, u'x'))});
    }
    measureOutputs(area, folder, "1 MB prose", history(kProse, 1'000'000, 4'000));
    QJsonArray both = history(kProse, 1'000'000, 4'000);
    both.append(entry(QStringLiteral("assistant"), QString(100'000, u'x')));
    measureOutputs(area, folder, "1 MB prose, a 100,000-char word", both);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The saves look for the recipe database, which must not be the user's.
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    App app(argc, argv);
    // The window's transcript is spell-checked, so the redraw is timed with the marks on.
    kits::SpellChecker& checker = kits::SpellChecker::shared();
    waitForDictionary(checker);
    TranscriptArea area;
    new platform::SpellHighlighter(&area, checker);
    area.resize(693, 330);
    area.show();
    for (const qsizetype total : {100'000, 200'000, 400'000, 1'000'000}) {
        measure(area, "prose, one reply", kProse, total, total);
        measure(area, "prose, replies of 4 KB", kProse, total, 4'000);
        measure(area, "many code pieces", kManyPieces, total, total);
        measure(area, "one unbroken word", kOneWord, total, total);
        measure(area, "long links in prose", kLinksInProse, total, 4'000);
    }
    measureOutputs(folder.path());
    return 0;
}
