#pragma once

#include "platform/sqlite/SqliteHandle.h"

#include <QString>

namespace platform {

// What the database's text is stored in, as PRAGMA encoding names it ("UTF-8", "UTF-16le",
// "UTF-16be"). Throws DatabaseException.
QString textEncoding(sqlite3* db);

// A copy of the database on a connection of its own, with its text in the encoding, in a
// temporary file that goes with the connection. SQLite's backup copies pages as they are,
// and a connection that has read a database in one encoding fails on it in another until it
// is opened again: so a database is copied in the encoding of the one it replaces. Tables
// with their rows (an INTEGER PRIMARY KEY keeps its values), indexes, the AUTOINCREMENT
// counters and the user version come along. Failures throw DatabaseException.
SqliteConnection copyInEncoding(sqlite3* source, const QString& encoding);

} // namespace platform
