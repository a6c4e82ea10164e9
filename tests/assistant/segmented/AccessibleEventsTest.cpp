#include "SegmentedTexts.h"
#include "assistant/MessageField.h"
#include "assistant/TranscriptArea.h"
#include "assistant/segmented/ParagraphSegments.h"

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
    // The caret the editor reports as a caret move goes out: what the platform's bridge sends.
    int reported;
    int selectionStart;
    int selectionEnd;

    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& heard, std::ostream* out)
{
    *out << "{type " << heard.type << ", at " << heard.position << ", text \""
         << heard.text.left(20).toStdString() << "\" of " << heard.text.size() << ", length "
         << heard.length << ", cursor " << heard.cursor << " reported " << heard.reported
         << ", selection " << heard.selectionStart << "-" << heard.selectionEnd << "}";
}

Heard heardOf(const QAccessibleEvent& event)
{
    Heard heard{event.type(), -1, {}, -1, -1, -1, -1, -1};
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
    default:
        heard.cursor = static_cast<const QAccessibleTextCursorEvent&>(event).cursorPosition();
        heard.reported = event.accessibleInterface()->textInterface()->cursorPosition();
    }
    return heard;
}

// Stands where the platform's bridge would: installed before any area, it hears what the areas
// let through, as the bridge would.
class Listener {
public:
    Listener() { QAccessible::installUpdateHandler(&Listener::hear); }
    ~Listener() { QAccessible::installUpdateHandler(nullptr); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    static std::vector<Heard> take(QObject* object) { return std::exchange(s_heard[object], {}); }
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
            s_heard[event->object()].push_back(heardOf(*event));
            break;
        default:
            break;
        }
    }
    static inline std::map<QObject*, std::vector<Heard>> s_heard;
};

// A key or shortcut, or text typed.
struct Step {
    QKeySequence keys;
    QString typed = {};
};
using Steps = std::vector<Step>;

template <class T> std::vector<T> operator+(std::vector<T> all, const std::vector<T>& more)
{
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

Steps times(int n, const QKeySequence& keys)
{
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
    std::string name;
    QString text;
    // Where the caret starts, from the end of a segment: the first unless said.
    int fromBreak;
    Steps steps;
    int segment = 0;
};

// Paragraphs long enough to be cut twice, a long word for the transcript's breaks in words.
const QString kText = prose(3 * kLength);
const QString kLongWord = prose(kLength - 10) + QString(3000, u'w') + prose(2 * kLength);

std::vector<Case> cases()
{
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

// Each key that moves the caret, pressed a few times from just past the second break, so that
// the caret crosses it or moves among the segments after it.
std::vector<Case> caretKeyCases()
{
    static const std::pair<const char*, K::StandardKey> keys[] = {
        {"Right", K::MoveToNextChar},
        {"Left", K::MoveToPreviousChar},
        {"Ctrl+Right", K::MoveToNextWord},
        {"Ctrl+Left", K::MoveToPreviousWord},
        {"Shift+Right", K::SelectNextChar},
        {"Shift+Left", K::SelectPreviousChar},
        {"Ctrl+Shift+Right", K::SelectNextWord},
        {"Ctrl+Shift+Left", K::SelectPreviousWord},
        {"Home", K::MoveToStartOfLine},
        {"End", K::MoveToEndOfLine},
        {"Up", K::MoveToPreviousLine},
        {"Down", K::MoveToNextLine},
    };
    std::vector<Case> all;
    for (const auto& [name, key] : keys) {
        all.push_back({std::string(name) + " past two breaks", kText, 2, times(4, key), 1});
    }
    // Where the area's own End stops at the break before the caret settles as a plain editor's.
    all.push_back({"End on the line before a break", kText, -12, times(2, K::MoveToEndOfLine), 1});
    return all;
}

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
    QDeadlineTimer deadline(20000);
    while (!QAccessible::isActive() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return QAccessible::isActive();
}

// Shown at one size and font, so that both editors wrap at the same places and the area's
// breaks move to where its lines begin, as in the window.
void showWithText(QAbstractScrollArea& editor, const QString& text)
{
    editor.setFixedSize(665, 240);
    editor.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QMetaObject::invokeMethod(&editor, "setPlainText", Q_ARG(QString, text));
    // The breaks beyond the first move while the window waits.
    QTest::qWait(100);
}

// One case, its steps taken on both editors in turn; stops at the first step heard otherwise.
template <class Area, class Plain> void expectToHearAsFromAPlainEditor(const Case& c)
{
    const std::unique_ptr<Area> made = newArea<Area>();
    Area& area = *made;
    Plain plain;
    showWithText(area, c.text);
    showWithText(plain, c.text);
    const QTextBlock segment = area.document()->findBlockByNumber(c.segment);
    ASSERT_TRUE(segments::continuesParagraph(segment.next()));
    const int segmentEnd = segment.position() + segment.length() - 1;
    const int caret =
        int(segmentedtexts::shownText(*area.document(), segmentEnd).size()) + c.fromBreak;
    QTextCursor cursor(area.document());
    cursor.setPosition(viewPosition(*area.document(), caret));
    area.setTextCursor(cursor);
    QTextCursor plainCursor(plain.document());
    plainCursor.setPosition(caret);
    plain.setTextCursor(plainCursor);
    QGuiApplication::clipboard()->setText(prose(2 * kLength + 500));
    QCoreApplication::processEvents();
    Listener::forget();
    std::size_t told = 0;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        take(area, c.steps[i]);
        take(plain, c.steps[i]);
        QCoreApplication::processEvents();
        const std::vector<Heard> heard = Listener::take(&plain);
        ASSERT_EQ(Listener::take(&area), heard);
        told += heard.size();
    }
    // Else the listener heard nothing.
    EXPECT_GT(told, 0U);
}

template <class Area, class Plain> void expectToHearAsFromAPlainEditor()
{
    ASSERT_TRUE(assistiveTechnologyListens())
        << "Assistive technology is not listening: run with an accessibility bus";
    const Listener listener;
    for (const Case& c : cases() + caretKeyCases()) {
        SCOPED_TRACE(c.name);
        expectToHearAsFromAPlainEditor<Area, Plain>(c);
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
