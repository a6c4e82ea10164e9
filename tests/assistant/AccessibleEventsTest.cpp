/*
 * Checks that MessageField and TranscriptArea, which draw a paragraph as segments with breaks,
 * tell assistive technology the same things a plain Qt editor does when it gets the same text and
 * keys. Listener takes the place of the platform bridge through QAccessible's update handler. It
 * files every text insert, remove, update, caret and selection event under the object that sent
 * it. heardOf flattens each event into a Heard, so two lists of events compare with ==. Each Case
 * puts the caret near the first break, drives both editors one step at a time, and compares what
 * each one told after every step. Accessibility must already be active, and the listener must be
 * installed before any editor is made.
 */
#include "SegmentedTexts.h"
#include "assistant/MessageField.h"
#include "assistant/ParagraphSegments.h"
#include "assistant/TranscriptArea.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

using segmentedtexts::prose;
using segmentedtexts::viewPosition;
using segments::kLength;

namespace {

// What assistive technology hears of one edit, caret move or selection.
struct Heard {
    int type;
    int position;
    QString text;
    int length;
    int cursor;
    int selectionStart;
    int selectionEnd;

    // The defaulted == compares every field, so fields that an event kind does not carry must hold
    // the same -1 or empty text on both sides.
    bool operator==(const Heard&) const = default;
};

// Lets gtest print a Heard in failure messages; the text is cut to 20 characters but its full size
// is shown, so long pastes stay readable.
void PrintTo(const Heard& heard, std::ostream* out)
{
    *out << "{type " << heard.type << ", at " << heard.position << ", text \""
         << heard.text.left(20).toStdString() << "\" of " << heard.text.size() << ", length "
         << heard.length << ", cursor " << heard.cursor << ", selection " << heard.selectionStart
         << "-" << heard.selectionEnd << "}";
}

Heard heardOf(const QAccessibleEvent& event)
{
    // Every field but the type starts at -1 or empty, and each case below fills only what its kind
    // of event carries.
    Heard heard{event.type(), -1, {}, -1, -1, -1, -1};
    switch (event.type()) {
    case QAccessible::TextInserted: {
        const auto& insert = static_cast<const QAccessibleTextInsertEvent&>(event);
        heard.position = insert.changePosition();
        heard.text = insert.textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        const auto& remove = static_cast<const QAccessibleTextRemoveEvent&>(event);
        heard.position = remove.changePosition();
        heard.length = int(remove.textRemoved().size());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto& update = static_cast<const QAccessibleTextUpdateEvent&>(event);
        heard.position = update.changePosition();
        heard.text = update.textInserted();
        // An update is a replacement, so both the new text and the length of the text it replaced
        // are kept.
        heard.length = int(update.textRemoved().size());
        break;
    }
    case QAccessible::TextSelectionChanged: {
        const auto& selection = static_cast<const QAccessibleTextSelectionEvent&>(event);
        heard.selectionStart = selection.selectionStart();
        heard.selectionEnd = selection.selectionEnd();
        heard.cursor = selection.cursorPosition();
        break;
    }
    // Only TextCaretMoved reaches this branch, because hear records no other kind besides the
    // cases above, so the cast to a cursor event holds.
    default:
        heard.cursor = static_cast<const QAccessibleTextCursorEvent&>(event).cursorPosition();
    }
    return heard;
}

// Stands where the platform's bridge would: installed before any area, it hears what the areas
// let through, as the bridge would.
class Listener {
public:
    // Replaces QAccessible's update handler for the listener's lifetime; copies are deleted
    // because the handler and its record are static.
    Listener() { QAccessible::installUpdateHandler(&Listener::hear); }
    ~Listener() { QAccessible::installUpdateHandler(nullptr); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Hands back an object's events in order and leaves its list empty, so each step compares only
    // what that step caused; an object that heard nothing gives an empty vector.
    static std::vector<Heard> take(QObject* object) { return std::exchange(s_heard[object], {}); }
    // Called after setup, so placing the caret and filling the clipboard are not compared.
    static void forget() { s_heard.clear(); }

private:
    static void hear(QAccessibleEvent* event)
    {
        switch (event->type()) {
        case QAccessible::TextInserted:
        case QAccessible::TextRemoved:
        case QAccessible::TextUpdated:
        case QAccessible::TextCaretMoved:
        case QAccessible::TextSelectionChanged:
            // Events are keyed by their object, so the interleaved events of the area and the
            // plain editor stay apart.
            s_heard[event->object()].push_back(heardOf(*event));
            break;
        default:
            break;
        }
    }
    // Static because the update handler is a plain function with no object to hold state.
    static inline std::map<QObject*, std::vector<Heard>> s_heard;
};

// A key or shortcut, or text typed.
struct Step {
    QKeySequence keys;
    // When typed is not empty, it is sent as key clicks and keys is ignored.
    QString typed = {};
};
using Steps = std::vector<Step>;

// Takes the left list by value and appends to it, so a chain such as times(2, …) + times(1, …)
// builds one list from left to right.
Steps operator+(Steps steps, const Steps& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

Steps times(int n, const QKeySequence& keys)
{
    // Makes n copies of one step; n is cast to size_t, so it must not be negative.
    return Steps(std::size_t(n), Step{keys});
}

void take(QWidget& editor, const Step& step)
{
    if (step.typed.isEmpty()) {
        QTest::keySequence(&editor, step.keys);
    } else {
        QTest::keyClicks(&editor, step.typed);
    }
}

using K = QKeySequence;

struct Case {
    const char* name;
    QString text;
    // Where the caret starts, from the end of the first segment.
    int fromBreak;
    Steps steps;
};

// Paragraphs long enough to be cut twice, a long word for the transcript's breaks in words.
const QString kText = prose(3 * kLength);
// The prose before the w-run is kLength - 10 characters long, so the 3000-character word starts
// just short of kLength and runs far past it.
const QString kLongWord = prose(kLength - 10) + QString(3000, u'w') + prose(2 * kLength);

std::vector<Case> cases()
{
    // Two undos and one redo, appended to several cases so that undo and redo also run over edits
    // at the breaks.
    const Steps undoRedo = times(2, K::Undo) + times(1, K::Redo);
    return {
        {"typing, Backspace and Delete at a break", kText, 0,
         Steps{{{}, "ab"}} + times(3, Qt::Key_Backspace) + times(2, K::Delete) +
             Steps{{Qt::Key_Return}} + undoRedo},
        {"Backspace and Delete across a break", kText, 2,
         times(4, Qt::Key_Backspace) + times(3, K::Delete) + undoRedo},
        {"a long paragraph pasted over a selection", kText, -3,
         times(5, K::SelectNextChar) + Steps{{K::Paste}} + undoRedo + Steps{{K::Paste}}},
        {"caret moves across breaks", kText, -2,
         times(4, K::MoveToNextChar) + times(2, K::MoveToNextWord) +
             times(3, K::MoveToPreviousChar) +
             Steps{{K::MoveToPreviousWord},
                   {K::MoveToEndOfDocument},
                   {K::MoveToStartOfDocument},
                   {K::MoveToNextWord}}},
        {"selections across a break", kText, -2,
         times(4, K::SelectNextChar) + times(6, K::SelectPreviousChar) +
             Steps{{K::MoveToNextChar},
                   {K::SelectNextWord},
                   {K::SelectEndOfDocument},
                   {K::MoveToPreviousWord},
                   {K::SelectStartOfDocument},
                   {{}, "z"}} +
             undoRedo},
        {"selection keys that keep the selection", kText, -2,
         Steps{{K::MoveToEndOfDocument},
               {K::SelectNextChar},
               {K::SelectEndOfDocument},
               {K::SelectAll},
               {K::SelectAll},
               {K::MoveToNextChar},
               {K::SelectNextWord},
               {K::MoveToStartOfDocument},
               {K::SelectPreviousChar}}},
        {"a long word with breaks in it", kLongWord, 30,
         times(3, K::SelectNextChar) + Steps{{{}, "x"}} + times(40, K::MoveToNextChar) +
             Steps{{Qt::Key_Backspace}} + times(2, K::MoveToPreviousWord) + undoRedo},
    };
}

// Only declared here; each area type has its own specialization below, and any other type fails to
// link.
template <class Area> std::unique_ptr<Area> newArea();
template <> std::unique_ptr<MessageField> newArea()
{
    return std::make_unique<MessageField>(QString());
}
template <> std::unique_ptr<TranscriptArea> newArea()
{
    return std::make_unique<TranscriptArea>();
}

// Waits for the platform to listen: Qt sends no events to anyone before.
bool assistiveTechnologyListens()
{
    // Polls for up to 20 seconds, processing events in 50 ms slices.
    QDeadlineTimer deadline(20000);
    while (!QAccessible::isActive() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return QAccessible::isActive();
}

template <class Area, class Plain> void expectToHearAsFromAPlainEditor()
{
    ASSERT_TRUE(assistiveTechnologyListens())
        << "Assistive technology is not listening: run with an accessibility bus";
    // Built once for all cases, before the first area exists.
    const Listener listener;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Area> made = newArea<Area>();
        Area& area = *made;
        // The reference editor: QPlainTextEdit for the field and QTextEdit for the transcript.
        Plain plain;
        area.setPlainText(c.text);
        plain.setPlainText(c.text);
        const QTextBlock first = area.document()->firstBlock();
        // The first paragraph must already be cut by a break, or the case would exercise no break
        // at all.
        ASSERT_TRUE(segments::continuesParagraph(first.next()));
        // first.length() - 1 leaves out the block separator; the shown length of the first segment
        // plus fromBreak gives the caret as a text position, so -2 lands two characters before the
        // break.
        const int caret =
            int(segmentedtexts::shownText(*area.document(), first.length() - 1).size()) +
            c.fromBreak;
        QTextCursor cursor(area.document());
        // viewPosition maps that text position into the area's own document, while the plain
        // editor takes the text position as it is.
        cursor.setPosition(viewPosition(*area.document(), caret));
        area.setTextCursor(cursor);
        QTextCursor plainCursor(plain.document());
        plainCursor.setPosition(caret);
        plain.setTextCursor(plainCursor);
        // Longer than two kLength runs, so the paste steps insert a paragraph that is itself long
        // enough to be cut.
        QGuiApplication::clipboard()->setText(prose(2 * kLength + 500));
        QCoreApplication::processEvents();
        // Setup events were delivered by the processEvents call above; they are dropped here so
        // that only the steps are compared.
        Listener::forget();
        std::size_t told = 0;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i);
            take(area, c.steps[i]);
            take(plain, c.steps[i]);
            QCoreApplication::processEvents();
            // The plain editor's events are the expectation; the area must tell the same events,
            // in the same order, after each single step.
            const std::vector<Heard> heard = Listener::take(&plain);
            ASSERT_EQ(Listener::take(&area), heard);
            told += heard.size();
        }
        // Else the listener heard nothing.
        EXPECT_GT(told, 0U);
    }
}

} // namespace

// Assistive technology hears of edits, caret moves and selections in an area as from a plain
// editor given the same text and keys, in places of the text, and nothing of the segments and
// breaks the area draws.
TEST(AccessibleEvents, MessageFieldTellsAsAPlainEditor)
{
    expectToHearAsFromAPlainEditor<MessageField, QPlainTextEdit>();
}

TEST(AccessibleEvents, TranscriptTellsAsAPlainEditor)
{
    expectToHearAsFromAPlainEditor<TranscriptArea, QTextEdit>();
}
