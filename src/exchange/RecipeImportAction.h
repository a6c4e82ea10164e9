#pragma once

#include <functional>

// File > Import A Recipe: stores the recipe of an exchange file that the user picks as a
// new recipe, asking first when its name is taken; reloadList runs after a success.
void importRecipeFile(const std::function<void()>& reloadList);
