/*
 * Checks where the recipe outputs (backup, export, PDF, HTML, Word and print to file) may write
 * and what they leave behind. The fixture turns each output into a closure that queues the chosen
 * path as the next save-dialog answer and runs the action. Each closure carries the message
 * expected on success and the prefix expected before a failure reason. Each case prepares a target
 * in a freshly emptied, world-writable folder and snapshots the target and the folder's file list.
 * It then runs an output, possibly as another user, under a file size limit or beside another
 * process's SQLite connection, and compares the snapshot with what remains. Cases the system
 * cannot set up, for lack of root, a second group, ACL support or mounting, are skipped with a
 * reason.
 */
#include "ExchangeTest.h"
#include "OtherProgramConnection.h"

#include "app/App.h"
#include "base/ReplacementFile.h"
#include "html/HtmlExport.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/sqlite/SqliteFileLock.h"
#include "report/ReportActions.h"
#include "support/ActingAs.h"
#include "support/ChildProcess.h"
#include "support/FileAcl.h"
#include "support/FileSizeLimit.h"
#include "word/WordExportAction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
class OutputTargetTest : public ExchangeTest {
protected:
    void backupTo(const QString& target)
    {
        // Queues the target as the answer to the save dialog the backup action opens.
        dialogs->saveAnswers.push_back(target);
        trigger("FileBackupSave");
    }
    // The six outputs, each saving the selected recipe to the target.
    struct Output {
        const char* label;
        std::function<void()> run;
        QString failure; // what precedes the system's reason
        QStringList success;
    };
    std::vector<Output> outputs(qint64 id, const QString& target)
    {
        // Wraps an action that takes a recipe id and a second string; each is passed "Soup" and
        // finds its path in the queued dialog answer.
        const auto save = [this, target](void (*action)(qint64, const QString&), qint64 recipe) {
            return [=, this] {
                dialogs->saveAnswers.push_back(target);
                action(recipe, "Soup");
            };
        };
        // PDF and Print to File expect no message on success; Word's failure prefix already names
        // the target, so only the system's reason follows it.
        return {
            {"backup", [=, this] { backupTo(target); }, "Backup failed: ", {"Backup is complete"}},
            {"export",
             [=, this] { exportRecipe(id, target); },
             "Error exporting recipe: ",
             {"Recipe exported successfully to:\n" + QFileInfo(target).fileName()}},
            {"PDF", save(exportRecipePdf, id), "Error creating PDF: ", {}},
            {"HTML",
             save(exportRecipeHtml, id),
             "Error saving HTML file: ",
             {"HTML file saved successfully: \n" + QFileInfo(target).fileName()}},
            {"Word",
             save(exportRecipeWord, id),
             "Error creating Word document: Could not save " + target + ": ",
             {"Word document created successfully: \n" + QFileInfo(target).fileName()}},
            {"Print to File",
             [=, this] {
                 // The printer writes a PDF file at the target; the queued true answers the print
                 // dialog.
                 QPrinter printer(QPrinter::HighResolution);
                 printer.setOutputFormat(QPrinter::PdfFormat);
                 printer.setOutputFileName(target);
                 dialogs->printerAnswers.push_back(true);
                 printRecipeReport(id, printer);
             },
             "Error printing recipe: ",
             {}},
        };
    }
    // Backup and Export, the outputs that write a database file.
    std::vector<Output> databaseOutputs(qint64 id, const QString& target)
    {
        std::vector<Output> all = outputs(id, target);
        // Relies on backup and export being the first two entries that outputs returns.
        return {all.begin(), all.begin() + 2};
    }
    // An empty folder that every user may write in and reach, as a shared folder is.
    QString emptySharedFolder()
    {
        // Nobody must reach the folder and read the database, as its owner could.
        ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
        // Removing and recreating the folder clears it between cases; mode 0777 lets nobody or
        // daemon create and rename files in it.
        const QString folder = dataPath("out");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        return folder;
    }
    // Every folder a case writes to holds the files it held and the target, nothing else.
    QStringList entries(const QStringList& folders) const
    {
        QStringList all;
        for (const QString& folder : folders) {
            // Hidden and System are included so that dot-files, pipes and sockets are listed too;
            // sorting makes before and after lists comparable.
            for (const QString& name :
                 QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                all << QDir(folder).filePath(name);
            }
        }
        all.sort();
        return all;
    }
};

// A group of the user other than the one new files get; none when the user has no other.
std::optional<gid_t> anotherGroup()
{
    // Root may give a file to any group, so the nogroup constant serves.
    if (::geteuid() == 0) {
        return kNogroup;
    }
    // Reads up to 256 groups; getgroups returns -1 when the user has more, and the loop then finds
    // none.
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != ::getegid()) {
            return groups[i];
        }
    }
    return std::nullopt;
}

// What the target path leads to; the bytes only of a regular file (a pipe's reader would wait).
struct FileState {
    QByteArray bytes;
    mode_t mode = 0; // with the file's type
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    // The file's ACL as aclText prints it, compared whole before and after.
    QString acl;
};

FileState fileState(const QString& path)
{
    // stat follows links, so a link to a device reports the device's type and is not read; a
    // missing path leaves every field zero and the bytes empty.
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return {S_ISREG(status.st_mode) ? fileBytes(path) : QByteArray(),
            status.st_mode,
            status.st_ino,
            status.st_uid,
            status.st_gid,
            aclText(path)};
}

// Targets an output must never replace, made at the path.
void makePipe(const QString& path)
{
    ::mkfifo(QFile::encodeName(path).constData(), 0666);
}

void makeSocket(const QString& path)
{
    // Binding creates the socket's file at the path; closing the descriptor leaves that file
    // behind with no listener.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // sun_path must hold the name and its terminating zero, which the zeroed address already
    // supplies.
    ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
    std::copy(name.begin(), name.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    ::close(socket);
}

// A null device of the test's own where the user may make one (root); otherwise the
// system's, which a user could not replace even if a save tried.
void makeLinkToDevice(const QString& path)
{
    // Making a character device needs privilege; when mknod fails the link points at the system's
    // device instead.
    QString device = path + QStringLiteral("-device");
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        device = QStringLiteral("/dev/null");
    }
    QFile::link(device, path);
}

// Another program's connection to the file, left as the statements leave it.
std::function<void()> anotherProgram(const QString& path, const char* statements)
{
    // The connection is never closed, so an open transaction, a -journal or a -wal stays as the
    // statements left it for as long as the process lives.
    return [=] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, statements, nullptr, nullptr, nullptr);
    };
}

// A database file in WAL mode whose writer was killed after a commit, before any checkpoint:
// the row lives only in the file's -wal.
void leftInWalMode(const QString& path, const char* row)
{
    // The row is pasted into an SQL string literal, so it must contain no quote.
    const QByteArray statements =
        QByteArrayLiteral("PRAGMA journal_mode=WAL; INSERT INTO Recipes (Name, Description) "
                          "VALUES ('") +
        row + "', '')";
    ChildProcess(anotherProgram(path, statements.constData()), ChildProcess::Then::Stay);
}

// The journal, write-ahead log and shared memory beside the file, each with a digest of its
// bytes.
QStringList sideFiles(const QString& path)
{
    QStringList files;
    // The digests tell a side file left untouched from one rewritten under the same name; a
    // missing side file is simply absent from the list.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (QFileInfo::exists(path + suffix)) {
            files << QLatin1String(suffix) + u' ' +
                         QCryptographicHash::hash(fileBytes(path + suffix),
                                                  QCryptographicHash::Sha256)
                             .toHex();
        }
    }
    return files;
}

// The owner of the file; none when there is no file.
std::optional<uid_t> ownerOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return status.st_uid;
}

// Why files in the folder cannot have ACLs; empty when they can.
QString aclRefusal(const QString& folder)
{
    // The probe file is removed whatever setfacl answers, so it never shows up in a case's
    // listing.
    const QString probe = QDir(folder).filePath(QStringLiteral("acl-probe"));
    writeBytes(probe, {});
    const QString refused = setfacl({"-m", "u:daemon:r", probe});
    QFile::remove(probe);
    return refused;
}

bool onAnotherFileSystem(const QString& path, const QString& other)
{
    struct stat here {};
    struct stat there {};
    // False when either path cannot be examined, so a missing folder never counts as elsewhere.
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
    // On Linux /dev/shm is usually a tmpfs, so a folder there often lies on another device than
    // the test's temporary folder; otherwise the case that needs it is skipped.
    QTemporaryDir far(QStringLiteral("/dev/shm/pantrelle-test-XXXXXX"));
    const bool farIsElsewhere = far.isValid() && onAnotherFileSystem(temp.path(), far.path());
    // 243 characters plus the 7 of ".sqlite" make a 250-byte name, close to the common 255-byte
    // limit for one name.
    const QString longName = QString(243, u'n') + QStringLiteral(".sqlite");
    const auto linkTo = [this](const QString& file, const QString& link) {
        writeBytes(file, "earlier file");
        QFile::link(file, dataPath(link));
    };
    // file is where the recipe must land: a link's destination, the chosen path itself, or empty
    // for the recipe database's own side files, which must be refused.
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
        // Skips only the case aimed at /dev/shm when that folder is unusable or on the same
        // device.
        if (c.file.startsWith(far.path()) && !farIsElsewhere) {
            continue;
        }
        c.make();
        const QStringList folders = QStringList{dataPath(), sub, data} +
                                    (farIsElsewhere ? QStringList{far.path()} : QStringList());
        // Taken once per case, before both actions, so the export expects the file the backup
        // already wrote; removeDuplicates handles it and any earlier file at a link's destination.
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
            // A refused output must change no file in any folder watched.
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
            // Exactly one Recipes row shows that the recipe database, not the earlier text, now
            // sits at the destination.
            EXPECT_EQ(databaseRows(c.file).filter("Recipes|").size(), 1);
            // The link itself must survive: the chosen path stays a symlink exactly when it
            // differs from the file written.
            EXPECT_EQ(QFileInfo(c.chosen).isSymLink(), c.chosen != c.file);
            QStringList expected = before + QStringList{c.file};
            expected.removeDuplicates();
            expected.sort();
            EXPECT_EQ(entries(folders), expected);
        }
    }
}

TEST_F(OutputTargetTest, OutputsReplaceOnlyWritableRegularFilesAndKeepTheirRights)
{
    const qint64 id = insertRecipe("Soup");
    selectRecipe(id);
    const bool root = ::geteuid() == 0;
    const QString folder = emptySharedFolder();
    const QString target = folder + "/target";
    const QString denied = QStringLiteral("Permission denied");

    const std::optional<gid_t> otherGroup = anotherGroup();
    const QString notRegular = QStringLiteral("The chosen file is not a regular file.");
    const auto regular = [](const QString& path) { writeBytes(path, "an earlier file"); };
    // Each target is tried with every output, and reason names the system error expected after the
    // output's failure prefix.
    const struct {
        const char* label;
        std::function<void(const QString&)> make;
        mode_t mode;      // 0: as made
        bool othersFile;  // owned by another user than the one who saves
        bool sharedGroup; // in another group of the user's
        bool asNobody;    // a root test saves as nobody, whom the permissions stop
        rlim_t sizeLimit; // 0: none
        QString acl;      // entries setfacl adds
        QString reason;   // empty: replaced
    } targets[] = {
        {"read-only", regular, 0444, false, false, true, 0, {}, denied},
        {"another user's", regular, 0644, true, false, true, 0, {}, denied},
        {"shared with a group", regular, 0640, false, true, false, 0, {}, {}},
        {"with an ACL", regular, 0640, false, false, false, 0, "u:daemon:rw", {}},
        {"on a full disk", regular, 0644, false, false, false, 512, {}, FileSizeLimit::reason()},
        {"named pipe", makePipe, 0, false, false, false, 0, {}, notRegular},
        {"socket", makeSocket, 0, false, false, false, 0, {}, notRegular},
        {"link to a device", makeLinkToDevice, 0, false, false, false, 0, {}, notRegular},
    };
    // ACL support is probed once in the shared folder.
    const QString noAcls = aclRefusal(folder);
    QStringList skipped;
    for (const auto& t : targets) {
        // Another user's file needs root to give it away; the group case needs a second group of
        // the user.
        if ((t.othersFile && !root) || (t.sharedGroup && !otherGroup)) {
            skipped << QStringLiteral("%1 (needs root or a second group of the user)").arg(t.label);
            continue;
        }
        if (!t.acl.isEmpty() && !noAcls.isEmpty()) {
            skipped << QStringLiteral("%1 (the temporary folder keeps no ACLs: %2)")
                           .arg(t.label, noAcls);
            continue;
        }
        // Only a root run acts as nobody, since file permissions do not stop root; a non-root run
        // meets the same modes as itself.
        const bool nobody = root && t.asNobody;
        for (const Output& o : outputs(id, target)) {
            SCOPED_TRACE(std::string(o.label) + " to the target " + t.label);
            // The target is remade for each output, because emptySharedFolder clears it at the end
            // of the loop.
            t.make(target);
            const QByteArray path = QFile::encodeName(target);
            if (t.mode) {
                ::chmod(path.constData(), t.mode);
            }
            // An own-file case run as nobody first gives the file to nobody, so that only its
            // mode, not its owner, decides whether the write is allowed.
            if (nobody && !t.othersFile) {
                ASSERT_EQ(::chown(path.constData(), kNobody, kNogroup), 0);
            }
            if (t.sharedGroup) {
                ASSERT_EQ(::chown(path.constData(), uid_t(-1), *otherGroup), 0);
            }
            if (!t.acl.isEmpty()) {
                ASSERT_EQ(setfacl({"-m", t.acl, target}), QString());
            }
            const FileState before = fileState(target);
            const QStringList present = entries({folder});
            dialogs->messages.clear();
            {
                // The identity switch and the size limit both end with this block, so the checks
                // afterwards run with the test's own rights and no limit.
                std::optional<ActingAs> user;
                if (nobody) {
                    user.emplace(kNobody, kNogroup);
                }
                std::optional<FileSizeLimit> limit;
                if (t.sizeLimit) {
                    limit.emplace(t.sizeLimit);
                }
                o.run();
            }
            const FileState after = fileState(target);
            // On success only the bytes must change; on refusal the same inode with the same bytes
            // shows the file was neither rewritten nor swapped.
            if (t.reason.isEmpty()) {
                EXPECT_EQ(dialogs->messages, o.success);
                EXPECT_NE(after.bytes, before.bytes);
            } else {
                EXPECT_EQ(dialogs->messages, QStringList{o.failure + t.reason});
                EXPECT_EQ(after.bytes, before.bytes);
                EXPECT_EQ(after.inode, before.inode);
            }
            // Mode, owner, group and ACL must match either way, so a replacement keeps the rights
            // of the file it replaced.
            EXPECT_EQ(after.mode, before.mode);
            EXPECT_EQ(after.owner, before.owner);
            EXPECT_EQ(after.group, before.group);
            EXPECT_EQ(after.acl, before.acl);
            // No temporary or kept file may be left beside the target.
            EXPECT_EQ(entries({folder}), present);
            emptySharedFolder();
        }
    }
    // Skips are reported after the other cases have run, so a partial run still checks what it
    // could.
    if (!skipped.isEmpty()) {
        GTEST_SKIP() << "skipped: " << skipped.join(", ").toStdString();
    }
}

// A file the user may write, of another user who shares it: the output takes its place with the
// new content and leaves it its owner's, with every right as it was.
TEST_F(OutputTargetTest, AnotherUsersFileSharedWithTheUserStaysTheirs)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file to another user and to save as a third";
    }
    const qint64 id = insertRecipe("Soup");
    selectRecipe(id);
    const QString folder = emptySharedFolder();
    const QString target = folder + "/target";
    const QString noAcls = aclRefusal(folder);
    // Longer than any output, so that no byte of it may be left behind the new content.
    const QByteArray earlier(1 << 20, '#');
    const struct {
        const char* label;
        mode_t mode;
        QString acl;     // entries setfacl adds
        gid_t userGroup; // the group nobody saves in
    } shares[] = {
        {"an entry of its ACL", 0600, "u:nobody:rw", kNogroup},
        {"a group both are in", 0660, {}, kDaemonGroup},
    };
    QStringList skipped;
    for (const auto& share : shares) {
        if (!share.acl.isEmpty() && !noAcls.isEmpty()) {
            skipped << QStringLiteral("%1 (the temporary folder keeps no ACLs: %2)")
                           .arg(share.label, noAcls);
            continue;
        }
        for (const Output& o : outputs(id, target)) {
            SCOPED_TRACE(std::string(o.label) + " as nobody to daemon's file shared by " +
                         share.label);
            // Each output starts from a fresh 1 MiB (1 << 20 bytes) file of '#' given to daemon.
            writeBytes(target, earlier);
            const QByteArray path = QFile::encodeName(target);
            ASSERT_EQ(::chown(path.constData(), kDaemon, kDaemonGroup), 0);
            ::chmod(path.constData(), share.mode);
            if (!share.acl.isEmpty()) {
                ASSERT_EQ(setfacl({"-m", share.acl, target}), QString());
            }
            const FileState before = fileState(target);
            const QStringList present = entries({folder});
            dialogs->messages.clear();
            {
                // Saves as nobody, who may write the file but not own it.
                const ActingAs user(kNobody, share.userGroup);
                o.run();
            }
            const FileState after = fileState(target);
            EXPECT_EQ(dialogs->messages, o.success);
            EXPECT_FALSE(after.bytes.isEmpty());
            // The first 64 bytes of the earlier content must be gone; a shorter output written
            // over the file without truncating it would leave them.
            EXPECT_FALSE(after.bytes.contains(earlier.first(64)));
            EXPECT_EQ(after.mode, before.mode);
            EXPECT_EQ(after.owner, before.owner);
            EXPECT_EQ(after.group, before.group);
            EXPECT_EQ(after.acl, before.acl);
            {
                // Reading as daemon shows that the rights still let the owner read the result.
                const ActingAs owner(kDaemon, kDaemonGroup);
                EXPECT_EQ(fileBytes(target), after.bytes) << "the owner cannot read their file";
            }
            EXPECT_EQ(entries({folder}), present);
            emptySharedFolder();
        }
    }
    if (!skipped.isEmpty()) {
        GTEST_SKIP() << "skipped: " << skipped.join(", ").toStdString();
    }
}

TEST_F(OutputTargetTest, ANewDatabaseFileNeverTakesOverTheSideFilesOfTheOldOne)
{
    const qint64 id = insertRecipe("Soup");
    // Commits a row in WAL mode, leaving a -wal and -shm beside the file.
    const char* const walCommit =
        "PRAGMA journal_mode=WAL; INSERT INTO Recipes (Name, Description) VALUES ('Newer', '')";
    // Leaves a write transaction open; its changed page puts a -journal beside the file.
    const char* const unfinishedWrite = "BEGIN; UPDATE Recipes SET Name = 'Half'";
    using Program = std::unique_ptr<ChildProcess>;
    const auto killedAfterWalCommit = [](const QString& path) { leftInWalMode(path, "Newer"); };
    const struct {
        const char* label;
        // What another program leaves at the earlier file; the program while it still runs.
        std::function<Program(const QString&)> leave;
    } programs[] = {
        {"killed inside a transaction",
         [](const QString& path) {
             dieInTheMiddleOfAWrite(path, "UPDATE Recipes SET Name = 'Half'");
             // A null Program marks cases where no process holds the file any more, so the output
             // must succeed.
             return Program();
         }},
        {"killed after a commit in WAL mode",
         [&](const QString& path) {
             killedAfterWalCommit(path);
             return Program();
         }},
        {"killed after a commit in WAL mode, whose file was removed since",
         [&](const QString& path) {
             killedAfterWalCommit(path);
             // The database file goes but its -wal and -shm stay, so a new file at the path would
             // otherwise meet them.
             QFile::remove(path);
             return Program();
         }},
        {"running in WAL mode",
         [&](const QString& path) {
             // A returned program keeps running through the output, which must then refuse with
             // the in-use message.
             return std::make_unique<ChildProcess>(anotherProgram(path, walCommit),
                                                   ChildProcess::Then::Stay);
         }},
        {"running inside a transaction",
         [&](const QString& path) {
             return std::make_unique<ChildProcess>(anotherProgram(path, unfinishedWrite),
                                                   ChildProcess::Then::Stay);
         }},
    };
    const bool root = ::geteuid() == 0;
    const struct {
        const char* label;
        // Daemon's file, which nobody may write and saves to: the new content is written into
        // it, as nobody cannot give a new file to daemon.
        bool anotherUsers;
    } owners[] = {{"the user's own", false}, {"another user's", true}};
    const QString inUse = QStringLiteral("The chosen file is open in another program.");
    for (const char* output : {"backup", "export"}) {
        const bool backup = output == std::string("backup");
        const auto run = [&](const QString& target) {
            dialogs->messages.clear();
            if (backup) {
                backupTo(target);
            } else {
                exportRecipe(id, target);
            }
        };
        const QString written = dataPath(QStringLiteral("%1.sqlite").arg(output));
        // A reference file written to an untouched path; its rows are what every successful
        // overwrite must read back as.
        run(written);
        const QStringList expected = openedRows(written);
        // The first line must read ok before the rows serve as the expectation.
        ASSERT_EQ(expected.first(), "ok");
        for (const auto& owner : owners) {
            if (owner.anotherUsers && !root) {
                continue;
            }
            for (const auto& p : programs) {
                SCOPED_TRACE(std::string(output) + " over " + owner.label + " file of a program " +
                             p.label);
                const QString folder = emptySharedFolder();
                const QString target = makeExchangeFile(
                    "out/earlier.sqlite",
                    {"INSERT INTO Recipes (Name, Description) VALUES ('Old', '')"});
                // Mode 0666 lets nobody write daemon's file.
                if (owner.anotherUsers) {
                    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), kDaemon, kDaemonGroup),
                              0);
                    ::chmod(QFile::encodeName(target).constData(), 0666);
                }
                const Program program = p.leave(target);
                const QByteArray before = fileBytes(target);
                const std::optional<uid_t> ownerBefore = ownerOf(target);
                const QStringList sides = sideFiles(target);
                // Every program case must leave some side file, or the case would check nothing.
                ASSERT_FALSE(sides.isEmpty());
                {
                    std::optional<ActingAs> user;
                    if (owner.anotherUsers) {
                        user.emplace(kNobody, kNogroup);
                    }
                    run(target);
                }
                // A program still running: the file and each side file, digests included, must
                // stay as they were.
                if (program) {
                    EXPECT_EQ(dialogs->messages, QStringList{(backup ? "Backup failed: "
                                                                     : "Error exporting recipe: ") +
                                                             inUse});
                    EXPECT_EQ(fileBytes(target), before);
                    EXPECT_EQ(sideFiles(target), sides);
                    continue;
                }
                EXPECT_EQ(dialogs->messages,
                          QStringList{backup ? QStringLiteral("Backup is complete")
                                             : "Recipe exported successfully to:\n" +
                                                   QFileInfo(target).fileName()});
                // Only the target remains: the leftover -journal, -wal and -shm must be gone.
                EXPECT_EQ(entries({folder}), QStringList{target});
                // A file that is there keeps its owner; a new one is the saver's.
                EXPECT_EQ(ownerOf(target),
                          ownerBefore.value_or(owner.anotherUsers ? kNobody : ::geteuid()));
                // SQLite opening the target must see only the freshly written rows, neither the
                // half-done update nor the row committed to the old -wal.
                EXPECT_EQ(openedRows(target), expected);
            }
        }
    }
    if (!root) {
        GTEST_SKIP() << "saved over the user's own files only: acting as another user needs root";
    }
}

// Another program may open the earlier file before an output replaces it and take its lock only
// afterwards. Its next write must neither lay the earlier file's pages over the new file nor go
// into it, in either journal mode of the earlier file.
TEST_F(OutputTargetTest, AConnectionOpenedBeforeTheOutputLeavesTheNewFileAsWritten)
{
    const qint64 id = insertRecipe("Soup");
    const QString written = dataPath("written.sqlite");
    const QString target = dataPath("out/family.sqlite");
    // Each program opens the file before the output runs; they differ in whether it has read the
    // file or starts its write against a held lock.
    const struct {
        const char* label;
        const char* first;     // what it ran before the output; none: nothing
        bool waitsForLock;     // its write began while the file was locked, and waits for the lock
        bool refusedInWalMode; // it holds the shared memory of a file in WAL mode
    } programs[] = {
        {"that opened it and ran nothing", nullptr, false, false},
        {"waiting in its busy handler", nullptr, true, false},
        {"that has read", "SELECT count(*) FROM Recipes", false, true},
    };
    const QString inUse = QStringLiteral("The chosen file is open in another program.");
    // Each output is first written to a path no program touches, giving the rows expected after
    // the overwrite.
    const std::vector<Output> clean = databaseOutputs(id, written);
    const std::vector<Output> outputs = databaseOutputs(id, target);
    for (size_t o = 0; o < outputs.size(); ++o) {
        // Removed first so the clean run writes a new file rather than over the previous output's.
        QFile::remove(written);
        clean[o].run();
        const QStringList expected = openedRows(written);
        ASSERT_EQ(expected.first(), "ok");
        for (const QString& mode : {QStringLiteral("WAL"), QStringLiteral("DELETE")}) {
            for (const auto& p : programs) {
                SCOPED_TRACE(std::string(outputs[o].label) + " over a file in " +
                             mode.toStdString() + " mode of a program " + p.label);
                emptySharedFolder();
                // Each case starts from a fresh earlier file in the chosen journal mode, holding
                // one row.
                makeExchangeFile("out/family.sqlite",
                                 {"PRAGMA journal_mode=" + mode,
                                  "INSERT INTO Recipes (Name, Description) VALUES ('Old', '')"});
                // The connection opens the file now, before the output, and keeps its single
                // insert until runLater.
                OtherProgramConnection program(
                    target, p.first,
                    {"INSERT INTO Recipes (Name, Description) VALUES ('Owner row', 'd')"});
                if (p.waitsForLock) {
                    // The test takes SQLite's exclusive lock itself on a separate descriptor, so
                    // the child's insert meets it and parks in the busy handler; the lock goes at
                    // the end of the block, yet the child stays parked until runLater sends its
                    // byte.
                    const int descriptor =
                        ::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC);
                    {
                        const platform::SqliteFileLock lock(
                            descriptor, platform::SqliteFileLock::Kind::Exclusive);
                        program.startWaitingForLock();
                    }
                    ::close(descriptor);
                }
                dialogs->messages.clear();
                outputs[o].run();
                // The child's insert runs only after the output, so the check below shows whether
                // it reached the new file.
                program.runLater();
                // Having read a WAL-mode file, the program holds its shared memory, and the output
                // refuses; every other case must read exactly the clean rows, without the child's
                // row.
                if (mode == "WAL" && p.refusedInWalMode) {
                    EXPECT_EQ(dialogs->messages, QStringList{outputs[o].failure + inUse});
                    continue;
                }
                EXPECT_EQ(dialogs->messages, outputs[o].success);
                EXPECT_EQ(openedRows(target), expected);
            }
        }
    }
}

// An output that fails after the chosen file was found fit to replace leaves it byte for byte as
// it was, whatever it holds, and its side files too: a row committed only to its -wal stays.
TEST_F(OutputTargetTest, AFailedOutputLeavesTheChosenFileAndItsSideFilesAsTheyWere)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to make the rename fail and to save as another user";
    }
    const qint64 id = insertRecipe("Soup");
    // Byte 19 of each is 2, as in the header of a database in WAL mode.
    const struct {
        const char* label;
        std::function<void(const QString&)> make;
    } files[] = {
        {"a database in WAL mode with a row in its -wal",
         [this](const QString& path) {
             makeExchangeFile("out/" + QFileInfo(path).fileName(), {});
             leftInWalMode(path, "Hot1");
         }},
        {"a database in rollback mode",
         [this](const QString& path) {
             makeExchangeFile("out/" + QFileInfo(path).fileName(),
                              {"INSERT INTO Recipes (Name, Description) VALUES ('Old', '')"});
         }},
        {"a picture 258 pixels wide",
         [](const QString& path) {
             // In the PNG header the width is stored big-endian in bytes 16 to 19, so 258 puts 2
             // in byte 19.
             ASSERT_TRUE(QImage(258, 1, QImage::Format_RGB32).save(path, "PNG"));
         }},
        {"20 bytes", [](const QString& path) { writeBytes(path, QByteArray(19, 'x') + '\x02'); }},
    };
    const struct {
        const char* label;
        QString reason;
        // Makes the output at the target fail; what it returns undoes that.
        std::function<std::function<void()>(const QString&)> prepare;
        bool asAnotherUser;
    } failures[] = {
        {"the rename over a mount point", QStringLiteral("Device or resource busy"),
         [](const QString& target) -> std::function<void()> {
             const QByteArray name = QFile::encodeName(target);
             // Bind-mounting the target onto itself makes it a mount point that rename cannot
             // replace; an empty function reports that mounting was refused.
             if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0) {
                 return {};
             }
             // A lazy unmount leaves the target an ordinary file again for the checks.
             return [name] { ::umount2(name.constData(), MNT_DETACH); };
         },
         false},
        {"every kept name of a write into another user's file taken", QStringLiteral("File exists"),
         [](const QString& target) -> std::function<void()> {
             ::chown(QFile::encodeName(target).constData(), kDaemon, kDaemonGroup);
             ::chmod(QFile::encodeName(target).constData(), 0666);
             // Creates every name keptName gives for numbers 1 to 1000 beside the target, so a
             // write into another user's file finds none free.
             for (int number = 1; number <= 1000; ++number) {
                 writeBytes(QFileInfo(target).dir().filePath(
                                base::ReplacementFile::keptName(target, number)),
                            {});
             }
             return [] {};
         },
         true},
        {"a side file that the user may not remove", QStringLiteral("Operation not permitted"),
         [](const QString& target) -> std::function<void()> {
             ::chmod(QFile::encodeName(QFileInfo(target).path()).constData(), 01777);
             ::chown(QFile::encodeName(target).constData(), kNobody, kNogroup);
             // In the sticky folder this root-owned -journal cannot be removed by nobody, who runs
             // the output on the target now given to nobody.
             writeBytes(target + "-journal", {});
             return [] {};
         },
         true},
    };
    for (const auto& f : failures) {
        for (const auto& file : files) {
            for (const Output& output : databaseOutputs(id, dataPath("out/earlier.sqlite"))) {
                SCOPED_TRACE(std::string(output.label) + " onto " + file.label + ", " + f.label);
                emptySharedFolder();
                const QString target = dataPath("out/earlier.sqlite");
                file.make(target);
                const std::function<void()> undo = f.prepare(target);
                // Mounting may be refused even to root; the whole test then stops as skipped.
                if (!undo) {
                    GTEST_SKIP() << "the system refuses to mount here";
                }
                const QByteArray before = fileBytes(target);
                const QStringList sides = sideFiles(target);
                dialogs->messages.clear();
                {
                    std::optional<ActingAs> user;
                    if (f.asAnotherUser) {
                        user.emplace(kNobody, kNogroup);
                    }
                    output.run();
                }
                // Undone before the checks, so they read the target as an ordinary file.
                undo();
                EXPECT_EQ(dialogs->messages, QStringList{output.failure + f.reason});
                EXPECT_EQ(fileBytes(target), before);
                // Side files must match by digest, so a -wal holding the only copy of a row is
                // untouched.
                EXPECT_EQ(sideFiles(target), sides);
            }
        }
    }
    // What the -wal held still reads with its file.
    emptySharedFolder();
    const QString target = dataPath("out/earlier.sqlite");
    // Repeats the mount failure on the WAL case and then opens the file: SQLite must still find
    // the Hot1 row that only the -wal holds.
    files[0].make(target);
    const std::function<void()> undo = failures[0].prepare(target);
    backupTo(target);
    undo();
    EXPECT_TRUE(openedRows(target).join(u'\n').contains("Hot1"));
}
