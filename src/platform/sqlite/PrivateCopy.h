#pragma once

#include <QString>
#include <QTemporaryDir>

namespace platform {

// A copy of an outside SQLite file, with its -wal, in a temporary folder of its own, so
// that reading it writes nothing beside the user's file (no -shm, no -wal, no rolled-back
// journal) and files on read-only media can be read. The -wal is folded into the copy,
// which is then one file in rollback-journal mode. The folder goes with the object.
// Failures throw DatabaseException.
class PrivateCopy {
public:
    explicit PrivateCopy(const QString& source);

    QString path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    QString m_path;
};

} // namespace platform
