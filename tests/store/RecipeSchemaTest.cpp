#include "store/RecipeSchema.h"

#include <gtest/gtest.h>

// Other installations read these tables, and the restore and import checks compare their
// layout: the statements stay as every earlier version wrote them into the file.
TEST(RecipeSchemaTest, TablesAreCreatedAsEveryEarlierVersionCreatedThem)
{
    EXPECT_EQ(
        RecipeSchema::createStatements(),
        QStringList({
            R"(CREATE TABLE IF NOT EXISTS "Recipes" ("id" INTEGER NOT NULL UNIQUE, )"
            R"("Name" TEXT NOT NULL, "Description" TEXT NOT NULL, "Ingredients" TEXT, )"
            R"("Instructions" TEXT, "Time To Prepare" INTEGER, "Servings" INTEGER, )"
            R"("Cuisine Type" TEXT, "Cooking Method" TEXT, "Category" TEXT, )"
            R"("Difficulty Level" INTEGER, "Ratings" INTEGER, PRIMARY KEY("id" AUTOINCREMENT)))",
            R"(CREATE TABLE IF NOT EXISTS "Categories" ("id" INTEGER NOT NULL UNIQUE, )"
            R"("Category" TEXT NOT NULL UNIQUE, PRIMARY KEY("id" AUTOINCREMENT)))",
            R"(CREATE TABLE IF NOT EXISTS "Cuisine" ("id" INTEGER NOT NULL UNIQUE, )"
            R"("Cuisine Type" TEXT NOT NULL UNIQUE, PRIMARY KEY("id" AUTOINCREMENT)))",
            R"(CREATE TABLE IF NOT EXISTS "Method" ("id" INTEGER NOT NULL UNIQUE, )"
            R"("Cooking Method" TEXT NOT NULL UNIQUE, PRIMARY KEY("id" AUTOINCREMENT)))",
        }));
    EXPECT_EQ(RecipeSchema::tableNames(),
              QStringList({"Recipes", "Categories", "Cuisine", "Method"}));
}
