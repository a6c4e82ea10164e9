#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace base {

// A new, empty temporary file that is to replace a target file. It is made beside the file
// a save to the target really replaces (a link's resolved target, so the link stays a link
// and the final rename never crosses file systems), under a short name of its own, so any
// legal target name works. A target the user may not open for writing, or that is not a
// regular file, is refused at once. Commit renames it over that file, which it replaces with
// the old file's owner, group, mode and ACL; a file never committed is removed. Where the user
// cannot give a file the old owner and group (only root may give a file away), commit writes
// the new content into the old file instead. Before that write begins, the temporary file takes
// a visible name beside the target ("Recipes (new copy).sqlite") that no start of the program
// removes; it goes once the write succeeded, and a failure names it. While the temporary file
// lives, it is locked, so another start of the program leaves it alone. Failures throw
// IOException with the system's reason.
class ReplacementFile {
public:
    explicit ReplacementFile(const QString& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    QString path() const { return m_path; }
    // The file a commit replaces.
    QString target() const { return m_target; }

    // Writes every byte, asking the system again after a short write so that it names the
    // reason of a failure ("No space left on device").
    void write(const QByteArray& bytes);
    // Puts what was written on the disk, then puts the content in the target's place: the file
    // itself, or its bytes written into the target. Until then nothing of the target changes,
    // so a failure leaves it as it was. `afterReplace` runs once the content is in place, while
    // a copy written into the target is still kept beside it. The write opens and closes the
    // target, which drops the process's classic POSIX record locks on it: a caller that keeps
    // others off the target meanwhile locks its own open file (F_OFD_SETLK, flock), which stays
    // locked.
    void commit(const std::function<void()>& afterReplace = {});

    // The file a save to the path replaces: links followed, dangling ones included, and the
    // folder made absolute and free of links and "..".
    static QString resolvedTarget(const QString& path);
    // The name, beside the target, of the complete copy kept while the new content is written
    // into the target: "Recipes.sqlite" keeps it as "Recipes (new copy).sqlite", then, where
    // that is taken, as number 2 "Recipes (new copy 2).sqlite" and so on. Never hidden, and
    // shortened where it would be too long for the system.
    static QString keptName(const QString& target, int number);
    // Removes temporary files of this kind that an ended run left in the folder (a killed
    // program cannot remove its own); files in use by a running program stay.
    static void removeLeftovers(const QString& folder);

private:
    void takeOverTargetPermissions(const struct stat& status);
    // Copies the new content over the target's, which keeps the target's owner and rights.
    void writeIntoTarget();
    // Gives the temporary file, which holds the whole new content, its name for the user.
    void keepBesideTarget();
    void removeTemporaryFile();

    QString m_target;
    QString m_path;
    int m_descriptor = -1;
    // The replaced file's permissions, which the new file gets when it takes its place.
    std::optional<mode_t> m_targetMode;
    // Whether the new file could not have the replaced file's owner and group.
    bool m_writeIntoTarget = false;
};

} // namespace base
