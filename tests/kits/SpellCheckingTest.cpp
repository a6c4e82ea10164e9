/*
 * Drives the real windows to check which text controls mark misspellings and how they do it. Every
 * FieldCase builds one control from the recipe editor, the conversation window or another window,
 * fills it with misspelt text, and looks for red pixels in a screenshot. The fixture stores an
 * in-memory API key, opens the database and waits for the shared SpellChecker to load before any
 * test begins. The other tests check the suggestion menu with its single undoable replacement, and
 * that marks appear only once the cursor leaves a word.
 */
#include "assistant/GroqAPI.h"
#include "assistant/wndConversation.h"
#include "assistant/wndFontSize.h"
#include "browser/MainWindow.h"
#include "editor/InputWindow.h"
#include "editor/RecipeWindow.h"
#include "kits/SpellChecker.h"
#include "platform/ApiKeyStore.h"
#include "support/AppTest.h"
#include "support/LocalHttpServer.h"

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
    // Pending events are processed first so that highlighting is applied and painted before the
    // grab.
    processEvents();
    const QImage image = control->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A pixel counts when red exceeds both green and blue by more than 80: (200, 40, 40)
            // qualifies, while black, grey or blue text never does.
            if (qRed(pixel) - qGreen(pixel) > 80 && qRed(pixel) - qBlue(pixel) > 80) {
                return true;
            }
        }
    }
    return false;
}

void setText(QWidget* control, const QString& text)
{
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        field->setText(text);
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(control)) {
        area->setPlainText(text);
    } else {
        // Any control that is not a line edit or a plain text edit is taken to be a QTextEdit.
        qobject_cast<QTextEdit*>(control)->setPlainText(text);
    }
}

QString textOf(QWidget* control)
{
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        return field->text();
    }
    if (auto* area = qobject_cast<QPlainTextEdit*>(control)) {
        return area->toPlainText();
    }
    return qobject_cast<QTextEdit*>(control)->toPlainText();
}

class SpellCheckingTest : public AppTest {
public:
    // mode is passed to openEditor as it stands ("Add", "Edit" or "View"), on a new recipe named
    // Soup, and the editor window that opens is returned.
    RecipeWindow* editor(const char* mode)
    {
        MainWindow::instance()->openEditor(QString::fromLatin1(mode),
                                           insertRecipe(QStringLiteral("Soup")));
        return RecipeWindow::openInstance();
    }

    // Opens the conversation window and waits until its model list has been answered.
    wndConversation* conversation()
    {
        // The window is built against the local test server, and the spy waits for exactly one
        // finished reply on its Groq object's network manager, which is the model list.
        wndConversation* window = wndConversation::instance(server.baseUrl());
        QSignalSpy answered(window->Groq->findChild<QNetworkAccessManager*>(),
                            &QNetworkAccessManager::finished);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered.size() == 1; }, 5000));
        return window;
    }

protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // An in-memory store takes the place of the platform's, and holds a key the conversation
        // window can read.
        platform::ApiKeyStore::install(std::make_unique<platform::MemoryApiKeyStore>());
        platform::ApiKeyStore::instance().write(QStringLiteral("gsk_key"));
        openDatabase();
        kits::SpellChecker& checker = kits::SpellChecker::shared();
        // Waiting here means the shared dictionary is already loaded when each test starts typing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return checker.isMisspelt(u"recipie"); }, 10000));
    }

    LocalHttpServer server;
};

// name labels the case in failure output and in the generated test name; control opens the window
// and returns the widget; marked is the expected outcome.
struct FieldCase {
    const char* name;
    std::function<QWidget*(SpellCheckingTest&)> control;
    bool marked;
};

void PrintTo(const FieldCase& field, std::ostream* out)
{
    *out << field.name;
}

class SpellCheckedFields : public SpellCheckingTest,
                           public ::testing::WithParamInterface<FieldCase> {};

// The first seven cases must be marked; number fields, view-mode fields, search, the lookup prompt
// and the font size field must not be.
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
         // The conversation window is opened and its model list answered before the font size
         // window is asked for.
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
    // Marking must never change the control's text.
    EXPECT_EQ(textOf(control), QStringLiteral("recipie tomatoe"));
}

// The lambda turns each case's name into its test name, such as
// Fields/SpellCheckedFields.MarkMisspeltWordsOnlyWhereSpellCheckingIsOn/name.
INSTANTIATE_TEST_SUITE_P(Fields, SpellCheckedFields, ::testing::ValuesIn(kFields),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpellCheckingTest, ASuggestionReplacesTheWordAsOneUndoableEdit)
{
    RecipeWindow* window = editor("Add");
    const QString text = QStringLiteral("Stir the tomatoe well");
    // "Stir the " is 9 characters long, so position 12 falls inside "tomatoe".
    const qsizetype inWord = text.indexOf(u"tomatoe") + 3;
    for (QWidget* control :
         {static_cast<QWidget*>(window->txtName), static_cast<QWidget*>(window->txtInstructions)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        setText(control, text);
        auto* field = qobject_cast<QLineEdit*>(control);
        auto* area = qobject_cast<QPlainTextEdit*>(control);
        // A line edit takes context-menu events on itself, while a plain text edit takes them on
        // its viewport.
        QWidget* target = field ? control : area->viewport();
        QPoint at;
        // A standard menu built separately gives the entries the spell-check menu must keep
        // unchanged after its separator.
        std::unique_ptr<QMenu> usual;
        if (field) {
            field->setCursorPosition(int(inWord));
            at = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            usual.reset(field->createStandardContextMenu());
        } else {
            QTextCursor place(area->document());
            place.setPosition(int(inWord));
            at = area->cursorRect(place).center();
            usual.reset(area->createStandardContextMenu());
        }
        // The position is local to the target widget, and its global form is mapped from that
        // widget.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &request);
        QMenu* menu = nullptr;
        // The menu shown is taken to be a visible QMenu among the control's children.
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
        // The separator is the first action with empty text, and it must follow between one and
        // five suggestions.
        const qsizetype separator = shown.indexOf(QString());
        ASSERT_GE(separator, 1);
        EXPECT_LE(separator, 5);
        EXPECT_EQ(shown.mid(separator + 1), expected);
        ASSERT_TRUE(shown.first(separator).contains(QStringLiteral("tomato")));

        // The index in shown is also the index in the menu's actions, since both lists come from
        // the same order.
        menu->actions().at(shown.indexOf(QStringLiteral("tomato")))->trigger();
        menu->close();
        EXPECT_EQ(textOf(control), QStringLiteral("Stir the tomato well"));
        // One undo must bring back the original text, so the replacement is a single edit.
        field ? field->undo() : area->undo();
        EXPECT_EQ(textOf(control), text);
    }
}

TEST_F(SpellCheckingTest, TheWordBeingTypedIsMarkedOnceTheCursorLeavesIt)
{
    RecipeWindow* window = editor("Add");
    // Key clicks and focus need the window to be active.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (QWidget* control : {static_cast<QWidget*>(window->txtIngName),
                             static_cast<QWidget*>(window->txtDescription)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
        QTest::keyClicks(control, QStringLiteral("tomatoe"));
        // No mark is shown while the cursor is still at the end of the word; Home moves it away
        // and the mark must then appear.
        EXPECT_FALSE(showsMarks(control));
        QTest::keyClick(control, Qt::Key_Home);
        EXPECT_TRUE(showsMarks(control));
    }
}
