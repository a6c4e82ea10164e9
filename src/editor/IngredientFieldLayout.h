#pragma once

// Left edges and widths of the ingredient name, quantity and unit fields.
struct IngredientFieldPlaces {
    int nameLeft;
    int nameWidth;
    int quantityLeft;
    int quantityWidth;
    int unitLeft;
    int unitWidth;
};

// Puts the entry fields under the list's Name, Quantity and Unit columns. The list's own
// width counts only once it holds more than four rows, less its scroll bar.
IngredientFieldPlaces ingredientFieldLayout(int instructionsWidth, int listWidth, int rowCount);
