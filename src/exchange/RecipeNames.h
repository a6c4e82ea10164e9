#pragma once

#include <QString>

namespace platform {
class SQLiteDatabase;
}

// True when a recipe of exactly that name is stored; a database failure counts as no.
bool RecipeExistsByName(platform::SQLiteDatabase& recipes, const QString& name);

// The name followed by " (n)" for the first n from 1 that no stored recipe bears.
QString GetUniqueRecipeName(platform::SQLiteDatabase& recipes, const QString& name);
