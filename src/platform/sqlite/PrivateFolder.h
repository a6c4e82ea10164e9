#pragma once

#include <QString>

namespace platform {

// A new folder of the program's own in the system's temporary folder, removed with
// everything in it when the object goes. It is locked while it lives, so that a later start
// of the program removes it only when the run that made it was killed before it could.
// Failures throw DatabaseException with the system's reason.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();

    QString filePath(const QString& name) const;

    // Removes the folders of this kind that ended runs of this user left behind; folders in
    // use by a running program stay.
    static void removeLeftovers();

private:
    Q_DISABLE_COPY(PrivateFolder)

    QString m_path;
    int m_descriptor = -1;
};

} // namespace platform
