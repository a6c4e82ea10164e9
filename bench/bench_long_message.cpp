// Times the conversation window with a message of 2,000,000 characters of prose in one
// paragraph, pasted into the message field: the paste, the share of time the window is blocked
// while the caret blinks, keys typed into the message, and after Enter how long the request
// takes to reach a local stand-in for the service and the answer to be drawn. Keys should be
// answered within a frame or two and the request should arrive in about a second. Last, Delete
// before and Backspace after a letter with 1,000 to 40,000 units of combining marks, in both
// areas and in plain editors: each should cost about what it costs in the plain editor. With the
// message in the transcript, a font-size change and a narrower window, beside a plain QTextEdit
// holding the same text: the transcript should be painted at once, and its lines placed again in
// no more work than the plain editor's relayout. Run: build/bench/bench_long_message.
#include "DictionaryWait.h"
#include "app/App.h"
#include "assistant/FontSize.h"
#include "assistant/MessageField.h"
#include "assistant/TranscriptArea.h"
#include "assistant/wndConversation.h"
#include "kits/SpellChecker.h"
#include "platform/ApiKeyStore.h"
#include "support/LocalHttpServer.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <utility>

namespace {
constexpr qsizetype kMessageLength = 2'000'000;

// Recipe prose with a misspelt word now and then, and no line break.
QString longParagraph()
{
    const QString sentence = QStringLiteral(
        "Stir the tomatoe sauce and simmer gently until the onions are soft and golden. ");
    QString text;
    text.reserve(kMessageLength + sentence.size());
    while (text.size() < kMessageLength) {
        text += sentence;
    }
    text.truncate(kMessageLength);
    return text;
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the event loop for `ms` with the caret blinking and a timer that wants to run every
// 5 ms; prints the longest wait and the share of the time that went to waits over 20 ms.
void measureIdle(const char* title, int ms)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    qint64 blocked = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        if (now - last > 20) {
            blocked += now - last;
        }
        last = now;
    });
    tick.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    std::printf("%s: blocked %.0f%% of %d ms, longest wait %lld ms\n", title,
                100.0 * double(blocked) / ms, ms, static_cast<long long>(longest));
}

// One key as the user sees it: handled, then the area painted.
double keyTime(QAbstractScrollArea& area, Qt::Key key, const QString& text,
               Qt::KeyboardModifiers modifiers)
{
    QElapsedTimer timer;
    timer.start();
    QTest::sendKeyEvent(QTest::Click, &area, key, text, modifiers);
    area.viewport()->repaint();
    return msSince(timer);
}

void measureKeys(const char* title, QAbstractScrollArea& area, Qt::Key key, const QString& text,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    constexpr int kKeys = 10;
    double worst = 0;
    double total = 0;
    for (int i = 0; i < kKeys; ++i) {
        const double ms = keyTime(area, key, text, modifiers);
        worst = std::max(worst, ms);
        total += ms;
    }
    std::printf("%s: %.1f ms a key on average, %.1f ms at most\n", title, total / kKeys, worst);
}

// Delete before and Backspace after one letter with marks, of each length, in one area.
template <class Area> void measureLongLetter(const char* title, Area& area)
{
    for (const int units : {1000, 4000, 10000, 20000, 40000}) {
        area.setPlainText(QStringLiteral("x a") + QString(units - 1, QChar(0x0301)) +
                          QStringLiteral(" y"));
        const auto putCaret = [&](int at) {
            QTextCursor cursor = area.textCursor();
            cursor.setPosition(at);
            area.setTextCursor(cursor);
        };
        putCaret(2);
        const double del = keyTime(area, Qt::Key_Delete, {}, Qt::NoModifier);
        QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
        putCaret(2 + units);
        const double backspace = keyTime(area, Qt::Key_Backspace, {}, Qt::NoModifier);
        std::printf("%s, a letter of %d units: Delete before it %.1f ms, Backspace after it "
                    "%.1f ms\n",
                    title, units, del, backspace);
    }
}

// The processor time the window's thread has used, in ms.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs the event loop until a tenth of a second passes with less than 5 ms of work in it; returns
// the processor time used before then and the time that passed, in ms.
std::pair<double, double> workUntilIdle()
{
    QElapsedTimer clock;
    clock.start();
    // Wakes the loop, which otherwise may wait for good.
    QTimer wake;
    wake.start(20);
    const double start = threadMs();
    double windowStart = start;
    qint64 windowBegan = 0;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (clock.elapsed() - windowBegan < 100) {
            continue;
        }
        const double used = threadMs();
        if (used - windowStart < 5) {
            return {windowStart - start, double(windowBegan)};
        }
        windowStart = used;
        windowBegan = clock.elapsed();
    }
}

// A change of the area as the user sees it: handled and painted; then the work the window does
// for it while it waits for input, laying the text out and placing the area's breaks.
void measureRelayout(const char* title, QTextEdit& area, const std::function<void()>& change)
{
    workUntilIdle();
    QElapsedTimer timer;
    timer.start();
    const double start = threadMs();
    change();
    area.viewport()->repaint();
    const double painted = msSince(timer);
    const double shown = threadMs() - start;
    const auto [work, until] = workUntilIdle();
    std::printf("%s: painted after %.0f ms, then %.0f ms of work while waiting, done %.0f ms "
                "later; %.0f ms of work in all\n",
                title, painted, work, until, shown + work);
}

// A font-size change as the font-size dialog makes it, and the area made narrower through the
// window that holds it; each one and back.
void measureRelayouts(const char* title, QTextEdit& area, QWidget& window)
{
    const std::string name = title;
    measureRelayout((name + ", font size 14 to 18").c_str(), area,
                    [&] { fontsize::Set(area, 18); });
    measureRelayout((name + ", font size back to 14").c_str(), area,
                    [&] { fontsize::Set(area, 14); });
    const QSize size = window.size();
    measureRelayout((name + ", 120 pixels narrower").c_str(), area,
                    [&] { window.resize(size.width() - 120, size.height()); });
    measureRelayout((name + ", back to its width").c_str(), area, [&] { window.resize(size); });
}

// Runs the event loop as the program does, without the pauses of QTest::qWaitFor, until
// `done` holds; false when `ms` pass first.
bool runUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return done();
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    App app(argc, argv);
    auto store = std::make_unique<platform::MemoryApiKeyStore>();
    store->write(QStringLiteral("gsk_bench"));
    platform::ApiKeyStore::install(std::move(store));
    // The field is spell-checked, so the times include the marks.
    kits::SpellChecker& checker = kits::SpellChecker::shared();
    waitForDictionary(checker);

    LocalHttpServer service;
    wndConversation* window = wndConversation::instance(service.baseUrl());
    QPlainTextEdit& field = *window->UserMessageTextField;
    window->activateWindow();
    QTest::mouseClick(field.viewport(), Qt::LeftButton); // the placeholder goes
    runUntil([&] { return service.requests.size() == 1; }, 5000);

    const QString message = longParagraph();
    QGuiApplication::clipboard()->setText(message);
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    field.viewport()->repaint();
    std::printf("Paste of %lld characters in one paragraph: %.0f ms\n",
                static_cast<long long>(message.size()), msSince(timer));

    measureIdle("Caret blinking at the end", 2000);
    measureKeys("Letters typed at the end", field, Qt::Key_S, QStringLiteral("s"));
    measureKeys("Backspace at the end", field, Qt::Key_Backspace, {});
    QTextCursor middle = field.textCursor();
    middle.setPosition(int(message.size() / 2));
    field.setTextCursor(middle);
    measureKeys("Letters typed in the middle", field, Qt::Key_S, QStringLiteral("s"));
    measureKeys("Left arrow in the middle", field, Qt::Key_Left, {});
    measureKeys("End in the middle", field, Qt::Key_End, {});
    measureKeys("Shift+End in the middle", field, Qt::Key_End, {}, Qt::ShiftModifier);
    measureIdle("Caret blinking in the middle", 2000);

    timer.restart();
    QTest::keyClick(&field, Qt::Key_Return);
    const double sending = msSince(timer);
    if (!runUntil([&] { return service.countOf(LocalHttpServer::kChatPath) == 1; }, 120000)) {
        std::printf("The request never arrived\n");
        return 1;
    }
    const double arrived = msSince(timer);
    const qsizetype bodySize = service.requests.back().body.size();
    runUntil([&] { return field.document()->isEmpty(); }, 120000);
    std::printf("Enter: handled in %.0f ms; the request of %lld bytes arrived after %.0f ms, "
                "the answer was drawn after %.0f ms\n",
                sending, static_cast<long long>(bodySize), arrived, msSince(timer));

    measureIdle("Caret blinking after the answer", 2000);
    measureKeys("Letters typed into the emptied field", field, Qt::Key_S, QStringLiteral("s"));

    // The message is now a paragraph of the transcript.
    TranscriptArea& transcript = *window->ResponsesTextArea;
    transcript.setFocus();
    QTextCursor inMessage = transcript.textCursor();
    inMessage.setPosition(int(message.size() / 2));
    transcript.setTextCursor(inMessage);
    measureKeys("Shift+Right in the message in the transcript", transcript, Qt::Key_Right, {},
                Qt::ShiftModifier);
    measureKeys("Down in the message in the transcript", transcript, Qt::Key_Down, {});
    measureIdle("Caret blinking in the transcript", 2000);

    // The same text in a plain editor of the same size and font, shown at the same place.
    {
        QTextEdit sameText;
        sameText.setDocument(transcript.text().clone(&sameText));
        sameText.setFont(transcript.font());
        sameText.resize(transcript.size());
        sameText.setFocusPolicy(Qt::NoFocus);
        sameText.setAttribute(Qt::WA_ShowWithoutActivating);
        sameText.show();
        QTextCursor place = sameText.textCursor();
        place.setPosition(int(message.size() / 2));
        sameText.setTextCursor(place);
        // No caret blinks while the work is timed.
        transcript.clearFocus();
        measureRelayouts("Transcript", transcript, *window);
        measureRelayouts("Plain QTextEdit with the same text", sameText, sameText);
    }

    measureLongLetter("Message field", *window->UserMessageTextField);
    measureLongLetter("Transcript", *window->ResponsesTextArea);
    // Shown, so that they are laid out and painted as the areas are.
    QPlainTextEdit plainField;
    plainField.resize(field.size());
    plainField.show();
    measureLongLetter("Plain QPlainTextEdit", plainField);
    QTextEdit plainArea;
    plainArea.resize(transcript.size());
    plainArea.show();
    measureLongLetter("Plain QTextEdit", plainArea);
    return 0;
}
