#pragma once

#include <QString>

namespace platform {

// A file the user chose to read, open for reading. Only a regular file is opened for good:
// opening a pipe would wait for a writer for ever, and a device never ends. The open itself
// never waits. Failures throw DatabaseException with the system's reason, or "The chosen
// file is not a regular file.".
class OutsideFile {
public:
    explicit OutsideFile(const QString& path);
    ~OutsideFile();

    int descriptor() const { return m_descriptor; }
    qint64 size() const { return m_size; }
    // Up to `count` bytes from the file's start.
    QByteArray start(int count) const;
    // Whether the file begins with the 16 bytes that begin every SQLite database.
    bool hasSQLiteHeader() const;
    // Copies every byte to a new file at the path, which must not exist.
    void copyTo(const QString& path) const;

private:
    Q_DISABLE_COPY(OutsideFile)

    int m_descriptor = -1;
    qint64 m_size = 0;
};

} // namespace platform
