#include "assistant/MessageField.h"
#include "assistant/segmented/ParagraphSegments.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <gtest/gtest.h>

// A pasted paragraph long enough to be kept in segments: keys at a break act on the characters
// on either side of it, as if it were not there, and what leaves the field is the text pasted.
TEST(MessageField, KeysAtABreakBetweenSegmentsActOnTheCharactersBesideIt)
{
    QString pasted;
    while (pasted.size() < 3 * segments::kLength) {
        pasted += QStringLiteral("Simmer the stock gently. ");
    }
    MessageField field{QString()};
    const auto typeKey = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&field, key, modifiers);
    };
    // The caret at the end of the first segment (`before`) or at the start of the second.
    const auto caretAtBreak = [&](bool before) {
        QTextCursor cursor = field.textCursor();
        cursor.setPosition(field.document()->findBlockByNumber(1).position() - (before ? 1 : 0));
        field.setTextCursor(cursor);
    };
    const struct {
        const char* name;
        bool before;
        std::function<void()> keys;
        // The message, from the pasted text and the length of the first segment.
        std::function<QString(QString text, qsizetype at)> message;
        // What a copy holds afterwards, when the keys selected something.
        std::function<QString(const QString& text, qsizetype at)> copied;
    } cases[] = {
        {"Backspace after the break",
         false,
         [&] { typeKey(Qt::Key_Backspace); },
         [](QString text, qsizetype at) { return text.remove(at - 1, 1); },
         {}},
        {"Delete before the break",
         true,
         [&] { typeKey(Qt::Key_Delete); },
         [](QString text, qsizetype at) { return text.remove(at, 1); },
         {}},
        {"Right over the break, then a letter",
         true,
         [&] {
             typeKey(Qt::Key_Right);
             typeKey(Qt::Key_X);
         },
         [](QString text, qsizetype at) { return text.insert(at + 1, u'x'); },
         {}},
        {"Left over the break, then a letter",
         false,
         [&] {
             typeKey(Qt::Key_Left);
             typeKey(Qt::Key_X);
         },
         [](QString text, qsizetype at) { return text.insert(at - 1, u'x'); },
         {}},
        {"Shift+Right over the break", true,
         [&] {
             typeKey(Qt::Key_Right, Qt::ShiftModifier);
             typeKey(Qt::Key_Right, Qt::ShiftModifier);
         },
         [](QString text, qsizetype) { return text; },
         [](const QString& text, qsizetype at) { return text.mid(at, 2); }},
        {"Shift+Left over the break", false,
         [&] {
             typeKey(Qt::Key_Left, Qt::ShiftModifier);
             typeKey(Qt::Key_Left, Qt::ShiftModifier);
         },
         [](QString text, qsizetype) { return text; },
         [](const QString& text, qsizetype at) { return text.mid(at - 2, 2); }},
        {"the whole first segment deleted",
         true,
         [&] {
             QTextCursor cursor = field.textCursor();
             cursor.setPosition(0, QTextCursor::KeepAnchor);
             field.setTextCursor(cursor);
             typeKey(Qt::Key_Delete);
         },
         [](QString text, qsizetype at) { return text.remove(0, at); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field.clear();
        QGuiApplication::clipboard()->setText(pasted);
        field.paste();
        ASSERT_GT(field.document()->blockCount(), 2);
        const qsizetype at = field.document()->findBlockByNumber(0).length() - 1;
        caretAtBreak(c.before);
        c.keys();
        QCoreApplication::processEvents(); // the field tidies its segments after an edit
        EXPECT_EQ(field.message(), c.message(pasted, at));
        if (c.copied) {
            field.copy();
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.copied(pasted, at));
        }
        EXPECT_NE(field.document()->firstBlock().length(), 1);
    }
}
