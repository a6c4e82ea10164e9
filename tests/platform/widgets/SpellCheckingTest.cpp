/*
 * Checks spell checking as the user sees it, by grabbing a control's pixels and looking for
 * clearly red ones. A parameterized suite puts two misspelt words into each listed control and
 * expects a wave only where its case says so. Other tests cover context-menu suggestions and their
 * undo, holding back the mark on a word being typed, the wave's size and continuity, marking a
 * word brought back by undo, and that a scrolled line edit's waves stay under its misspelt words.
 * The fixture first waits for the shared checker to report "recipie" as misspelt, so every test
 * runs with its dictionary ready.
 */
#include "TextControlsTest.h"
#include "assistant/wndFontSize.h"
#include "browser/MainWindow.h"
#include "editor/InputWindow.h"
#include "kits/SpellChecker.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

namespace {
// Whether the control shows a red wavy mark anywhere: the user's view of spell checking.
bool showsMarks(QWidget* control)
{
    // Pending paints and queued checks run before the grab, or marks could be missed.
    processEvents();
    const QImage image = control->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Red must exceed both green and blue by over 80, which black text, gray frames and
            // white fills never do.
            if (qRed(pixel) - qGreen(pixel) > 80 && qRed(pixel) - qBlue(pixel) > 80) {
                return true;
            }
        }
    }
    return false;
}

class SpellCheckingTest : public TextControlsTest {
protected:
    void SetUp() override
    {
        TextControlsTest::SetUp();
        kits::SpellChecker& checker = kits::SpellChecker::shared();
        // Waits up to ten seconds; if the checker never answers, the fatal assertion stops the
        // test before its body.
        ASSERT_TRUE(QTest::qWaitFor([&] { return checker.isMisspelt(u"recipie"); }, 10000));
    }
};

struct FieldCase {
    const char* name;
    std::function<QWidget*(SpellCheckingTest&)> control;
    // Whether spell checking is expected on for the control, shown by a red wave.
    bool marked;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const FieldCase& field, std::ostream* out)
{
    *out << field.name;
}

class SpellCheckedFields : public SpellCheckingTest,
                           public ::testing::WithParamInterface<FieldCase> {};

// The first seven cases expect marks and the other eight expect none.
const FieldCase kFields[] = {
    {"name", [](SpellCheckingTest& t) { return t.editor("Add")->txtName; }, true},
    {"ingredient_name", [](SpellCheckingTest& t) { return t.editor("Add")->txtIngName; }, true},
    {"unit", [](SpellCheckingTest& t) { return t.editor("Add")->txtIngUnit; }, true},
    {"description", [](SpellCheckingTest& t) { return t.editor("Edit")->txtDescription; }, true},
    {"instructions", [](SpellCheckingTest& t) { return t.editor("Edit")->txtInstructions; }, true},
    {"message", [](SpellCheckingTest& t) { return t.conversation()->UserMessageTextField; }, true},
    {"transcript", [](SpellCheckingTest& t) { return t.conversation()->ResponsesTextArea; }, true},
    {"servings", [](SpellCheckingTest& t) { return t.editor("Add")->txtServings; }, false},
    {"preparation_time", [](SpellCheckingTest& t) { return t.editor("Add")->txtServings1; }, false},
    {"quantity", [](SpellCheckingTest& t) { return t.editor("Add")->txtIngQuantity; }, false},
    {"view_name", [](SpellCheckingTest& t) { return t.editor("View")->txtName; }, false},
    {"view_instructions", [](SpellCheckingTest& t) { return t.editor("View")->txtInstructions; },
     false},
    {"search", [](SpellCheckingTest&) { return MainWindow::instance()->txtSearch; }, false},
    {"lookup_prompt", [](SpellCheckingTest&) { return (new InputWindow)->txtInput; }, false},
    {"font_size",
     [](SpellCheckingTest& t) {
         t.conversation();
         return wndFontSize::instance()->txtFontSize;
     },
     false},
};
} // namespace

TEST_P(SpellCheckedFields, MarkMisspeltWordsOnlyWhereSpellCheckingIsOn)
{
    QWidget* control = GetParam().control(*this);
    setText(control, QStringLiteral("recipie tomatoe"));
    EXPECT_EQ(showsMarks(control), GetParam().marked);
    // Marking must leave the text as it was set.
    EXPECT_EQ(textOf(control), QStringLiteral("recipie tomatoe"));
}

INSTANTIATE_TEST_SUITE_P(Fields, SpellCheckedFields, ::testing::ValuesIn(kFields),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpellCheckingTest, ASuggestionReplacesTheWordAsOneUndoableEdit)
{
    RecipeWindow* window = editor("Add");
    const QString text = QStringLiteral("Stir the tomatoe well");
    // "tomatoe" starts at 9 in the text, so 12 lies inside the word.
    const qsizetype inWord = text.indexOf(u"tomatoe") + 3;
    for (QWidget* control :
         {static_cast<QWidget*>(window->txtName), static_cast<QWidget*>(window->txtInstructions)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        setText(control, text);
        auto* field = qobject_cast<QLineEdit*>(control);
        auto* area = qobject_cast<QPlainTextEdit*>(control);
        // A QPlainTextEdit gets mouse context-menu events on its viewport, a QLineEdit on itself.
        QWidget* target = field ? control : area->viewport();
        QPoint at;
        std::unique_ptr<QMenu> usual;
        if (field) {
            field->setCursorPosition(int(inWord));
            at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            // The control's standard menu, built on its own, lists the entries the spelling menu
            // must keep after its separator.
            usual.reset(field->createStandardContextMenu());
        } else {
            QTextCursor place(area->document());
            place.setPosition(int(inWord));
            at = area->cursorRect(place).center();
            usual.reset(area->createStandardContextMenu());
        }
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &request);
        QMenu* menu = nullptr;
        // The shown menu is taken as the last visible QMenu child of the control.
        for (QMenu* child : control->findChildren<QMenu*>()) {
            menu = child->isVisible() ? child : menu;
        }
        ASSERT_TRUE(menu);

        // Suggestions, a separator, then the control's usual entries unchanged.
        QStringList shown;
        for (const QAction* action : menu->actions()) {
            shown << action->text();
        }
        QStringList expected;
        for (const QAction* action : usual->actions()) {
            expected << action->text();
        }
        // The separator is the first action with empty text; it needs one to five suggestions
        // before it.
        const qsizetype separator = shown.indexOf(QString());
        ASSERT_GE(separator, 1);
        EXPECT_LE(separator, 5);
        EXPECT_EQ(shown.mid(separator + 1), expected);
        ASSERT_TRUE(shown.first(separator).contains(QStringLiteral("tomato")));

        // shown was built from menu->actions() in order, so its index picks the matching action.
        menu->actions().at(shown.indexOf(QStringLiteral("tomato")))->trigger();
        menu->close();
        EXPECT_EQ(textOf(control), QStringLiteral("Stir the tomato well"));
        // One undo must restore the whole text, so the replacement has to be a single edit.
        field ? field->undo() : area->undo();
        EXPECT_EQ(textOf(control), text);
    }
}

TEST_F(SpellCheckingTest, TheWordBeingTypedIsMarkedOnceTheCursorLeavesIt)
{
    RecipeWindow* window = editor("Add");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (QWidget* control : {static_cast<QWidget*>(window->txtIngName),
                             static_cast<QWidget*>(window->txtDescription)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
        // With the cursor still at the end of the typed word it stays unmarked; Home moves the
        // cursor away and the mark must then appear.
        QTest::keyClicks(control, QStringLiteral("tomatoe"));
        EXPECT_FALSE(showsMarks(control));
        QTest::keyClick(control, Qt::Key_Home);
        EXPECT_TRUE(showsMarks(control));
    }
}

namespace {
// The pixels of a mark: clearly red over any of the controls' fills.
struct MarkShape {
    // Bounding rectangle of all red pixels.
    QRect box;
    // How many columns hold at least one red pixel.
    int markedColumns = 0;
};

MarkShape markShape(QWidget* control)
{
    processEvents();
    const QImage image = control->grab().toImage();
    MarkShape shape;
    for (int x = 0; x < image.width(); ++x) {
        bool marked = false;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            // A pixel counts as red when red exceeds the larger of green and blue by over 60.
            if (qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 60) {
                shape.box |= QRect(x, y, 1, 1);
                marked = true;
            }
        }
        shape.markedColumns += marked;
    }
    return shape;
}
} // namespace

TEST_F(SpellCheckingTest, FieldsAndAreasDrawTheSameUnbrokenRedWave)
{
    const struct {
        const char* name;
        std::function<QWidget*(SpellCheckingTest&)> control;
    } cases[] = {
        {"field", [](SpellCheckingTest& t) { return t.editor("Add")->txtName; }},
        {"description", [](SpellCheckingTest& t) { return t.editor("Add")->txtDescription; }},
        {"instructions", [](SpellCheckingTest& t) { return t.editor("Add")->txtInstructions; }},
        {"message", [](SpellCheckingTest& t) { return t.conversation()->UserMessageTextField; }},
        {"transcript", [](SpellCheckingTest& t) { return t.conversation()->ResponsesTextArea; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* control = c.control(*this);
        setText(control, QStringLiteral("recipie"));
        const MarkShape mark = markShape(control);
        // As wide as the word, two pixels of wave (three rows, smoothed), no gaps.
        EXPECT_GE(mark.box.width(), 30);
        EXPECT_GE(mark.box.height(), 3);
        EXPECT_LE(mark.box.height(), 4);
        EXPECT_GE(mark.markedColumns, mark.box.width() - 1);
    }
}

TEST_F(SpellCheckingTest, AWordRestoredByUndoIsMarkedAtOnce)
{
    RecipeWindow* window = editor("Add");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QPlainTextEdit* area = window->txtDescription;
    area->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->hasFocus(); }));
    QTest::keyClicks(area, QStringLiteral("Stir teh soup"));
    ASSERT_TRUE(showsMarks(area));

    QTextCursor word(area->document());
    // Positions 5 to 8 select "teh" in "Stir teh soup", which becomes "the" as one edit.
    word.setPosition(5);
    word.setPosition(8, QTextCursor::KeepAnchor);
    word.insertText(QStringLiteral("the"));
    area->setTextCursor(word);
    ASSERT_FALSE(showsMarks(area));

    // Undo brings back "teh" with the cursor at its end, position 8, yet the word must be marked
    // at once, unlike a word being typed.
    QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
    processEvents();
    EXPECT_EQ(textOf(area), QStringLiteral("Stir teh soup"));
    EXPECT_EQ(area->textCursor().position(), 8);
    EXPECT_TRUE(showsMarks(area));
}

namespace {
// A text and where its misspelt words are.
struct MarkedText {
    QString text;
    // Start and end positions of each misspelt word in text.
    QList<kits::WordSpan> misspelt;

    void add(const QString& words, const QString& misspeltWord)
    {
        text += words;
        // The span starts at the text's size before the word is added: "Stir the " (9 characters)
        // then "tomatoe" gives {9, 16}.
        misspelt.append({text.size(), text.size() + misspeltWord.size()});
        text += misspeltWord;
    }
};

// The columns at either side of a field that its frame and margin keep free of text.
constexpr int kFieldFrame = 3;

// Whether the field shows a red mark in each column.
QList<bool> redColumns(QLineEdit* field)
{
    // A column is red when any of its pixels passes the same redness test as markShape's.
    const QImage image = field->grab().toImage();
    QList<bool> red(image.width(), false);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb pixel = image.pixel(x, y);
            red[x] = red[x] || qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 60;
        }
    }
    return red;
}
} // namespace

TEST_F(SpellCheckingTest, AFieldsWavesLieUnderItsMisspeltWordsWhereverItIsScrolled)
{
    MarkedText words;
    // Each add appends 23 characters, so 87 adds give 2001 characters and 87 misspelt words.
    while (words.text.size() < 2000) {
        words.add(QStringLiteral(" well. Stir the "), QStringLiteral("tomatoe"));
    }
    MarkedText longRun;
    // A 3000-character misspelt word wider than the field, so some scroll positions may show only
    // part of it.
    longRun.add(QStringLiteral("Stir the "), QString(3000, u'x'));
    longRun.add(QStringLiteral(" well "), QStringLiteral("tomatoe"));

    QLineEdit* field = editor("Add")->txtName;
    for (const MarkedText& marked : {words, longRun}) {
        field->setText(marked.text);
        // Maps column x to the character position at mid-height; a red column needs that position
        // in a span by WordSpan::contains, a blank one only counts against the wave when strictly
        // inside a span.
        const auto underMisspelt = [&](int x, bool inside) {
            const int position = field->cursorPositionAt({x, field->height() / 2});
            return std::any_of(marked.misspelt.cbegin(), marked.misspelt.cend(),
                               [&](const kits::WordSpan& word) {
                                   return inside ? word.start < position && position < word.end
                                                 : word.contains(position);
                               });
        };
        // Cursors at the end, middle and start scroll the field to three different views.
        for (const int cursor : {int(marked.text.size()), int(marked.text.size()) / 2, 0}) {
            SCOPED_TRACE(QStringLiteral("%1 characters, cursor at %2")
                             .arg(marked.text.size())
                             .arg(cursor)
                             .toStdString());
            field->setCursorPosition(cursor);
            processEvents();
            const QList<bool> red = redColumns(field);
            // A wave only under a misspelt word, and one under every misspelt word in view.
            for (int x = kFieldFrame; x < red.size() - kFieldFrame; ++x) {
                if (red[x]) {
                    EXPECT_TRUE(underMisspelt(x, false)) << "column " << x;
                } else {
                    EXPECT_FALSE(underMisspelt(x, true)) << "column " << x;
                }
            }
            // The wave must be clipped inside the field, leaving its outermost columns free of
            // red.
            EXPECT_FALSE(red.first() || red.last());
            // At least one misspelt word shows in every view, so more than 30 columns must be red.
            EXPECT_GT(red.count(true), 30);
        }
    }
}
