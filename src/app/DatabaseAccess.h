#pragma once

#include "base/Exceptions.h"

#include <QString>
#include <optional>

namespace platform {
class SQLiteDatabase;
}

// Whether a user of the recipe database connects it first, or takes it as it finds it (the
// recipe deletion, the backup and the restore).
enum class Connecting { Connect, AsFound };

// There is no App.db: the application's opening has not assigned it.
class NoDatabaseException : public base::DatabaseException {
public:
    NoDatabaseException() : DatabaseException(QStringLiteral("Database is not available")) {}
};

// App.db, the recipe database: the one way to reach it. Connects it when it is not connected,
// unless `connecting` is AsFound. Throws NoDatabaseException when there is none, and the
// engine's DatabaseException when connecting fails.
platform::SQLiteDatabase& EnsureDatabaseConnected(Connecting connecting = Connecting::Connect);

// What a caller says when it cannot have the recipe database.
struct DatabaseFailureReport {
    QString connectFailed;          // followed by the reason
    std::optional<QString> missing; // for a missing App.db; none: connectFailed and the reason
    bool debugOutputOnly = false;   // a line in the debug output instead of a message box
};

// App.db as EnsureDatabaseConnected gives it, or null once the failure was reported.
platform::SQLiteDatabase* databaseOrReport(const DatabaseFailureReport& report,
                                           Connecting connecting = Connecting::Connect);

// No save may replace the live recipe database file or its journal, write-ahead log or
// shared-memory file: throws IOException ("The chosen file is the recipe database.") when
// the path names one of them, also through a link or "..", and also when that file does not
// exist yet. An empty path names no file.
void refuseRecipeDatabaseFile(const QString& path);
