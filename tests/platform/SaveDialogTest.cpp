#include "app/FileTypeGroup1.h"
#include "assistant/AIFileTypeGroup.h"
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(SaveDialog, BareNameTakesTheDefaultNamesExtensionElseTheTypesFirst)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const platform::FileType* type;
        QString defaultName;
        QString typed;
        QString saved;
    } cases[] = {
        {AIFileTypeGroup::Text(), "", "conv", "conv.txt"},
        {AIFileTypeGroup::Text(), "", "notes.text", "notes.text"},
        {AIFileTypeGroup::Rtf(), "", "conv", "conv.rtf"},
        {FileTypeGroup1::Html(), "Soup.html", "soup", "soup.html"},
        {FileTypeGroup1::Html(), "", "soup", "soup.htm"},
        {FileTypeGroup1::SQLite(), "Pantrelle.sqlite", "backup", "backup.sqlite"},
    };
    platform::QtDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " as " + c.type->Name.toStdString());
        // Types the bare name into the dialog once it is up, as a user would, and saves.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->setDirectory(folder.path());
            dialog->selectFile(c.typed);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        EXPECT_EQ(dialogs.saveFile(*c.type, c.defaultName).toStdString(),
                  folder.filePath(c.saved).toStdString());
    }
}
