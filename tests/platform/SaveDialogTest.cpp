/*
 * Drives the real save dialog through platform::QtDialogs::saveFile with a scripted user and
 * checks the path it returns. ScriptedUser polls on a timer for the active modal window and hands
 * it to the next Step. type, answer and cancel build steps that enter a name and accept, click a
 * message box button while recording its text, or reject. Each case builds its user before
 * saveFile, so a look is pending when the modal loop starts.
 */
#include "app/FileTypeGroup1.h"
#include "assistant/AIFileTypeGroup.h"
#include "platform/QtDialogs.h"
#include "support/FileBytes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {
using Step = std::function<void(QWidget*)>;

// Plays the user: each step answers the modal window that is up, in turn. A window with no
// step left is closed and noted, so a missing step fails instead of waiting for ever. Each
// look is a timer of its own, so a window that a step opens is answered too.
class ScriptedUser {
public:
    explicit ScriptedUser(std::deque<Step> steps) : m_steps(std::move(steps)) { lookSoon(); }
    // True once every step has run and no window turned up with none left for it.
    bool done() const { return m_steps.empty() && unexpected.isEmpty(); }

    QStringList unexpected;

private:
    void lookSoon()
    {
        QTimer::singleShot(5, &m_context, [this] { answer(); });
    }
    void answer()
    {
        // The next look is set before the step runs, since accepting or clicking may not return
        // until a window it opened has closed.
        lookSoon();
        QWidget* modal = QApplication::activeModalWidget();
        // No modal window yet, as before saveFile opens its dialog: the next look tries again.
        if (!modal) {
            return;
        }
        if (m_steps.empty()) {
            unexpected << QString::fromLatin1(modal->metaObject()->className());
            // Rejected so the modal loop ends and saveFile returns.
            QMetaObject::invokeMethod(modal, "reject");
            return;
        }
        // Copied before pop_front destroys the deque's element.
        const Step step = m_steps.front();
        m_steps.pop_front();
        step(modal);
    }

    std::deque<Step> m_steps;
    // Ends the looks with the user.
    QObject m_context;
};

// Types the name into the save dialog's name field, in the folder, and saves.
Step type(const QString& folder, const QString& name)
{
    // Captures by value, since the step runs later from a timer.
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        dialog->setDirectory(folder);
        // The field is looked up by object name, so the step needs a dialog with such a child.
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(field);
        field->setText(name);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

// Reads the question into the list and answers it with the button.
Step answer(QStringList& questions, QMessageBox::StandardButton button)
{
    // questions is held by reference and must outlive every run of the step.
    return [&questions, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        questions << box->text();
        box->button(button)->click();
    };
}

Step cancel()
{
    return [](QWidget* modal) { QMetaObject::invokeMethod(modal, "reject"); };
}
} // namespace

TEST(SaveDialog, ANameWithoutTheTypesOwnExtensionGetsTheDefaultOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Dots inside a name are no extension. A name already ending in one of the type's extensions,
    // in any case, is kept. Any other name gets one appended: the default name's ending, or .htm
    // for Html when there is no default name.
    const struct {
        const platform::FileType* type;
        QString defaultName;
        QString typed;
        QString saved;
    } cases[] = {
        {FileTypeGroup1::Pdf(), "Pie.pdf", "Mrs. Smith's pie", "Mrs. Smith's pie.pdf"},
        {FileTypeGroup1::Pdf(), "Pie.pdf", "a.PDF", "a.PDF"},
        {FileTypeGroup1::Pdf(), "Pie.pdf", "notes.txt", "notes.txt.pdf"},
        {FileTypeGroup1::Html(), "Soup.html", "soup", "soup.html"},
        {FileTypeGroup1::Html(), "Soup.html", "St. John's soup", "St. John's soup.html"},
        {FileTypeGroup1::Html(), "Soup.html", "soup.HTM", "soup.HTM"},
        {FileTypeGroup1::Html(), "", "soup", "soup.htm"},
        {FileTypeGroup1::Word(), "Stew.docx", "Stew v1.2", "Stew v1.2.docx"},
        {FileTypeGroup1::SQLite(), "Pantrelle.sqlite", "backup", "backup.sqlite"},
        {FileTypeGroup1::SQLite(), "Pantrelle.sqlite", "backup.2024-05-01",
         "backup.2024-05-01.sqlite"},
        {AIFileTypeGroup::Text(), "", "conv", "conv.txt"},
        {AIFileTypeGroup::Text(), "", "notes.text", "notes.text"},
        {AIFileTypeGroup::Text(), "", "notes.md", "notes.md.txt"},
        {AIFileTypeGroup::Rtf(), "", "conv", "conv.rtf"},
    };
    platform::QtDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " as " + c.type->Name.toStdString());
        const ScriptedUser user({type(folder.path(), c.typed)});
        EXPECT_EQ(dialogs.saveFile(*c.type, c.defaultName).toStdString(),
                  folder.filePath(c.saved).toStdString());
        EXPECT_TRUE(user.done()) << user.unexpected.join(u' ').toStdString();
    }
}

TEST(SaveDialog, TheOverwriteQuestionIsAboutTheFileThatIsWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Names with a dot, to which Qt itself would add no extension.
    writeBytes(folder.filePath("St. Clair pie"), "not the PDF");
    writeBytes(folder.filePath("St. Clair tart.pdf"), "an earlier PDF");
    const QString in = folder.path();
    // The question names the file with the added extension, not the typed name.
    const QString question = "St. Clair tart.pdf already exists.\nDo you want to replace it?";
    QStringList questions;
    const struct {
        const char* label;
        std::deque<Step> steps;
        QString saved;
        QStringList asked;
    } cases[] = {
        {"a file of the typed name, which is not written",
         {type(in, "St. Clair pie")},
         folder.filePath("St. Clair pie.pdf"),
         {}},
        {"the file with the added extension, replaced",
         {type(in, "St. Clair tart"), answer(questions, QMessageBox::Yes)},
         folder.filePath("St. Clair tart.pdf"),
         {question}},
        {"the file with the added extension, kept: the dialog comes back",
         {type(in, "St. Clair tart"), answer(questions, QMessageBox::No), cancel()},
         {},
         {question}},
        {"another name after No",
         {type(in, "St. Clair tart"), answer(questions, QMessageBox::No), type(in, "flan")},
         folder.filePath("flan.pdf"),
         {question}},
    };
    platform::QtDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // All answer steps append to this one list, so it is emptied per case.
        questions.clear();
        const ScriptedUser user(c.steps);
        EXPECT_EQ(dialogs.saveFile(*FileTypeGroup1::Pdf(), "Pie.pdf").toStdString(),
                  c.saved.toStdString());
        EXPECT_EQ(questions.join(u'|').toStdString(), c.asked.join(u'|').toStdString());
        EXPECT_TRUE(user.done()) << user.unexpected.join(u' ').toStdString();
    }
}
