/*
 * Checks MessageField and TranscriptArea, which show long paragraphs cut into segments, against a
 * plain QTextEdit given the same text, for pasting, keys, input methods, screen readers, copying,
 * menus and slots called by name. Editors binds either area through function members. start gives
 * both editors the same text and caret, turning a place of the text into a place of the area's
 * document with viewPosition. Each key or event goes to both editors. expectSameState then checks
 * the text and the text the area shows, and compares caret and anchor as places of the text,
 * counted through shownText. After a whole case, expectTidySegments checks how the area's document
 * is cut.
 */
#include "SegmentedTexts.h"
#include "assistant/MessageField.h"
#include "assistant/Transcript.h"
#include "assistant/TranscriptArea.h"
#include "assistant/segmented/ParagraphSegments.h"
#include "platform/widgets/EditMenuCommands.h"
#include "support/QtPrinters.h"
#include "support/X11KeyBindings.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using segmentedtexts::difference;
using segmentedtexts::prose;
using segmentedtexts::shownText;
using segmentedtexts::viewPosition;
using segments::kLength;

namespace {
// A letter with more combining marks than a segment holds: one character to the reader.
QString longLetter()
{
    // u'a' plus kLength + 100 copies of U+0301 is kLength + 101 code units, so no segment can hold
    // it, yet a grapheme finder sees only one grapheme.
    return u'a' + QString(kLength + 100, QChar(0x0301));
}

// A family emoji joined on and on with zero-width joiners: one character as well.
QString longEmojiChain()
{
    // The character lies outside the basic plane, so it takes two UTF-16 units, and each loop step
    // adds three: the joiner and the pair. Sizes go 2, 5, 8 and so on, and the loop stops at the
    // first size of at least kLength + 100.
    const QString person = QString::fromUtf8("\U0001F469");
    QString chain = person;
    while (chain.size() < kLength + 100) {
        chain += QChar(0x200D) + person;
    }
    return chain;
}

// Right-to-left prose.
QString hebrew(qsizetype length)
{
    QString text;
    while (text.size() < length) {
        // The same run of right-to-left words and spaces is added until the text is at least
        // length long, and left(length) then trims it to exactly length, which may end in the
        // middle of a word.
        text += QString::fromUtf8("\u05de\u05e8\u05e7 \u05e2\u05d5\u05e3 \u05d7\u05dd. ");
    }
    return text.left(length);
}

// No segment is empty or much longer than a segment, unless one character is, and no paragraph
// longer than twice a segment is left whole.
void expectTidySegments(const QTextDocument& view)
{
    // Walks every block of the view, short paragraphs and segments alike.
    for (QTextBlock block = view.begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.blockNumber());
        // QTextBlock::length counts the block's separator, so one is taken off to get the
        // characters.
        const int length = block.length() - 1;
        // True for any block of a cut paragraph: one that continues the block before it, or one
        // that the next block continues.
        const bool segment =
            segments::continuesParagraph(block) || segments::continuesParagraph(block.next());
        // A block longer than two segments is allowed only if it holds the long letter's combining
        // mark or the chain's joiner, the only characters in these tests that are longer than a
        // segment.
        if (length > 2 * kLength) {
            EXPECT_TRUE(block.text().contains(QChar(0x0301)) || block.text().contains(u'\u200D'));
        }
        EXPECT_FALSE(segment && length == 0);
        // A cut falls between graphemes only.
        if (segments::continuesParagraph(block)) {
            const QString around = block.previous().text() + block.text();
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, around);
            // The finder runs over the previous block's text followed by this block's text, and
            // its position is the end of the previous text, which is where the cut falls. For
            // example, with "ab" before, the length is 3 and the position is 2.
            graphemes.setPosition(block.previous().length() - 1);
            EXPECT_TRUE(graphemes.isAtBoundary());
        }
    }
}

// Where a text of one long paragraph is first cut into segments.
int firstBreakOf(const QString& text)
{
    // Building a MessageField from the text cuts it. The first block starts at 0, so its length
    // without the separator is the place of the first break.
    MessageField field(text);
    return field.document()->firstBlock().length() - 1;
}

// A segmented area and a plain editor, given the same text and caret.
struct Editors {
    // The area is held by reference, and the function members bound by editorsFor read and set its
    // text, document and caret, so the same checks serve both kinds of area.
    QAbstractScrollArea& area;
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
    std::function<QTextDocument*()> view;
    std::function<void(const QTextCursor&)> setCursor;
    std::function<QTextCursor()> caret;
    // plain is initialised from *plainEditor, so it must stay declared after plainEditor. It
    // refers to the heap object, so moving an Editors keeps it valid.
    std::unique_ptr<QTextEdit> plainEditor = std::make_unique<QTextEdit>();
    QTextEdit& plain = *plainEditor;

    // The texts are set before the carets, because setting a text replaces the document the caret
    // was in. Only the area's caret goes through viewPosition, because its document's positions
    // differ from places of the text.
    void start(const QString& content, int at)
    {
        setText(content);
        plain.setPlainText(content);
        QTextCursor cursor(view());
        cursor.setPosition(viewPosition(*view(), at));
        setCursor(cursor);
        QTextCursor plainCursor(plain.document());
        plainCursor.setPosition(at);
        plain.setTextCursor(plainCursor);
    }
    QString plainText() const { return transcript::plainText(*plain.document()); }
};

// One key for both editors.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
    // The text the key event carries: the typed character for letters, and empty for navigation
    // and editing keys.
    QString text = {};
};

const Key kEnter{Qt::Key_Return};
const Key kBackspace{Qt::Key_Backspace};
const Key kDelete{Qt::Key_Delete};
const Key kLeft{Qt::Key_Left};
const Key kRight{Qt::Key_Right};
const Key kDown{Qt::Key_Down};
const Key kShiftLeft{Qt::Key_Left, Qt::ShiftModifier};
const Key kShiftRight{Qt::Key_Right, Qt::ShiftModifier};
const Key kWordLeft{Qt::Key_Left, Qt::ControlModifier};
const Key kWordRight{Qt::Key_Right, Qt::ControlModifier};
const Key kDeleteWordBefore{Qt::Key_Backspace, Qt::ControlModifier};
const Key kDeleteWordAfter{Qt::Key_Delete, Qt::ControlModifier};
const Key kHome{Qt::Key_Home};
const Key kEnd{Qt::Key_End};
const Key kSelectAll{Qt::Key_A, Qt::ControlModifier};
const Key kUndo{Qt::Key_Z, Qt::ControlModifier};
// Both editors get the same event, so they use their own bindings for Ctrl+Shift+Z.
const Key kRedo{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier};
// Delete to the end of the line, bound only as on X11 (X11KeyBindings.h).
const Key kDeleteEndOfLine{Qt::Key_K, Qt::ControlModifier};

// One Key per UTF-16 unit: the key code is the upper-case unit and the text is the character
// itself, so typed("x") gives Qt::Key_X with the text "x". This matches Qt's key codes for ASCII
// letters.
std::vector<Key> typed(const QString& text)
{
    std::vector<Key> keys;
    for (QChar c : text) {
        keys.push_back({Qt::Key(c.toUpper().unicode()), {}, QString(c)});
    }
    return keys;
}

// The left side is taken by value and extended, so a + b + c builds one list from left to right.
std::vector<Key> operator+(std::vector<Key> keys, const std::vector<Key>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

std::vector<Key> times(int n, const Key& key)
{
    return std::vector<Key>(std::size_t(n), key);
}

// One scenario: a text, a caret place in it, and the keys sent to both editors in order.
struct Case {
    const char* name;
    QString text;
    // Where the caret starts in the text.
    int caret;
    std::vector<Key> keys;
};

// The same text in both editors, shown by the area, with the same selection.
void expectSameState(const Editors& editors)
{
    // These are ASSERTs, so later comparisons do not run on texts that already differ; difference
    // shows where the two texts part.
    ASSERT_TRUE(editors.text() == editors.plainText())
        << difference(editors.text(), editors.plainText());
    const QTextDocument& view = *editors.view();
    // The area must show exactly its text, so the cuts between segments add no characters to what
    // shownText reads back.
    ASSERT_TRUE(shownText(view) == editors.text()) << difference(shownText(view), editors.text());
    // shownText(view, position).size() counts the characters of the text before a position of the
    // view, which turns the area's caret into a place of the text.
    ASSERT_EQ(shownText(view, editors.caret().position()).size(),
              editors.plain.textCursor().position());
    ASSERT_EQ(shownText(view, editors.caret().anchor()).size(),
              editors.plain.textCursor().anchor());
}

// Every key must leave the same state in both editors; a typed letter shows where the caret is.
void expectSameAsPlainEditor(Editors& editors, const std::vector<Case>& cases)
{
    // Each case starts again from its own text and caret, and the same editors are reused for
    // every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editors.start(c.text, c.caret);
        ASSERT_EQ(editors.text(), editors.plainText());
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "after key " << i);
            const Key& key = c.keys[i];
            // Click sends a press and a release. processEvents lets queued work in either editor
            // finish before the states are compared.
            QTest::sendKeyEvent(QTest::Click, &editors.area, key.key, key.text, key.modifiers);
            QTest::sendKeyEvent(QTest::Click, &editors.plain, key.key, key.text, key.modifiers);
            QCoreApplication::processEvents();
            expectSameState(editors);
            // A fatal failure inside expectSameState returns only from that helper, so this check
            // ends the whole case list at the first mismatch.
            if (testing::Test::HasFatalFailure()) {
                return;
            }
        }
        // The cuts are checked once per case, after its last key.
        expectTidySegments(*editors.view());
    }
}

Editors editorsFor(MessageField& field)
{
    // The lambdas capture field by reference, so the returned Editors must not outlive it.
    return {field,
            [&] { return field.message(); },
            [&](const QString& text) { field.setPlainText(text); },
            [&] { return field.document(); },
            [&](const QTextCursor& cursor) { field.setTextCursor(cursor); },
            [&] { return field.textCursor(); }};
}

Editors editorsFor(TranscriptArea& area)
{
    // The transcript's text goes through transcript::plainText before it is compared with the
    // plain editor's text.
    return {area,
            [&] { return transcript::plainText(area.text()); },
            [&](const QString& text) { area.setPlainText(text); },
            [&] { return area.document(); },
            [&](const QTextCursor& cursor) { area.setTextCursor(cursor); },
            [&] { return area.textCursor(); }};
}

// Keys at and across the breaks between segments, in texts cut at 8,000 and 16,000 characters.
std::vector<Case> keyCases()
{
    const QString three = prose(3 * kLength);
    const int firstBreak = firstBreakOf(three);
    // Left-to-right prose of one segment's length followed by right-to-left text, so breaks can
    // fall in or next to the change of direction.
    const QString mixed = prose(kLength) + hebrew(2 * kLength);
    const QString letter = prose(kLength) + longLetter() + prose(kLength);
    const QString chain = prose(kLength) + longEmojiChain() + prose(kLength);
    // Walks the history back three steps, forward three, and back again. Editors with fewer steps
    // to undo must both stop in the same state.
    const std::vector<Key> undoAll = times(3, kUndo) + times(3, kRedo) + times(3, kUndo);
    // In the second case the caret is at 9001, the start of the second paragraph after 9000
    // characters and a newline. In "Backspace and Delete", six Backspaces from firstBreak + 3
    // cross the break by three places. In the letter cases the letter starts at place kLength, so
    // 40 Rights from kLength - 40 reach it.
    return {
        {"ten letters across the length that is cut", prose(2 * kLength - 5), kLength,
         typed("abcdefghij") + undoAll},
        {"Backspace joins two long paragraphs", prose(9000) + "\n" + prose(9000), 9001,
         std::vector<Key>{kBackspace} + undoAll},
        {"Enter at a segment's line, then a heading", three, firstBreak,
         std::vector<Key>{kEnter, kLeft} + typed("Heading") + std::vector<Key>{kEnter} +
             typed("more") + undoAll},
        {"Enter before and after a break", three, firstBreak - 1,
         std::vector<Key>{kRight, kEnter, kRight, kEnter, kBackspace, kBackspace} + undoAll},
        {"Backspace and Delete over a break, undone as one", three, firstBreak + 3,
         times(6, kBackspace) + times(4, kDelete) + undoAll},
        {"word keys over a break", three, firstBreak - 6,
         times(3, kWordRight) + typed("x") + times(4, kWordLeft) + typed("y") + undoAll},
        {"words deleted at a break", three, firstBreak,
         std::vector<Key>{kDeleteWordBefore, kDeleteWordAfter, kDeleteWordBefore} + undoAll},
        {"a selection over a break, replaced", three, firstBreak - 2,
         times(5, kShiftRight) + typed("z") + times(3, kShiftLeft) + std::vector<Key>{kDelete} +
             undoAll},
        {"arrows from left-to-right into right-to-left text", mixed, kLength - 3,
         times(6, kRight) + typed("r") + times(9, kLeft) + typed("l") + times(2, kWordRight) +
             typed("w")},
        {"arrows in right-to-left text over its breaks", hebrew(3 * kLength), firstBreak - 3,
         times(6, kLeft) + typed("l") + times(9, kRight) + typed("r") + times(2, kWordLeft) +
             typed("w")},
        {"a letter with thousands of marks", letter, kLength - 40,
         times(42, kRight) + typed("b") + times(3, kLeft) + std::vector<Key>{kDelete, kBackspace} +
             undoAll},
        {"a long chain of joined emoji", chain, kLength - 40,
         times(42, kRight) + typed("b") + std::vector<Key>{kBackspace, kBackspace} + undoAll},
        {"Delete before a letter with thousands of marks, and on", letter, kLength,
         times(3, kDelete) + undoAll + times(2, kDelete) + typed("d") + undoAll},
        {"Backspace and Delete after a letter with thousands of marks", letter,
         int(kLength + longLetter().size()),
         times(2, kBackspace) + std::vector<Key>{kDelete} + undoAll},
        {"Delete before a long chain of joined emoji", chain, kLength,
         std::vector<Key>{kDelete, kDelete} + undoAll},
        {"Delete with the caret inside a joined emoji",
         QStringLiteral("a\U0001F469\u200D\U0001F469\u200D\U0001F467b"), 3,
         std::vector<Key>{kDelete} + undoAll},
        // Qt's removal from behind would take the whole pair.
        {"Delete with the caret inside a surrogate pair", QStringLiteral("a\U0001F373b"), 2,
         std::vector<Key>{kDelete} + undoAll},
        {"a selection over a break, then Left and Right", three, firstBreak - 2,
         times(5, kShiftRight) + std::vector<Key>{kLeft} + typed("a") + times(5, kShiftLeft) +
             std::vector<Key>{kRight} + typed("b") + times(4, kShiftRight) +
             std::vector<Key>{kWordLeft} + typed("c")},
    };
}

// A selection, then Left, Right, Home or End, in both directions of text. Short lines, so that
// lines end where they end in the plain editor.
std::vector<Case> selectionCases()
{
    // Select All followed by Left or Right collapses to the start or the end, and each typed
    // letter shows where the caret landed. Down moves the caret to the second line, the second
    // paragraph.
    const std::vector<Key> keys =
        std::vector<Key>{kSelectAll, kLeft} + typed("X") + std::vector<Key>{kSelectAll, kRight} +
        typed("Y") + std::vector<Key>{kEnd} + times(3, kShiftLeft) + std::vector<Key>{kLeft} +
        typed("Z") + times(2, kShiftRight) + std::vector<Key>{kRight} + typed("W") +
        times(2, kShiftLeft) + std::vector<Key>{kHome} + typed("H") + times(2, kShiftRight) +
        std::vector<Key>{kEnd} + typed("E") + std::vector<Key>{kDown} + times(2, kShiftRight) +
        std::vector<Key>{kLeft} + typed("L") + times(2, kShiftLeft) + std::vector<Key>{kRight} +
        typed("R");
    // Each text has two short paragraphs and starts with the caret at 0.
    return {
        {"left-to-right text", "hello world\nsecond line", 0, keys},
        {"right-to-left text", hebrew(20) + u'\n' + hebrew(14), 0, keys},
        {"right-to-left text after left-to-right text", "hello world\n" + hebrew(14), 0, keys},
    };
}
} // namespace

// A paste reads back as it was, drawn in segments that end where a line may wrap; a character
// longer than a segment is kept whole, whether pasted, set as text or drawn in a reply.
TEST(SegmentedEditor, PastedTextReadsBackAsItWasAndLongParagraphsAreCut)
{
    const QString longProse = prose(3 * kLength + 100);
    const QString longWord(3 * kLength + 100, u'x');
    const QString letter = prose(kLength) + longLetter() + prose(kLength);
    const QString chain = prose(kLength) + longEmojiChain() + prose(kLength);
    // A line may wrap after the space, in the middle of the space and the joiner: one grapheme.
    const QString spaceJoiner =
        QString(kLength - 1, u'x') + QStringLiteral(" \u200Dy ") + prose(3 * kLength);
    const struct {
        const char* name;
        QString pasted;
        QString text;
        // The number of blocks expected in the area's document; 0 leaves it unchecked.
        int blocks;
    } cases[] = {
        {"every kind of line end starts a paragraph", "a\nb\r\nc\rd\u2029e", "a\nb\nc\nd\ne", 5},
        {"a paragraph of twice the length stays whole", prose(2 * kLength), prose(2 * kLength), 1},
        {"a long paragraph is cut at word ends", longProse, longProse, 4},
        {"a long word is cut anywhere", longWord, longWord, 4},
        {"line breaks and spaces of the text stay", "a\u2028b\u00a0c\u200Bd " + longProse,
         "a\nb\u00a0c\u200Bd " + longProse, 4},
        {"a long paragraph between short ones", "x\n" + longProse + "\ny",
         "x\n" + longProse + "\ny", 6},
        // Cut before and after the character, wherever the text around it allows.
        {"a letter with more marks than a segment holds", letter, letter, 0},
        {"a chain of joined emoji longer than a segment", chain, chain, 0},
        {"a joiner after a space where a line may wrap", spaceJoiner, spaceJoiner, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageField field{QString()};
        // Going through the clipboard and paste() tests the paste path, not only setPlainText.
        QGuiApplication::clipboard()->setText(c.pasted);
        field.paste();
        EXPECT_EQ(field.message(), c.text);
        expectTidySegments(*field.document());
        if (c.blocks > 0) {
            EXPECT_EQ(field.document()->blockCount(), c.blocks);
            for (QTextBlock block = field.document()->begin(); block.isValid();
                 block = block.next()) {
                // In a cut paragraph, a segment followed by another that has a space must end in a
                // space, so cuts fall after word ends. A long word with no space is exempt.
                if (segments::continuesParagraph(block.next()) && block.text().contains(u' ')) {
                    EXPECT_TRUE(block.text().endsWith(u' ')) << block.blockNumber();
                }
            }
        }
        // One Ctrl+Z must remove the whole paste, however many segments it was cut into.
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(field.message().isEmpty());
        field.setPlainText(c.pasted);
        EXPECT_EQ(field.message(), c.text);
        TranscriptArea area;
        transcript::draw(area, {QJsonObject{{"role", "assistant"}, {"content", c.pasted}}});
        // The transcript's text adds a role heading and newlines around the message.
        EXPECT_EQ(transcript::plainText(area.text()), "ASSISTANT:\n" + c.text + "\n\n\n");
        EXPECT_EQ(shownText(*area.document()),
                  transcript::plainText(area.text()).remove(QChar(0x200B)));
    }
}

TEST(SegmentedEditor, MessageFieldKeysActAsInAPlainEditor)
{
    MessageField field{QString()};
    // The same editors serve both case lists, and start resets them before each case.
    Editors editors = editorsFor(field);
    expectSameAsPlainEditor(editors, keyCases());
    expectSameAsPlainEditor(editors, selectionCases());
}

TEST(SegmentedEditor, TranscriptKeysActAsInAPlainEditor)
{
    TranscriptArea area;
    Editors editors = editorsFor(area);
    expectSameAsPlainEditor(editors, keyCases());
    expectSameAsPlainEditor(editors, selectionCases());
}

// Deleting to the end of the line takes the rest of the paragraph, as a plain editor's line is
// its paragraph: not only the rest of a segment.
TEST(SegmentedEditor, DeleteToTheEndOfTheLineActsAsInAPlainEditor)
{
    // The bindings object changes the key bindings for this scope. The assertion makes sure Ctrl+K
    // really means DeleteEndOfLine before any case sends it.
    const X11KeyBindings bindings;
    ASSERT_TRUE(QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine)
                    .contains(QKeySequence(Qt::ControlModifier | Qt::Key_K)));
    const QString three = prose(3 * kLength);
    const int firstBreak = firstBreakOf(three);
    const QString shortText = QStringLiteral("Whisk two eggs.\nFold in the flour.");
    const std::vector<Key> keys{kDeleteEndOfLine, kUndo, kRedo};
    // Nine Shift+Rights from firstBreak - 5 end four places past the break. In shortText, 15 is
    // the end of "Whisk two eggs.", just before the newline.
    const std::vector<Case> cases = {
        {"before a break", three, firstBreak - 5, keys},
        {"at a break", three, firstBreak, keys},
        {"after a break", three, firstBreak + 5, keys},
        {"a selection across a break", three, firstBreak - 5, times(9, kShiftRight) + keys},
        {"in a short paragraph", shortText, 6, keys},
        {"at a short paragraph's end", shortText, 15, keys},
    };
    MessageField field{QString()};
    TranscriptArea area;
    // Each kind of area gets its own Editors, with a plain editor of its own.
    Editors all[] = {editorsFor(field), editorsFor(area)};
    for (Editors& editors : all) {
        SCOPED_TRACE(editors.area.metaObject()->className());
        expectSameAsPlainEditor(editors, cases);
    }
}

// An input method reads the paragraph around the caret, and its commits and selections count
// places in it, as in a plain editor: never in a segment.
TEST(SegmentedEditor, InputMethodsWorkOnTheParagraph)
{
    const QString three = prose(3 * kLength);
    const int firstBreak = firstBreakOf(three);
    // What an input method sends: a preedit with its attributes, and a commit.
    struct Input {
        QString preedit;
        QList<QInputMethodEvent::Attribute> attributes = {};
        QString commit = {};
        int from = 0;
        int length = 0;
        // Ctrl+Z instead of an input method's event.
        bool undo = false;
    };
    // A commit replaces length characters starting from places counted from the caret. With the
    // caret at firstBreak + 1, commit("Z", -2, 3) replaces firstBreak - 1 up to firstBreak + 2,
    // across the break.
    const auto commit = [](const QString& text, int from = 0, int length = 0) {
        return Input{{}, {}, text, from, length};
    };
    // A Selection attribute with no preedit or commit. In these one-paragraph texts,
    // select(firstBreak - 3, 6) spans three places on each side of the break.
    const auto select = [](int start, int length) {
        return Input{{}, {{QInputMethodEvent::Selection, start, length, QVariant()}}};
    };
    // Sends Ctrl+Z, so the undo tested is the editor's own and not something an event carries.
    const Input undo{{}, {}, {}, 0, 0, true};
    const struct {
        const char* name;
        QString text;
        int caret;
        std::vector<Input> inputs;
    } cases[] = {
        {"a commit that replaces across a break", three, firstBreak + 1, {commit("Z", -2, 3)}},
        {"a preedit, then its commit",
         "x\n" + three,
         firstBreak + 2,
         {Input{QStringLiteral("ab")}, commit("ab")}},
        {"a selection over a break, then a commit",
         three,
         firstBreak,
         {select(firstBreak - 3, 6), commit("Q")}},
        {"a preedit over a selection, its commit, and both undone",
         QStringLiteral("Whisk two eggs with sugar."),
         9,
         {select(6, 3), Input{QStringLiteral("ab")}, commit("ab"), undo, undo}},
    };
    // After each input, every one of these queries must get the same answer from both editors.
    const Qt::InputMethodQuery queries[] = {Qt::ImSurroundingText,  Qt::ImCursorPosition,
                                            Qt::ImAnchorPosition,   Qt::ImCurrentSelection,
                                            Qt::ImAbsolutePosition, Qt::ImTextBeforeCursor,
                                            Qt::ImTextAfterCursor};
    const auto send = [](QWidget& editor, const Input& input) {
        if (input.undo) {
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
            return;
        }
        // The preedit and attributes go into the constructor and the commit is set afterwards. An
        // input with an empty commit and length 0 changes no text.
        QInputMethodEvent event(input.preedit, input.attributes);
        event.setCommitString(input.commit, input.from, input.length);
        QCoreApplication::sendEvent(&editor, &event);
    };
    // The answer is whatever the widget stored in the query event while handling it.
    const auto ask = [](QObject& editor, Qt::InputMethodQuery query) {
        QInputMethodQueryEvent asked(query);
        QCoreApplication::sendEvent(&editor, &asked);
        return asked.value(query);
    };
    MessageField field{QString()};
    TranscriptArea area;
    Editors all[] = {editorsFor(field), editorsFor(area)};
    for (Editors& editors : all) {
        SCOPED_TRACE(editors.area.metaObject()->className());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            editors.start(c.text, c.caret);
            for (const Input& input : c.inputs) {
                send(editors.area, input);
                send(editors.plain, input);
                expectSameState(editors);
                for (const Qt::InputMethodQuery query : queries) {
                    EXPECT_TRUE(ask(editors.area, query) == ask(editors.plain, query)) << query;
                }
            }
        }
    }
}

// What a screen reader reads of each area is its text, with the caret and the selection in it,
// as from a plain editor given the same text: never the segments or the breaks in long words.
TEST(SegmentedEditor, AssistiveTechnologyReadsTheText)
{
    // A short paragraph with a no-break space, long prose, a 1500-letter word, a line separator
    // and right-to-left text, so that reading meets breaks in prose, in a word and in text of the
    // other direction.
    const QString text = QStringLiteral("Salt\u00a0and pepper\n") + prose(3 * kLength) + u' ' +
                         QString(1500, u'x') + QStringLiteral(" \u2028") + hebrew(3 * kLength);
    const int length = int(text.size());
    MessageField field{QString()};
    TranscriptArea area;
    Editors all[] = {editorsFor(field), editorsFor(area)};
    for (Editors& editors : all) {
        SCOPED_TRACE(editors.area.metaObject()->className());
        editors.start(text, 0);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&editors.area);
        QAccessibleInterface* plainRead = QAccessible::queryAccessibleInterface(&editors.plain);
        ASSERT_TRUE(read && read->textInterface() && read->editableTextInterface());
        QAccessibleTextInterface& reader = *read->textInterface();
        QAccessibleTextInterface& plainReader = *plainRead->textInterface();
        EXPECT_EQ(read->text(QAccessible::Value), plainRead->text(QAccessible::Value));
        EXPECT_EQ(reader.characterCount(), length);
        EXPECT_TRUE(reader.text(0, length) == plainReader.text(0, length));
        // The caret and a selection set through the reader land where they do in a plain
        // editor, and read back the same: at the start, in the long word, around a break.
        const int word = int(text.indexOf(u'x')) + 700;
        // {3 * kLength, 3 * kLength - 9} has from after to, so it sets a backward selection.
        for (const auto& [from, to] : {std::pair{0, 0},
                                       {word, word},
                                       {word - 5, word + 5},
                                       {3 * int(kLength), 3 * int(kLength) - 9},
                                       {length - 4, length}}) {
            SCOPED_TRACE(testing::Message() << from << " to " << to);
            // The first argument is the selection's index; index 0 is the editor's only selection.
            reader.setSelection(0, from, to);
            plainReader.setSelection(0, from, to);
            expectSameState(editors);
            EXPECT_EQ(reader.cursorPosition(), plainReader.cursorPosition());
            int start = 0;
            int end = 0;
            int plainStart = 0;
            int plainEnd = 0;
            reader.selection(0, &start, &end);
            plainReader.selection(0, &plainStart, &plainEnd);
            EXPECT_EQ(std::pair(start, end), std::pair(plainStart, plainEnd));
            for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                        QAccessible::ParagraphBoundary}) {
                // Each reader must give the same text and the same bounds for a character, a word
                // and a paragraph at from.
                EXPECT_TRUE(reader.textAtOffset(from, boundary, &start, &end) ==
                            plainReader.textAtOffset(from, boundary, &plainStart, &plainEnd));
                EXPECT_EQ(std::pair(start, end), std::pair(plainStart, plainEnd)) << boundary;
            }
        }
        read->editableTextInterface()->replaceText(2, 6, QStringLiteral("Pepper"));
        plainRead->editableTextInterface()->replaceText(2, 6, QStringLiteral("Pepper"));
        EXPECT_TRUE(editors.text() == editors.plainText());
    }
}

// A copy of any part of the transcript holds its characters, no-break spaces included, and none
// of what the area adds to draw it.
TEST(SegmentedEditor, TranscriptCopiesExactlyTheTextsCharacters)
{
    const QString content = QStringLiteral("Salt\u00a0and\u00a0pepper, ") + QString(1500, u'x') +
                            u' ' + prose(3 * kLength);
    TranscriptArea area;
    transcript::draw(area, {QJsonObject{{"role", "assistant"}, {"content", content}}});
    const QString text = transcript::plainText(area.text());
    const QTextDocument& view = *area.document();
    // The view's last position before its final separator, so "all of it" selects every character.
    const int viewEnd = view.characterCount() - 1;
    const struct {
        const char* name;
        int from;
        int to;
    } selections[] = {
        {"all of it", 0, viewEnd},
        {"across the long word", 15, 1000},
        {"across a break between segments", view.findBlockByNumber(3).position() - 5,
         view.findBlockByNumber(3).position() + 5},
        {"backwards", viewEnd, 12},
    };
    for (const auto& s : selections) {
        SCOPED_TRACE(s.name);
        QTextCursor cursor(area.document());
        cursor.setPosition(s.from);
        cursor.setPosition(s.to, QTextCursor::KeepAnchor);
        area.setTextCursor(cursor);
        area.copy();
        // min and max make a backward selection map to the same range of the text as a forward
        // one.
        const int from = int(shownText(view, std::min(s.from, s.to)).size());
        const int to = int(shownText(view, std::max(s.from, s.to)).size());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text.mid(from, to - from));
    }
}

// The context menu's Undo and Redo and the window's Edit menu use the text's history, which is
// the one the keys use.
TEST(SegmentedEditor, MenusUndoAndRedoTheTextsEdits)
{
    QMainWindow window;
    auto* field = new MessageField(QString());
    window.setCentralWidget(field);
    auto* edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Undo"))->setObjectName(QStringLiteral("EditUndo"));
    platform::connectEditMenu(window.menuBar());
    field->setFocus();
    field->setPlainText(QStringLiteral("Whisk"));
    // End moves the caret past "Whisk", so the typed " well" is added after it.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral(" well"));
    const auto entry = [&](const char* name) {
        // The menu is deleted when the lambda returns. useOwnHistory must run before an entry is
        // triggered, so the entry acts on the field's history.
        auto menu = std::unique_ptr<QMenu>(field->createStandardContextMenu());
        platform::useOwnHistory(*menu, *field);
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QLatin1String(name)) {
                EXPECT_TRUE(action->isEnabled()) << name;
                action->trigger();
                return;
            }
        }
        // Reached only when no action has the given object name; an entry found but disabled fails
        // the EXPECT above it instead.
        ADD_FAILURE() << "no entry " << name;
    };
    entry("edit-undo");
    EXPECT_EQ(field->message(), QStringLiteral("Whisk"));
    entry("edit-redo");
    EXPECT_EQ(field->message(), QStringLiteral("Whisk well"));
    // The window's Edit menu must undo the same edit the context menu redid.
    window.findChild<QAction*>(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(field->message(), QStringLiteral("Whisk"));
}

// Called by name, as a connection or a script would, Undo, Redo, Clear and setPlainText reach
// the text and its history, not the area's document.
template <class Area> void expectSlotsByNameToActOnTheText(Area& area)
{
    area.setPlainText(QStringLiteral("Whisk"));
    area.moveCursor(QTextCursor::End);
    QTest::keyClicks(&area, QStringLiteral(" well"));
    const auto text = [&area] { return area.toPlainText(); };
    QMetaObject::invokeMethod(&area, "undo");
    EXPECT_EQ(text(), QStringLiteral("Whisk"));
    QPushButton redo;
    // The string-based macros make the connection find redo() by its name in the meta-object, as a
    // script would.
    QObject::connect(&redo, SIGNAL(clicked()), &area, SLOT(redo()));
    redo.click();
    EXPECT_EQ(text(), QStringLiteral("Whisk well"));
    // Setting a new text by name leaves nothing to undo, as the next check requires.
    QMetaObject::invokeMethod(&area, "setPlainText", Q_ARG(QString, QStringLiteral("Fold")));
    EXPECT_EQ(text(), QStringLiteral("Fold"));
    EXPECT_FALSE(area.isUndoAvailable());
    // Clearing by name must empty the text and also leave no history.
    QMetaObject::invokeMethod(&area, "clear");
    EXPECT_EQ(text(), QString());
    EXPECT_FALSE(area.isUndoAvailable());
}

TEST(SegmentedEditor, SlotsCalledByNameActOnTheText)
{
    MessageField field{QString()};
    expectSlotsByNameToActOnTheText(field);
    TranscriptArea transcript;
    expectSlotsByNameToActOnTheText(transcript);
}
