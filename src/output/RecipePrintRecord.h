#pragma once

#include <QString>
#include <optional>

namespace platform {
class SQLiteDatabase;
}

// One recipe as every output (report, HTML page, Word document) reads it: each field as
// text, NULL as "".
struct RecipePrintRecord {
    QString ID;
    QString Name;
    QString Description;
    QString Instructions;
    QString Servings;
    QString PrepTime;
    QString Difficulty;
    QString Rating;
    QString Category;
    QString CuisineType;
    QString CookingMethod;
    QString Ingredients;
};

// The recipe with that id, or nothing when there is no such row or the read failed (the
// failure goes to the debug log). Runs on the connection as it finds it.
std::optional<RecipePrintRecord> GetRecipeForPrint(platform::SQLiteDatabase& db, qint64 id);
