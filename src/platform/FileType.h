#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A file type the open and save dialogs filter by. Nothing is registered with the system.
struct FileType {
    QString Name;
    QString Extensions; // ".htm;.html"
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    bool Imported = false;
    QString ConformsTo;
    QString UTI;

    // The extensions without their leading point.
    QStringList suffixes() const;
    // A Qt dialog filter: the type's name and its patterns, e.g. "text/html (*.htm *.html)".
    QString filter() const;
    // What a save dialog appends when the user types no extension: the default file name's
    // extension when it is one of the type's, else the type's first.
    QString defaultSuffix(const QString& defaultName = {}) const;
    // The chosen path as it is saved: with the default suffix appended unless its name ends
    // in one of the type's extensions, in any letter case ("Mrs. Smith's pie" gets one too).
    QString withOwnSuffix(const QString& chosen, const QString& defaultName = {}) const;
};

} // namespace platform
