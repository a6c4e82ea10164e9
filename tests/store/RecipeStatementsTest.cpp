/*
 * Checks the exact SQL text built for a new recipe and for an update, and how plainDecimal
 * rewrites typed numbers before they go into a statement.
 */
#include "store/RecipeStatements.h"
#include "store/Recipe.h"

#include <gtest/gtest.h>

TEST(RecipeStatementsTest, StatementTextsAreExact)
{
    Recipe soup;
    soup.name = "Tom's Soup";
    soup.description = "Hearty";
    soup.ingredients = "[]";
    soup.instructions = "Simmer.";
    soup.prepTime = "30";
    soup.servings = "4";
    soup.method = "Simmer";
    soup.difficulty = "3";
    // Apostrophes are doubled inside quoted text. Unset text fields such as cuisine and category
    // are written as '', number fields go in bare, and the unset rating becomes NULL.
    EXPECT_EQ(newRecipeInsertSql(soup),
              R"(INSERT INTO Recipes ("Name", "Description", "Ingredients", "Instructions", )"
              R"("Time To Prepare", "Servings", "Cuisine Type", "Cooking Method", "Category", )"
              R"("Difficulty Level", "Ratings") VALUES ('Tom''s Soup', 'Hearty', '[]', )"
              R"('Simmer.', 30, 4, '', 'Simmer', '', 3, NULL))");

    Recipe pancakes;
    pancakes.name = "Granny's Pancakes";
    pancakes.description = "Fluffy";
    pancakes.ingredients = "[]";
    pancakes.instructions = "Mix and fry";
    pancakes.prepTime = "020";
    pancakes.servings = "4";
    pancakes.cuisine = "American";
    pancakes.category = "Breakfast";
    pancakes.difficulty = "3";
    pancakes.rating = "8";
    // With an empty kept set every column is written. The typed prepTime "020" reaches the
    // statement as 20, and the row is chosen by its id.
    EXPECT_EQ(recipeUpdateSql(pancakes, 12, {}),
              R"(UPDATE Recipes SET "Name" = 'Granny''s Pancakes', "Description" = 'Fluffy', )"
              R"("Ingredients" = '[]', "Instructions" = 'Mix and fry', "Time To Prepare" = 20, )"
              R"("Servings" = 4, "Cuisine Type" = 'American', "Cooking Method" = '', )"
              R"("Category" = 'Breakfast', "Difficulty Level" = 3, "Ratings" = 8 WHERE id = 12)");

    // Each pair is the typed text and the form that is written. Leading zeros, trailing fractional
    // zeros and the sign of zero are dropped, so "-007.0" becomes "-7".
    const std::pair<const char*, const char*> plain[] = {
        {"045", "45"}, {"12.50", "12.5"}, {"-0", "0"}, {"-007.0", "-7"}, {"0.0", "0"}};
    for (const auto& [typed, written] : plain) {
        EXPECT_EQ(plainDecimal(typed), written) << typed;
    }
}
