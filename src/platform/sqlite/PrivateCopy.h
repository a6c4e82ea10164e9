#pragma once

#include "platform/sqlite/PrivateFolder.h"

#include <QString>

namespace platform {

// A copy of the committed state of an outside SQLite file, as the engine would read it, in a
// PrivateFolder, so that reading it writes nothing beside the user's file (no -shm, no -wal,
// no rolled-back journal) and files on read-only media can be read. The file is copied under
// a reader's lock, so a program writing it meanwhile cannot mix two of its commits into the
// copy; a journal that a dead program left beside it comes along and is rolled back in the
// copy, and a -wal is folded in. The copy is then one file in rollback-journal mode.
// Only a regular file with SQLite's header is copied. Failures throw DatabaseException.
class PrivateCopy {
public:
    explicit PrivateCopy(const QString& source);

    QString path() const { return m_path; }

private:
    PrivateFolder m_folder;
    QString m_path;
};

} // namespace platform
