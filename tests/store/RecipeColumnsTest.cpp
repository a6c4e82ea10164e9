#include "base/Exceptions.h"
#include "store/Recipe.h"

#include <gtest/gtest.h>

TEST(RecipeColumnsTest, EachColumnIsFoundByItsOwnNameAndANameOfNoneThrows)
{
    // The table is indexed by the enumerators: an entry out of their order would answer for
    // another column.
    for (const RecipeColumn& column : allRecipeColumns()) {
        EXPECT_EQ(&recipeColumn(column.id), &column) << column.name.toStdString();
    }
    EXPECT_THROW(recipeColumn(RecipeColumnId(99)), base::InvalidArgumentException);

    Recipe recipe;
    recipe.prepTime = "20";
    recipe.unreadable.insert(RecipeColumnId::Servings, "Column not found: Servings");
    EXPECT_EQ(recipe.value(RecipeColumnId::TimeToPrepare), "20");
    EXPECT_EQ(recipe.valueOr(RecipeColumnId::Servings, "none"), "none");
    EXPECT_THROW(recipe.value(RecipeColumnId::Servings), base::InvalidArgumentException);
}
