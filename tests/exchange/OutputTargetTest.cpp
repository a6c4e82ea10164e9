#include "ExchangeTest.h"

#include "app/App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>

namespace {
class OutputTargetTest : public ExchangeTest {
protected:
    void backupTo(const QString& target)
    {
        dialogs->saveAnswers.push_back(target);
        trigger("FileBackupSave");
    }
    // Every folder a case writes to holds the files it held and the target, nothing else.
    QStringList entries(const QStringList& folders) const
    {
        QStringList all;
        for (const QString& folder : folders) {
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                all << QDir(folder).filePath(name);
            }
        }
        all.sort();
        return all;
    }
};

bool onAnotherFileSystem(const QString& path, const QString& other)
{
    struct stat here {};
    struct stat there {};
    return ::stat(QFile::encodeName(path).constData(), &here) == 0 &&
           ::stat(QFile::encodeName(other).constData(), &there) == 0 && here.st_dev != there.st_dev;
}
} // namespace

TEST_F(OutputTargetTest, BackupAndExportLandOnTheFileTheUserMeant)
{
    const qint64 id = insertRecipe("Soup");
    const QString data = QFileInfo(App::databasePath()).path();
    const QString sub = dataPath("sub");
    QDir().mkpath(sub);
    QTemporaryDir far(QStringLiteral("/dev/shm/pantrelle-test-XXXXXX"));
    const bool farIsElsewhere = far.isValid() && onAnotherFileSystem(temp.path(), far.path());
    const QString longName = QString(243, u'n') + QStringLiteral(".sqlite");
    const auto linkTo = [this](const QString& file, const QString& link) {
        writeBytes(file, "earlier file");
        QFile::link(file, dataPath(link));
    };
    const struct {
        const char* label;
        QString chosen;
        QString file; // empty: refused, nothing written
        std::function<void()> make;
    } cases[] = {
        {"link to a file", dataPath("link.sqlite"), dataPath("real.sqlite"),
         [&] { linkTo(dataPath("real.sqlite"), "link.sqlite"); }},
        {"link into another folder", dataPath("away.sqlite"), sub + "/there.sqlite",
         [&] { linkTo(sub + "/there.sqlite", "away.sqlite"); }},
        {"link to another file system", dataPath("far.sqlite"), far.filePath("far.sqlite"),
         [&] { linkTo(far.filePath("far.sqlite"), "far.sqlite"); }},
        {"250-byte name", dataPath(longName), dataPath(longName), [] {}},
        {"the database's journal", data + "/Pantrelle.sqlite-journal", {}, [] {}},
        {"the database's write-ahead log", data + "/Pantrelle.sqlite-wal", {}, [] {}},
        {"the database's shared memory", data + "/Pantrelle.sqlite-shm", {}, [] {}},
    };
    for (const auto& c : cases) {
        if (c.file.startsWith(far.path()) && !farIsElsewhere) {
            continue;
        }
        c.make();
        const QStringList folders = QStringList{dataPath(), sub, data} +
                                    (farIsElsewhere ? QStringList{far.path()} : QStringList());
        const QStringList before = entries(folders);
        for (const char* action : {"backup", "export"}) {
            SCOPED_TRACE(std::string(c.label) + " by " + action);
            dialogs->messages.clear();
            const bool backup = action == std::string("backup");
            if (backup) {
                backupTo(c.chosen);
            } else {
                exportRecipe(id, c.chosen);
            }
            if (c.file.isEmpty()) {
                EXPECT_EQ(dialogs->messages,
                          QStringList{(backup ? "Backup failed: " : "Error exporting recipe: ") +
                                      QStringLiteral("The chosen file is the recipe database.")});
                EXPECT_EQ(entries(folders), before);
                continue;
            }
            EXPECT_EQ(dialogs->messages, QStringList{backup ? QStringLiteral("Backup is complete")
                                                            : "Recipe exported successfully to:\n" +
                                                                  QFileInfo(c.chosen).fileName()});
            EXPECT_EQ(databaseRows(c.file).filter("Recipes|").size(), 1);
            EXPECT_EQ(QFileInfo(c.chosen).isSymLink(), c.chosen != c.file);
            QStringList expected = before + QStringList{c.file};
            expected.removeDuplicates();
            expected.sort();
            EXPECT_EQ(entries(folders), expected);
        }
    }
}
