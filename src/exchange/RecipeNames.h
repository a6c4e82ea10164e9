#pragma once

#include <QString>

namespace platform {
class SQLiteDatabase;
}

// True when a recipe of exactly that name is stored. A failed query is logged and thrown on
// (DatabaseException): the answer decides what an import does.
bool RecipeExistsByName(platform::SQLiteDatabase& recipes, const QString& name);

// The name followed by " (n)" for the first n from 1 that no stored recipe bears. Throws
// DatabaseException when a stored name cannot be checked.
QString GetUniqueRecipeName(platform::SQLiteDatabase& recipes, const QString& name);
