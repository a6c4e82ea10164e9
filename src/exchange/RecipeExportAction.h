#pragma once

namespace platform {
class ListBox;
}

// File > Export A Recipe: writes the recipe selected in the list into a new exchange file
// that the user names, and reports the outcome in a message box.
void exportSelectedRecipe(const platform::ListBox& recipeList);
