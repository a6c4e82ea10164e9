#include "store/RecipeSchema.h"

namespace RecipeSchema {

const QString CreateRecipes = QStringLiteral(
    R"(CREATE TABLE IF NOT EXISTS "Recipes" ("id" INTEGER NOT NULL UNIQUE, "Name" TEXT NOT NULL, )"
    R"("Description" TEXT NOT NULL, "Ingredients" TEXT, "Instructions" TEXT, )"
    R"("Time To Prepare" INTEGER, "Servings" INTEGER, "Cuisine Type" TEXT, )"
    R"("Cooking Method" TEXT, "Category" TEXT, "Difficulty Level" INTEGER, "Ratings" INTEGER, )"
    R"(PRIMARY KEY("id" AUTOINCREMENT)))");
const QString CreateCategories =
    QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "Categories" ("id" INTEGER NOT NULL UNIQUE, )"
                   R"("Category" TEXT NOT NULL UNIQUE, PRIMARY KEY("id" AUTOINCREMENT)))");
const QString CreateCuisine =
    QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "Cuisine" ("id" INTEGER NOT NULL UNIQUE, )"
                   R"("Cuisine Type" TEXT NOT NULL UNIQUE, PRIMARY KEY("id" AUTOINCREMENT)))");
const QString CreateMethod =
    QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "Method" ("id" INTEGER NOT NULL UNIQUE, )"
                   R"("Cooking Method" TEXT NOT NULL UNIQUE, PRIMARY KEY("id" AUTOINCREMENT)))");

namespace {

// The default rows, written as UTF-8 literals.
QStringList fromUtf8(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts) {
        list << QString::fromUtf8(text);
    }
    return list;
}

} // namespace

QStringList createStatements()
{
    return {CreateRecipes, CreateCategories, CreateCuisine, CreateMethod};
}

const std::vector<LookupTable>& lookupTables()
{
    static const std::vector<LookupTable> tables{
        {QStringLiteral("Categories"), RecipeColumnId::Category, CreateCategories,
         fromUtf8({"Breakfast", "Brunch", "Lunch", "Dinner", "Dessert", "Appetizers",
                   "Soups & Stews", "Salads", "Side Dishes", "Beverages", "Vegetarian", "Vegan",
                   "Gluten-Free", "Dairy-Free", "Quick Meals", "Slow Cooker", "Instant Pot"}),
         QStringLiteral("category"), QStringLiteral("categories")},
        {QStringLiteral("Cuisine"), RecipeColumnId::CuisineType, CreateCuisine,
         fromUtf8({"Italian", "Mexican", "American", "French", "Japanese", "Chinese", "Indian",
                   "Thai", "Greek", "Spanish", "Middle Eastern", "Caribbean", "Vietnamese",
                   "Korean", "British", "Turkish", "African", "Mediterranean"}),
         QStringLiteral("cuisine type"), QStringLiteral("cuisine types")},
        {QStringLiteral("Method"), RecipeColumnId::CookingMethod, CreateMethod,
         fromUtf8({"Bake",     "Roast",       "Grill",
                   "Broil",    "Rotisserie",  "Saut\u00e9",
                   "Deep-Fry", "Shallow-Fry", "Stir-fry",
                   "Sear",     "Steam",       "Boil",
                   "Simmer",   "Poach",       "Braise",
                   "Stew",     "Sous Vide",   "Pressure Cook",
                   "Blanch",   "Pickle",      "Bain-Marie (Water Bath)",
                   "Smoke",    "Barbecue"}),
         QStringLiteral("cooking method"), QStringLiteral("cooking methods")},
    };
    return tables;
}

const LookupTable& lookupTable(Lookup which)
{
    return lookupTables().at(size_t(which));
}

QStringList tableNames()
{
    QStringList names{QStringLiteral("Recipes")};
    for (const LookupTable& lookup : lookupTables()) {
        names << lookup.table;
    }
    return names;
}

QString LookupTable::valueColumn() const
{
    return recipeColumn(column).name;
}

QString LookupTable::createdLine() const
{
    return table + QStringLiteral(" table created successfully");
}

QString LookupTable::storedPrefix() const
{
    return QStringLiteral("Added ") + noun + QStringLiteral(": ");
}

QString LookupTable::refusedPrefix() const
{
    return QStringLiteral("Error adding ") + noun + QStringLiteral(" '");
}

QString LookupTable::summaryWord() const
{
    return u' ' + plural;
}

QString LookupTable::failureText() const
{
    return QStringLiteral("Failed to create ") + table + QStringLiteral(" table: ");
}

} // namespace RecipeSchema
