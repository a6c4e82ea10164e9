/*
 * Checks MessageField and TranscriptArea, which show long paragraphs as segment blocks, against a
 * plain QTextEdit. The same keys go to both, and after each key the text, the text shown in the
 * segmented document and the caret must match. shownText and viewPosition convert between places
 * in the text and places in the segmented document, where breaks between segments and zero-width
 * spaces are no characters of the text. Further tests cover pasting, setPlainText, drawing a
 * reply, copying from the transcript, and undo and redo from the context menu and the window's
 * Edit menu.
 */
#include "assistant/MessageField.h"
#include "assistant/ParagraphSegments.h"
#include "assistant/Transcript.h"
#include "assistant/TranscriptArea.h"
#include "platform/widgets/EditMenuCommands.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using segments::kLength;

namespace {
// Prose of that many characters in one paragraph.
QString prose(qsizetype length)
{
    QString text;
    while (text.size() < length) {
        text += QStringLiteral("Brown the onions slowly in butter. ");
    }
    return text.left(length);
}

// A letter with more combining marks than a segment holds: one character to the reader.
QString longLetter()
{
    // One base letter followed by kLength + 100 combining acute accents.
    return u'a' + QString(kLength + 100, QChar(0x0301));
}

// A family emoji joined on and on with zero-width joiners: one character as well.
QString longEmojiChain()
{
    // The emoji lies outside the Basic Multilingual Plane, so it takes two QChar; each joiner and
    // further emoji adds three, until the chain has at least kLength + 100 QChar.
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
        // The repeated piece holds words separated by spaces, so the text can be cut at word ends.
        text += QString::fromUtf8("\u05de\u05e8\u05e7 \u05e2\u05d5\u05e3 \u05d7\u05dd. ");
    }
    return text.left(length);
}

// No segment is empty or much longer than a segment, unless one character is, and no paragraph
// longer than twice a segment is left whole.
void expectTidySegments(const QTextDocument& view)
{
    for (QTextBlock block = view.begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.blockNumber());
        const int length = block.length() - 1;
        const bool segment =
            segments::continuesParagraph(block) || segments::continuesParagraph(block.next());
        // Only a block that holds a combining mark or a zero-width joiner may exceed twice
        // kLength: the unbroken character that can't be cut.
        if (length > 2 * kLength) {
            EXPECT_TRUE(block.text().contains(QChar(0x0301)) || block.text().contains(u'\u200D'));
        }
        EXPECT_FALSE(segment && length == 0);
    }
}

// The place in the area's document of a place in the text, for texts without long words.
int viewPosition(const QTextDocument& view, int textPosition)
{
    // `text` counts characters of the text before the current block: a block followed by a
    // continuation adds only its characters, any other adds one more for its line end.
    int text = 0;
    for (QTextBlock block = view.begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        const bool joined = segments::continuesParagraph(block.next());
        // Using <= maps the place at a break to the end of the earlier segment. With blocks "ab"
        // (continued) and "cd", text place 2 maps to 2, the end of "ab", and place 3 maps to 3 + 1
        // = 4.
        if (textPosition <= text + length) {
            return block.position() + textPosition - text;
        }
        text += length + (joined ? 0 : 1);
    }
    // A place past the text maps to the end of the document.
    return view.characterCount() - 1;
}

// What the area's document shows of [0, to): segments joined, the breaks in long words left out.
QString shownText(const QTextDocument& view, int to = std::numeric_limits<int>::max())
{
    // The loop stops at the first block that starts after `to`; left cuts the block that holds
    // `to`, and the default maximum keeps every block whole.
    QString text;
    for (QTextBlock block = view.begin(); block.isValid() && block.position() <= to;
         block = block.next()) {
        // A line end is added before each block that starts a paragraph, even one starting exactly
        // at `to`, so a caret at the start of a paragraph counts the line end before it.
        if (block != view.begin() && !segments::continuesParagraph(block)) {
            text += u'\n';
        }
        text += block.text().left(to - block.position());
    }
    // Zero-width spaces are removed after the cut at `to`, so the size of the result is a place in
    // the text.
    return text.remove(QChar(0x200B)).replace(QChar::LineSeparator, u'\n');
}

// A segmented area and a plain editor, given the same text and caret.
struct Editors {
    QAbstractScrollArea& area;
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
    std::function<QTextDocument*()> view;
    std::function<void(const QTextCursor&)> setCursor;
    std::function<QTextCursor()> caret;
    // plainEditor must stay declared before `plain`, which is bound to it during construction.
    std::unique_ptr<QTextEdit> plainEditor = std::make_unique<QTextEdit>();
    QTextEdit& plain = *plainEditor;

    void start(const QString& content, int at)
    {
        // Both editors get the same content; only the segmented caret goes through viewPosition,
        // since the plain editor's places are places in the text.
        setText(content);
        plain.setPlainText(content);
        QTextCursor cursor(view());
        cursor.setPosition(viewPosition(*view(), at));
        setCursor(cursor);
        QTextCursor plainCursor(plain.document());
        plainCursor.setPosition(at);
        plain.setTextCursor(plainCursor);
    }
    // The plain editor is read through transcript::plainText, the same conversion the transcript
    // side uses, so line separators compare as line ends.
    QString plainText() const { return transcript::plainText(*plain.document()); }
};

// One key for both editors.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
    // The characters the key types, empty for a key that types none.
    QString text = {};
};

const Key kEnter{Qt::Key_Return};
const Key kBackspace{Qt::Key_Backspace};
const Key kDelete{Qt::Key_Delete};
const Key kLeft{Qt::Key_Left};
const Key kRight{Qt::Key_Right};
const Key kShiftLeft{Qt::Key_Left, Qt::ShiftModifier};
const Key kShiftRight{Qt::Key_Right, Qt::ShiftModifier};
const Key kWordLeft{Qt::Key_Left, Qt::ControlModifier};
const Key kWordRight{Qt::Key_Right, Qt::ControlModifier};
const Key kDeleteWordBefore{Qt::Key_Backspace, Qt::ControlModifier};
const Key kDeleteWordAfter{Qt::Key_Delete, Qt::ControlModifier};
const Key kUndo{Qt::Key_Z, Qt::ControlModifier};
const Key kRedo{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier};

std::vector<Key> typed(const QString& text)
{
    std::vector<Key> keys;
    for (QChar c : text) {
        // The key code is the upper-case letter, which matches Qt's key codes for Latin letters,
        // and the text keeps the typed case.
        keys.push_back({Qt::Key(c.toUpper().unicode()), {}, QString(c)});
    }
    return keys;
}

// The left list is taken by value, and the right one is appended to it and returned.
std::vector<Key> operator+(std::vector<Key> keys, const std::vector<Key>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

std::vector<Key> times(int n, const Key& key)
{
    return std::vector<Key>(std::size_t(n), key);
}

struct Case {
    const char* name;
    QString text;
    // Where the caret starts in the text.
    int caret;
    std::vector<Key> keys;
};

// Every key must leave the same text in both editors; a typed letter shows where the caret is.
void expectSameAsPlainEditor(Editors& editors, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editors.start(c.text, c.caret);
        ASSERT_EQ(editors.text(), editors.plainText());
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const Key& key = c.keys[i];
            // Each key goes to the segmented widget and then to the plain editor, and
            // processEvents lets queued events run before the texts are compared.
            QTest::sendKeyEvent(QTest::Click, &editors.area, key.key, key.text, key.modifiers);
            QTest::sendKeyEvent(QTest::Click, &editors.plain, key.key, key.text, key.modifiers);
            QCoreApplication::processEvents();
            ASSERT_EQ(editors.text(), editors.plainText()) << "after key " << i;
            // The window shows that text, with the caret where the plain editor has it.
            const QTextDocument& view = *editors.view();
            ASSERT_EQ(shownText(view), editors.text()) << "after key " << i;
            // The caret check measures the shown text before the segmented caret and compares its
            // length with the plain caret's position.
            ASSERT_EQ(shownText(view, editors.caret().position()).size(),
                      editors.plain.textCursor().position())
                << "after key " << i;
        }
        // The segment rules are checked only after the last key of a case.
        expectTidySegments(*editors.view());
    }
}

// Keys at and across the breaks between segments, in texts cut at 8,000 and 16,000 characters.
std::vector<Case> keyCases()
{
    const QString three = prose(3 * kLength);
    // The first cut falls at a word end, so its place is read from a field holding the same prose;
    // the cases use it as a text place.
    const int firstBreak = [&] {
        MessageField field(three);
        return field.document()->firstBlock().length() - 1;
    }();
    const QString mixed = prose(kLength) + hebrew(2 * kLength);
    const QString letter = prose(kLength) + longLetter() + prose(kLength);
    const QString chain = prose(kLength) + longEmojiChain() + prose(kLength);
    // Undoing, redoing and undoing again after every case checks the history in both directions,
    // one key at a time.
    const std::vector<Key> undoAll = times(3, kUndo) + times(3, kRedo) + times(3, kUndo);
    // The first case starts at 2 * kLength - 5 characters, which stay whole; ten typed letters
    // make 2 * kLength + 5, past the bound. The second places the caret at 9001, the start of the
    // second paragraph after 9,000 characters and a line end, so Backspace joins them into 18,000
    // characters.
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
    };
}
} // namespace

// A paste reads back as it was, drawn in segments that end where a line may wrap; a character
// longer than a segment is kept whole, whether pasted, set as text or drawn in a reply.
TEST(SegmentedEditor, PastedTextReadsBackAsItWasAndLongParagraphsAreCut)
{
    // A case with blocks 0 leaves the block count and the word-end check unchecked, since cuts
    // around the long character depend on the text around it.
    const QString longProse = prose(3 * kLength + 100);
    const QString longWord(3 * kLength + 100, u'x');
    const QString letter = prose(kLength) + longLetter() + prose(kLength);
    const QString chain = prose(kLength) + longEmojiChain() + prose(kLength);
    const struct {
        const char* name;
        QString pasted;
        QString text;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageField field{QString()};
        // The text reaches the field through the clipboard, as a user's paste would.
        QGuiApplication::clipboard()->setText(c.pasted);
        field.paste();
        EXPECT_EQ(field.message(), c.text);
        expectTidySegments(*field.document());
        if (c.blocks > 0) {
            EXPECT_EQ(field.document()->blockCount(), c.blocks);
            for (QTextBlock block = field.document()->begin(); block.isValid();
                 block = block.next()) {
                if (segments::continuesParagraph(block.next()) && block.text().contains(u' ')) {
                    EXPECT_TRUE(block.text().endsWith(u' ')) << block.blockNumber();
                }
            }
        }
        // A single Ctrl+Z must remove the whole paste, cuts included.
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(field.message().isEmpty());
        // setPlainText must read back the same as the paste.
        field.setPlainText(c.pasted);
        EXPECT_EQ(field.message(), c.text);
        TranscriptArea area;
        // A drawn assistant reply reads back as its header, the text and three line ends.
        transcript::draw(area, {QJsonObject{{"role", "assistant"}, {"content", c.pasted}}});
        EXPECT_EQ(transcript::plainText(area.text()), "ASSISTANT:\n" + c.text + "\n\n\n");
        // What the transcript document shows, with segments joined, must match its plain text once
        // zero-width spaces are dropped.
        EXPECT_EQ(shownText(*area.document()),
                  transcript::plainText(area.text()).remove(QChar(0x200B)));
    }
}

TEST(SegmentedEditor, MessageFieldKeysActAsInAPlainEditor)
{
    MessageField field{QString()};
    // The widget comes first, then the five accessors in member order; plainEditor keeps its
    // default.
    Editors editors{field,
                    [&] { return field.message(); },
                    [&](const QString& text) { field.setPlainText(text); },
                    [&] { return field.document(); },
                    [&](const QTextCursor& cursor) { field.setTextCursor(cursor); },
                    [&] { return field.textCursor(); }};
    expectSameAsPlainEditor(editors, keyCases());
}

TEST(SegmentedEditor, TranscriptKeysActAsInAPlainEditor)
{
    TranscriptArea area;
    Editors editors{area,
                    [&] { return transcript::plainText(area.text()); },
                    [&](const QString& text) { area.setPlainText(text); },
                    [&] { return area.document(); },
                    [&](const QTextCursor& cursor) { area.setTextCursor(cursor); },
                    [&] { return area.textCursor(); }};
    expectSameAsPlainEditor(editors, keyCases());
}

// A copy of any part of the transcript holds its characters, no-break spaces included, and none
// of what the area adds to draw it.
TEST(SegmentedEditor, TranscriptCopiesExactlyTheTextsCharacters)
{
    // The content holds no-break spaces, a 1,500-character word and three segments' worth of
    // prose.
    const QString content = QStringLiteral("Salt\u00a0and\u00a0pepper, ") + QString(1500, u'x') +
                            u' ' + prose(3 * kLength);
    TranscriptArea area;
    transcript::draw(area, {QJsonObject{{"role", "assistant"}, {"content", content}}});
    const QString text = transcript::plainText(area.text());
    const QTextDocument& view = *area.document();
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
        // Selection ends are places in the document; the sizes of the shown text before them turn
        // them into places in the plain text, and min and max put a backwards selection in order.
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
    // The window owns the field once it is the central widget.
    auto* field = new MessageField(QString());
    window.setCentralWidget(field);
    auto* edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    // The window's Undo entry is found by this object name later in the test.
    edit->addAction(QStringLiteral("&Undo"))->setObjectName(QStringLiteral("EditUndo"));
    platform::connectEditMenu(window.menuBar());
    field->setFocus();
    field->setPlainText(QStringLiteral("Whisk"));
    QTest::keyClick(field, Qt::Key_End);
    // The text is set before the typing, so one undo has to remove only the typed " well".
    QTest::keyClicks(field, QStringLiteral(" well"));
    const auto entry = [&](const char* name) {
        // createStandardContextMenu returns a menu the caller owns, so unique_ptr deletes it when
        // the lambda returns.
        auto menu = std::unique_ptr<QMenu>(field->createStandardContextMenu());
        platform::useOwnHistory(*menu, *field);
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QLatin1String(name)) {
                EXPECT_TRUE(action->isEnabled()) << name;
                action->trigger();
                return;
            }
        }
        // This is reached only when no entry has the name, since a match returns from the lambda.
        ADD_FAILURE() << "no entry " << name;
    };
    entry("edit-undo");
    EXPECT_EQ(field->message(), QStringLiteral("Whisk"));
    entry("edit-redo");
    EXPECT_EQ(field->message(), QStringLiteral("Whisk well"));
    window.findChild<QAction*>(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(field->message(), QStringLiteral("Whisk"));
}
