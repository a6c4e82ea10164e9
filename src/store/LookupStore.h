#pragma once

#include <QString>
#include <vector>

namespace platform {
class SQLiteDatabase;
}
namespace RecipeSchema {
struct LookupTable;
}

// Every query and statement on one lookup table (Categories, Cuisine or Method), over one
// database: the recipe database, an exchange file being written or one being read. Values
// are always bound; only the table's and column's names enter the SQL text. Failures are
// the database's exceptions; what a failure means to the user is for the caller to say.
class LookupStore {
public:
    // A lookup list shows its values in a popup; a longer value is no list entry.
    static constexpr int LongestValue = 255;

    struct Entry {
        qint64 id;
        QString value;
    };
    // A value as an exchange file offers it; one too long for a list is not even read.
    struct OfferedValue {
        QString value;
        bool tooLong;
    };

    LookupStore(platform::SQLiteDatabase& db, const RecipeSchema::LookupTable& table);

    // Every row, ordered by value.
    std::vector<Entry> entries();
    // Every row's value as stored, longer ones than LongestValue marked instead of read, so
    // that no such value leaves the engine.
    std::vector<OfferedValue> offeredValues();
    // True when a row holds exactly that value.
    bool contains(const QString& value);
    void add(const QString& value);

private:
    platform::SQLiteDatabase& m_db;
    QString m_table;
    QString m_column;
};
