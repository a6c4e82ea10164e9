#pragma once

#include <QString>

namespace platform {
class SQLiteDatabase;
}

// App.db, connected; null after telling the user why not, in the caller's words: `missing`
// when there is no App.db, `connectError` followed by the reason when connecting fails.
platform::SQLiteDatabase* ReachDatabase(const QString& missing, const QString& connectError);
