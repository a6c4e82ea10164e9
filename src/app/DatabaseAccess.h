#pragma once

#include "platform/sqlite/SQLiteDatabase.h"

#include <QString>

// The connect step most database users start with: connects App.db when it is not
// connected. Throws DatabaseException ("Database is not available" when there is no
// App.db); the caller reports it under its own prefix.
platform::SQLiteDatabase& EnsureDatabaseConnected();

// App.db as it is, connected or not, for the users that must not connect it. Throws
// DatabaseException ("Database is not available") when there is none.
platform::SQLiteDatabase& RecipeDatabase();

// No save may replace the live recipe database file: throws IOException ("The chosen file
// is the recipe database.") when the path names it, also through a link or "..". An empty
// path names no file.
void RefuseRecipeDatabaseFile(const QString& path);
