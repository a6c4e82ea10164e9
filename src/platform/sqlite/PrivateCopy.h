#pragma once

#include "platform/sqlite/PrivateFolder.h"

#include <QString>

namespace platform {

// A copy of the committed state of an outside SQLite file, as the engine would read it, in a
// PrivateFolder, so that reading it writes nothing beside the user's file and files on
// read-only media can be read. The copy holds one commit, whatever other programs write
// meanwhile: while no connection in WAL mode can run on the file unseen (there is no -shm, or
// one that no connection holds and no -wal), it is copied under a reader's lock, with a
// journal that a dead program left (rolled back in the copy) and a -wal (folded in);
// otherwise the engine reads it under WAL's own locks, which needs the -shm beside it.
// The copy is then one file in rollback-journal mode. Only a regular file with SQLite's
// header and regular side files are read. Failures throw DatabaseException ("database is
// locked" when one commit cannot be had within the busy timeout).
class PrivateCopy {
public:
    explicit PrivateCopy(const QString& source);

    QString path() const { return m_path; }

private:
    PrivateFolder m_folder;
    QString m_path;
};

} // namespace platform
