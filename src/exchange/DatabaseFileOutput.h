#pragma once

#include <QString>

namespace platform {
class SQLiteDatabase;
}

// Writes a copy of the database over the file the user chose, as a DatabaseSnapshot: whoever
// opens the file then finds exactly that copy. A file that another program has open is left
// as it is and refused with IOException "The chosen file is open in another program.".
// Other failures throw IOException with the system's reason.
void writeDatabaseFile(platform::SQLiteDatabase& source, const QString& target);
