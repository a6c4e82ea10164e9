#include "SegmentedTexts.h"
#include "assistant/AIMenuBar.h"
#include "assistant/MessageField.h"
#include "assistant/Transcript.h"
#include "assistant/TranscriptArea.h"
#include "assistant/segmented/ParagraphSegments.h"
#include "platform/widgets/EditMenuCommands.h"
#include "platform/widgets/SpellHighlighter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>

using namespace segmentedtexts;

namespace {

// One side of the comparison: an editor and how the test reads and sets it, in places of its
// text.
struct Side {
    QAbstractScrollArea* editor;
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
    std::function<QTextDocument*()> document;
    std::function<QTextCursor()> cursor;
    std::function<void(const QTextCursor&)> setCursor;
    std::function<QRect(const QTextCursor&)> cursorRect;
    // Places in the editor's own document of places in the text, and back.
    std::function<int(int)> toDocument;
    std::function<int(int)> toText;
    // Whether Undo or Redo would change the text.
    std::function<bool()> hasHistory;
    // What the last context menu offered.
    QStringList menu = {};

    std::pair<int, int> selection() const
    {
        const QTextCursor c = cursor();
        return {toText(c.anchor()), toText(c.position())};
    }
    void select(int anchor, int position) const
    {
        QTextCursor c = cursor();
        c.setPosition(toDocument(anchor));
        c.setPosition(toDocument(position), QTextCursor::KeepAnchor);
        setCursor(c);
    }
    // The middle of the caret drawn before a place of the text, in the viewport.
    QPoint pointAt(int place) const
    {
        QTextCursor c = cursor();
        c.setPosition(toDocument(place));
        return cursorRect(c).center();
    }
};

template <class Edit>
Side sideOf(Edit& edit, std::function<QString()> text, bool segmented,
            std::function<bool()> hasHistory)
{
    QTextDocument* view = edit.document();
    // At a break between segments the area draws the caret at the next segment's start.
    const auto toDocument = [view, segmented](int place) {
        if (!segmented) {
            return place;
        }
        const int at = viewPosition(*view, place);
        const QTextBlock block = view->findBlock(at);
        const bool atBreak = at == block.position() + block.length() - 1 &&
                             segments::continuesParagraph(block.next());
        return atBreak ? block.next().position() : at;
    };
    const auto toText = [view, segmented](int place) {
        return segmented ? int(shownText(*view, place).size()) : place;
    };
    return {&edit,
            std::move(text),
            [&edit](const QString& content) { edit.setPlainText(content); },
            [view] { return view; },
            [&edit] { return edit.textCursor(); },
            [&edit](const QTextCursor& cursor) { edit.setTextCursor(cursor); },
            [&edit](const QTextCursor& cursor) { return edit.cursorRect(cursor); },
            toDocument,
            toText,
            std::move(hasHistory)};
}

template <class Area> std::function<bool()> historyOf(Area& area)
{
    return [&area] { return area.isUndoAvailable() || area.isRedoAvailable(); };
}

Side sideOf(MessageField& field)
{
    return sideOf(
        field, [&field] { return field.message(); }, true, historyOf(field));
}

Side sideOf(TranscriptArea& area)
{
    return sideOf(
        area, [&area] { return transcript::plainText(area.text()); }, true, historyOf(area));
}

template <class Plain> Side sideOf(Plain& plain)
{
    QTextDocument* document = plain.document();
    return sideOf(
        plain, [document] { return transcript::plainText(*document); }, false,
        [document] { return document->isUndoAvailable() || document->isRedoAvailable(); });
}

void closeMenu(QMenu* menu)
{
    if (menu) {
        menu->close();
    }
    QCoreApplication::processEvents();
}

// A window like the conversation window: its menu bar with the Edit menu, and an area beside a
// plain editor of the same kind, width and font, both spell checked.
class Bench {
public:
    template <class Area, class Plain> static std::unique_ptr<Bench> make()
    {
        auto bench = std::make_unique<Bench>();
        Area* area = nullptr;
        if constexpr (std::is_same_v<Area, MessageField>) {
            area = new MessageField(QString());
        } else {
            area = new Area;
        }
        auto* plain = new Plain;
        bench->m_area = sideOf(*area);
        bench->m_plain = sideOf(*plain);
        bench->place(*area, *plain);
        return bench;
    }

    Side& area() { return m_area; }
    Side& plain() { return m_plain; }
    QMainWindow& window() { return m_window; }

private:
    void place(QAbstractScrollArea& area, QAbstractScrollArea& plain)
    {
        QMenuBar* bar = AIMenuBar::instance()->buildFor(&m_window);
        platform::connectEditMenu(bar);
        m_window.setMenuBar(bar);
        auto* central = new QWidget;
        auto* row = new QHBoxLayout(central);
        for (QAbstractScrollArea* editor : {&area, &plain}) {
            editor->setFixedSize(665, 240);
            editor->setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
            if (auto* edit = qobject_cast<QPlainTextEdit*>(editor)) {
                new platform::SpellHighlighter(edit);
            } else {
                new platform::SpellHighlighter(qobject_cast<QTextEdit*>(editor));
            }
            row->addWidget(editor);
        }
        m_window.setCentralWidget(central);
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        // Qt leaves the window's shortcuts out of the first context menu of a run only.
        plain.setFocus();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, {}, {});
        QCoreApplication::sendEvent(plain.viewport(), &request);
        closeMenu(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    }

    QMainWindow m_window;
    Side m_area;
    Side m_plain;
};

// What the user does to an editor, from where a start left it.
struct Gesture {
    QString name;
    std::function<void(Bench&, Side&, int place)> act;
    // Whether it is PageDown, with or without Shift. A QPlainTextEdit scrolled to a block's first
    // line is at offset 0 from that block, and to any other line at the bottom of the text of the
    // line above, short of that line's full height by the font's rounding. Its PageDown compares
    // the caret with both offsets, so when a page of the message field begins at a segment's
    // first line, the caret lands one line further than in a plain editor. Left out there.
    bool pagesDown = false;
};

void key(Bench& bench, Side& side, const QKeyCombination& combination)
{
    side.editor->setFocus();
    QTest::keyClick(bench.window().windowHandle(), combination.key(),
                    combination.keyboardModifiers());
    QCoreApplication::processEvents();
}

void undoKey(Bench& bench, Side& side)
{
    key(bench, side, QKeySequence::keyBindings(QKeySequence::Undo).value(0)[0]);
}

void redoKey(Bench& bench, Side& side)
{
    key(bench, side, QKeySequence::keyBindings(QKeySequence::Redo).value(0)[0]);
}

// Every standard key with every binding this platform gives it, as the window receives it.
std::vector<Gesture> standardKeys()
{
    std::vector<Gesture> gestures;
    std::set<int> seen;
    const QMetaEnum keys = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (int i = 0; i < keys.keyCount(); ++i) {
        const auto standard = QKeySequence::StandardKey(keys.value(i));
        for (const QKeySequence& binding : QKeySequence::keyBindings(standard)) {
            const QKeyCombination combination = binding[0];
            if (!seen.insert(combination.toCombined()).second) {
                continue;
            }
            gestures.push_back(
                {QString::fromLatin1(keys.key(i)) + u' ' + binding.toString(),
                 [combination](Bench& bench, Side& side, int) { key(bench, side, combination); },
                 standard == QKeySequence::MoveToNextPage ||
                     standard == QKeySequence::SelectNextPage});
        }
    }
    return gestures;
}

void click(Side& side, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int place)
{
    QTest::mouseClick(side.editor->viewport(), button, modifiers, side.pointAt(place));
}

void doubleClick(Side& side, int place)
{
    QTest::mouseDClick(side.editor->viewport(), Qt::LeftButton, {}, side.pointAt(place));
}

// A double click, then the pause before a user's third press: the window runs, and the press
// comes well within the time a double click leaves for it.
void doubleClickAndPause(Side& side, int place)
{
    doubleClick(side, place);
    QTest::qWait(QApplication::doubleClickInterval() / 2);
}

void tripleClick(Side& side, int place)
{
    doubleClickAndPause(side, place);
    click(side, Qt::LeftButton, {}, place);
}

// A triple click, keys or a click, then a Shift+click a few characters after the caret, where it
// shows, within what text is left. The Shift+click extends by paragraphs while the triple click's
// paragraph stands, also after a click inside it: not once typing took it away, even after Undo
// brought its text back.
std::vector<Gesture> tripleClickThenShiftClick()
{
    using Between = std::function<void(Bench&, Side&, int place)>;
    const auto keys = [](std::vector<QKeyCombination> combinations) -> Between {
        return [combinations](Bench& bench, Side& side, int) {
            for (const QKeyCombination combination : combinations) {
                key(bench, side, combination);
            }
        };
    };
    const QKeyCombination undo = QKeySequence::keyBindings(QKeySequence::Undo).value(0)[0];
    const std::pair<const char*, Between> between[] = {
        {"nothing", keys({})},
        {"Right", keys({Qt::Key_Right})},
        {"Ctrl+End", keys({Qt::ControlModifier | Qt::Key_End})},
        {"Shift+Left", keys({Qt::ShiftModifier | Qt::Key_Left})},
        {"typing over it", keys({Qt::Key_X, Qt::Key_Y})},
        {"Backspace and typing", keys({Qt::Key_Backspace, Qt::Key_X})},
        {"a letter and Undo", keys({Qt::Key_X, undo})},
        // Just after the place: a press on the blank that ends a line is not on the text.
        {"a click inside it",
         [](Bench&, Side& side, int place) { click(side, Qt::LeftButton, {}, place + 1); }},
    };
    std::vector<Gesture> gestures;
    for (const auto& [name, act] : between) {
        gestures.push_back({QStringLiteral("triple click, %1, then Shift+click").arg(name),
                            [act](Bench& bench, Side& side, int place) {
                                tripleClick(side, place);
                                act(bench, side, place);
                                const int last = int(side.text().size()) - 1;
                                click(side, Qt::LeftButton, Qt::ShiftModifier,
                                      std::clamp(side.selection().second + 5, 0, last));
                            }});
    }
    return gestures;
}

// One, two and three clicks, Shift+click, drags and a middle click. A press inside a selection
// would start a drag and drop, which has tests of its own: a drag here starts from a caret.
std::vector<Gesture> mouseGestures()
{
    const auto drag = [](Side& side, int from, int to) {
        QWidget* viewport = side.editor->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, side.pointAt(from));
        QTest::mouseMove(viewport, side.pointAt(to));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, side.pointAt(to));
    };
    return {
        {"click", [](Bench&, Side& side, int place) { click(side, Qt::LeftButton, {}, place); }},
        {"Shift+click",
         [](Bench&, Side& side, int place) {
             click(side, Qt::LeftButton, Qt::ShiftModifier, place + 7);
         }},
        {"double click", [](Bench&, Side& side, int place) { doubleClick(side, place); }},
        {"double click, then Shift+click",
         [](Bench&, Side& side, int place) {
             doubleClick(side, place);
             click(side, Qt::LeftButton, Qt::ShiftModifier, place + 12);
         }},
        {"triple click", [](Bench&, Side& side, int place) { tripleClick(side, place); }},
        {"triple click, then Shift+click",
         [](Bench&, Side& side, int place) {
             tripleClick(side, place);
             click(side, Qt::LeftButton, Qt::ShiftModifier, place - 40);
         }},
        {"triple click held and dragged",
         [=](Bench&, Side& side, int place) {
             doubleClickAndPause(side, place);
             drag(side, place, place - 40);
         }},
        {"drag",
         [=](Bench&, Side& side, int place) {
             side.select(place - 4, place - 4);
             drag(side, place - 4, place + 4);
         }},
        {"middle click",
         [](Bench&, Side& side, int place) { click(side, Qt::MiddleButton, {}, place); }},
    };
}

// The context menu at a place, as a right click opens it; null when none opened.
QMenu* contextMenu(Side& side, int place)
{
    side.editor->setFocus();
    QWidget* viewport = side.editor->viewport();
    const QPoint at = side.pointAt(place);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &request);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// What a menu offers: its entries' texts and whether each is enabled.
QStringList offered(const QMenu& menu)
{
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    }
    return entries;
}

// Each entry of the context menu, chosen at the place where the start left the caret.
std::vector<Gesture> contextMenuEntries()
{
    std::vector<Gesture> gestures;
    for (const char* entry : {"edit-undo", "edit-redo", "edit-cut", "edit-copy", "edit-paste",
                              "edit-delete", "select-all"}) {
        gestures.push_back({QStringLiteral("context menu ") + QLatin1String(entry),
                            [entry](Bench&, Side& side, int place) {
                                QMenu* menu = contextMenu(side, place);
                                ASSERT_TRUE(menu);
                                side.menu = offered(*menu);
                                for (QAction* action : menu->actions()) {
                                    if (action->objectName() == QLatin1String(entry) &&
                                        action->isEnabled()) {
                                        action->trigger();
                                    }
                                }
                                closeMenu(menu);
                            }});
    }
    return gestures;
}

// Each entry of the window's Edit menu.
std::vector<Gesture> editMenuEntries()
{
    std::vector<Gesture> gestures;
    for (const char* entry :
         {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
        gestures.push_back(
            {QStringLiteral("Edit menu ") + QLatin1String(entry),
             [entry](Bench& bench, Side& side, int) {
                 side.editor->setFocus();
                 bench.window().menuBar()->findChild<QAction*>(QLatin1String(entry))->trigger();
             }});
    }
    return gestures;
}

// Where a gesture starts: a text, a selection in it and what was typed before.
struct Start {
    QString name;
    QString text;
    int anchor;
    int position;
    QString typed = {};
    bool nearBreak = true;
};

// The first break of a long paragraph in a segmented area, as a place of its text.
int firstBreak(Side& area, const QString& text)
{
    area.setText(text);
    // Once its scroll bar came, and its breaks moved to where its lines now begin.
    QCoreApplication::processEvents();
    return area.document()->firstBlock().length() - 1;
}

std::vector<Start> starts(Side& area)
{
    const QString paragraph = prose(20000);
    const int cut = firstBreak(area, paragraph);
    const QString shortText = QStringLiteral("Whisk two eggs with sugar.\nFold in the flour.");
    return {
        {"a short text", shortText, 9, 9, {}, false},
        {"a selection in a short text", shortText, 6, 14, {}, false},
        {"before a break", paragraph, cut - 1, cut - 1},
        {"at a break", paragraph, cut, cut},
        {"after a break", paragraph, cut + 1, cut + 1},
        {"a selection across a break", paragraph, cut - 3, cut + 3},
        {"after typing at a break", paragraph, cut, cut, QStringLiteral("abc")},
    };
}

void prepare(Bench& bench, Side& side, const Start& start)
{
    // A gesture that changed neither the text nor its history, and Undo and Redo after it, left
    // the start's text as setting it would, but for where the editor scrolled: setting a long
    // text once for each gesture would take most of the comparison's time. What a triple click
    // leaves in the editor stays too: each gesture after one begins with a press that resets it.
    if (start.typed.isEmpty() && !side.hasHistory() && side.text() == start.text) {
        side.editor->verticalScrollBar()->setValue(0);
        side.editor->horizontalScrollBar()->setValue(0);
    } else {
        side.setText(start.text);
        // A plain editor scrolls to a caret set before its scroll bar took the new text in as
        // far as the bar then reaches, which can leave the caret out of sight.
        QCoreApplication::processEvents();
    }
    side.select(start.anchor, start.position);
    side.editor->setFocus();
    for (const QChar c : start.typed) {
        QTest::keyClick(bench.window().windowHandle(), Qt::Key(c.toUpper().unicode()),
                        Qt::NoModifier);
    }
    side.menu.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    if (QGuiApplication::clipboard()->supportsSelection()) {
        QGuiApplication::clipboard()->setText(QStringLiteral("selected"), QClipboard::Selection);
    }
    QCoreApplication::processEvents();
}

std::string state(const Side& side)
{
    const auto [anchor, position] = side.selection();
    return QStringLiteral("anchor %1, caret %2").arg(anchor).arg(position).toStdString();
}

// The same text, caret and anchor on both sides.
void expectSame(Bench& bench, const char* when)
{
    SCOPED_TRACE(when);
    const QString text = bench.area().text();
    const QString plainText = bench.plain().text();
    EXPECT_TRUE(text == plainText) << difference(text, plainText);
    EXPECT_EQ(state(bench.area()), state(bench.plain()));
    EXPECT_EQ(bench.area().menu, bench.plain().menu);
}

// Runs each gesture from the start on both sides, then Undo and Redo.
void expectSameAsPlainEditor(Bench& bench, const std::vector<Gesture>& gestures,
                             std::size_t startNumber)
{
    const std::vector<Start> all = starts(bench.area());
    ASSERT_LT(startNumber, all.size());
    const Start& start = all[startNumber];
    for (const Gesture& gesture : gestures) {
        if (gesture.pagesDown && start.nearBreak &&
            qobject_cast<QPlainTextEdit*>(bench.area().editor)) {
            continue;
        }
        SCOPED_TRACE(testing::Message()
                     << gesture.name.toStdString() << " from " << start.name.toStdString());
        for (Side* side : {&bench.plain(), &bench.area()}) {
            prepare(bench, *side, start);
            gesture.act(bench, *side, start.position);
            QCoreApplication::processEvents();
        }
        expectSame(bench, "after the gesture");
        for (Side* side : {&bench.area(), &bench.plain()}) {
            undoKey(bench, *side);
        }
        expectSame(bench, "after Undo");
        for (Side* side : {&bench.area(), &bench.plain()}) {
            redoKey(bench, *side);
        }
        expectSame(bench, "after Redo");
    }
}

// One test a start and a part of the gestures, so that each stays short in a slow build.
constexpr std::size_t kStarts = 7;
constexpr std::size_t kParts = 3;
using Slice = std::tuple<std::size_t, std::size_t>;

template <class Area, class Plain> void expectEveryWayInAsInAPlainEditor(const Slice& slice)
{
    const auto [startNumber, part] = slice;
    const auto bench = Bench::make<Area, Plain>();
    std::vector<Gesture> gestures = standardKeys();
    for (auto more :
         {mouseGestures(), tripleClickThenShiftClick(), contextMenuEntries(), editMenuEntries()}) {
        gestures.insert(gestures.end(), more.begin(), more.end());
    }
    const auto first = gestures.begin() + std::ptrdiff_t(part * gestures.size() / kParts);
    const auto last = gestures.begin() + std::ptrdiff_t((part + 1) * gestures.size() / kParts);
    expectSameAsPlainEditor(*bench, {first, last}, startNumber);
}

class PlainEditorParity : public testing::TestWithParam<Slice> {};
} // namespace

TEST_P(PlainEditorParity, MessageField)
{
    expectEveryWayInAsInAPlainEditor<MessageField, QPlainTextEdit>(GetParam());
}

TEST_P(PlainEditorParity, Transcript)
{
    expectEveryWayInAsInAPlainEditor<TranscriptArea, QTextEdit>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EachStart, PlainEditorParity,
                         testing::Combine(testing::Range<std::size_t>(0, kStarts),
                                          testing::Range<std::size_t>(0, kParts)),
                         [](const testing::TestParamInfo<Slice>& slice) {
                             return "Start" + std::to_string(std::get<0>(slice.param)) + "Part" +
                                    std::to_string(std::get<1>(slice.param));
                         });

namespace {
// On the drawn line where a segment ends, End, Shift+End and a click past the line's end stop
// before the blank that ends it, as on any other wrapped line; what is typed then goes there.
template <class Area, class Plain> void expectSegmentsLastLineToEndAsAWrappedLine()
{
    const auto bench = Bench::make<Area, Plain>();
    Side& area = bench->area();
    const QString paragraph = prose(20000);
    const int cut = firstBreak(area, paragraph);
    ASSERT_EQ(paragraph.at(cut - 1), u' ');
    std::vector<Gesture> ends;
    for (const auto standard : {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine}) {
        for (const QKeySequence& binding : QKeySequence::keyBindings(standard)) {
            ends.push_back(
                {binding.toString(), [combination = binding[0]](Bench& b, Side& side, int) {
                     key(b, side, combination);
                 }});
        }
    }
    ends.push_back({"click past the line's end", [](Bench&, Side& side, int place) {
                        const QPoint onLine = side.pointAt(place);
                        QTest::mouseClick(side.editor->viewport(), Qt::LeftButton, {},
                                          {side.editor->viewport()->width() - 4, onLine.y()});
                    }});
    for (const Gesture& end : ends) {
        SCOPED_TRACE(end.name.toStdString());
        prepare(*bench, area, {QString(), paragraph, cut - 12, cut - 12});
        end.act(*bench, area, cut - 12);
        const auto [anchor, caret] = area.selection();
        EXPECT_EQ(caret, cut - 1);
        key(*bench, area, QKeyCombination(Qt::Key_Q));
        const int from = std::min(anchor, caret);
        EXPECT_EQ(area.text(), QString(paragraph).replace(from, std::abs(caret - anchor), u'q'));
    }
}
} // namespace

TEST(SegmentsLastLine, EndsInTheMessageFieldAsAWrappedLine)
{
    expectSegmentsLastLineToEndAsAWrappedLine<MessageField, QPlainTextEdit>();
}

TEST(SegmentsLastLine, EndsInTheTranscriptAsAWrappedLine)
{
    expectSegmentsLastLineToEndAsAWrappedLine<TranscriptArea, QTextEdit>();
}

namespace {
// Prose of words of many lengths, so that lines seldom wrap at the same word twice.
QString variedProse(qsizetype length)
{
    static const QStringList words = {QStringLiteral("a"),       QStringLiteral("whisk"),
                                      QStringLiteral("the"),     QStringLiteral("caramelised"),
                                      QStringLiteral("on"),      QStringLiteral("saffron"),
                                      QStringLiteral("butter,"), QStringLiteral("Worcestershire"),
                                      QStringLiteral("it"),      QStringLiteral("simmer."),
                                      QStringLiteral("dough"),   QStringLiteral("of")};
    QString text;
    for (quint32 seed = 7; text.size() < length;) {
        seed = seed * 1103515245u + 12345u;
        text += words.at(int((seed >> 16) % quint32(words.size()))) + u' ';
    }
    return text.left(length);
}

// Qt shapes a block's text in pieces of 4,096 characters counted from the block's start, and
// kerning stops at their ends: a line that only just fits may then take one word more or less in
// one editor than in the other. Without kerning, where a piece ends does not matter.
QFont unkerned(int pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"), pointSize);
    font.setKerning(false);
    return font;
}

// Where the editor's drawn lines begin, as places of its text; for texts without long words.
std::vector<int> lineStarts(const Side& side)
{
    const QTextDocument& document = *side.document();
    std::vector<int> starts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        document.documentLayout()->blockBoundingRect(block);
        const QTextLayout* layout = block.layout();
        const int start = side.toText(block.position());
        for (int i = 0; i < layout->lineCount(); ++i) {
            starts.push_back(start + layout->lineAt(i).textStart());
        }
    }
    return starts;
}

using Change = std::pair<const char*, std::function<void(Side&)>>;

// Types keys at a place of the text, as a user would.
void typeAt(Bench& bench, Side& side, int at, const QString& keys)
{
    side.select(at, at);
    side.editor->setFocus();
    for (const QChar c : keys) {
        const Qt::Key k = c == u'\b' ? Qt::Key_Backspace : Qt::Key(c.toUpper().unicode());
        QTest::keyClick(bench.window().windowHandle(), k, Qt::NoModifier);
    }
}

// A segmented paragraph wraps at the same characters as in a plain editor after each change, once
// the window has waited for input.
template <class Area, class Plain>
void expectTheLinesOfAPlainEditor(const QString& paragraph,
                                  const std::function<std::vector<Change>(Bench&, int)>& changes)
{
    const auto bench = Bench::make<Area, Plain>();
    for (const auto& [name, change] : changes(*bench, firstBreak(bench->area(), paragraph))) {
        SCOPED_TRACE(name);
        for (Side* side : {&bench->area(), &bench->plain()}) {
            side->editor->setFixedWidth(665);
            side->editor->setFont(unkerned(11));
            side->setText(paragraph);
            change(*side);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(bench->area().text(), bench->plain().text());
        const std::vector<int> plain = lineStarts(bench->plain());
        std::vector<int> area;
        const bool same = QTest::qWaitFor(
            [&] {
                area = lineStarts(bench->area());
                return area == plain;
            },
            10000);
        const auto [differs, _] =
            std::mismatch(area.begin(), area.end(), plain.begin(), plain.end());
        EXPECT_TRUE(same) << "from line " << (differs - area.begin()) << " at "
                          << (differs == area.end() ? -1 : *differs);
    }
}

std::vector<Change> editsNearItsBreaks(Bench& bench, int cut)
{
    return {
        {"the text set", [](Side&) {}},
        {"a word typed early in the first segment",
         [&bench](Side& side) { typeAt(bench, side, 40, QStringLiteral("saffron ")); }},
        {"words deleted before the first break",
         [&bench, cut](Side& side) { typeAt(bench, side, cut - 20, QString(25, u'\b')); }},
        {"words typed after the first break",
         [&bench, cut](Side& side) {
             typeAt(bench, side, cut + 3, QStringLiteral(" on a dough"));
         }},
        {"a selection across a break pasted over",
         [&bench, cut](Side& side) {
             QGuiApplication::clipboard()->setText(variedProse(300));
             side.select(cut - 50, cut + 50);
             side.editor->setFocus();
             QTest::keyClick(bench.window().windowHandle(), Qt::Key_V, Qt::ControlModifier);
         }},
    };
}

std::vector<Change> widthAndFontChanges(Bench& bench, int)
{
    return {
        {"a narrower area", [](Side& side) { side.editor->setFixedWidth(480); }},
        {"a larger font", [](Side& side) { side.editor->setFont(unkerned(14)); }},
        {"a word typed early while a larger font is still being laid out",
         [&bench](Side& side) {
             side.editor->setFont(unkerned(14));
             typeAt(bench, side, 40, QStringLiteral("saffron "));
         }},
    };
}

template <class Area, class Plain> void expectLinesAfterEditsNearItsBreaks()
{
    expectTheLinesOfAPlainEditor<Area, Plain>(variedProse(60000), editsNearItsBreaks);
}

// The longer text is more than the area lays out at once after a change of its width or font.
template <class Area, class Plain> void expectLinesAfterItsWidthOrFontChanges()
{
    for (const qsizetype length : {60000, 150000}) {
        SCOPED_TRACE(length);
        expectTheLinesOfAPlainEditor<Area, Plain>(variedProse(length), widthAndFontChanges);
    }
}

struct MessageFieldBeside {
    using Area = MessageField;
    using Plain = QPlainTextEdit;
};
struct TranscriptBeside {
    using Area = TranscriptArea;
    using Plain = QTextEdit;
};
struct AreaName {
    template <class Areas> static std::string GetName(int)
    {
        return std::is_same_v<Areas, MessageFieldBeside> ? "MessageField" : "Transcript";
    }
};
template <class Areas> class SegmentedParagraph : public testing::Test {
};
using BothAreas = testing::Types<MessageFieldBeside, TranscriptBeside>;
} // namespace

TYPED_TEST_SUITE(SegmentedParagraph, BothAreas, AreaName);

TYPED_TEST(SegmentedParagraph, WrapsAsInAPlainEditorAfterEditsNearItsBreaks)
{
    expectLinesAfterEditsNearItsBreaks<typename TypeParam::Area, typename TypeParam::Plain>();
}

TYPED_TEST(SegmentedParagraph, WrapsAsInAPlainEditorAfterItsWidthOrFontChanges)
{
    expectLinesAfterItsWidthOrFontChanges<typename TypeParam::Area, typename TypeParam::Plain>();
}
