/*
 * Places the ingredient name, quantity and unit fields from one base width. The base is the
 * instructions width while the list holds up to four rows, and otherwise the list width less 15
 * for its scroll bar.
 */
#include "editor/IngredientFieldLayout.h"

namespace {
constexpr int kRowsWithoutScrollBar = 4;
constexpr int kScrollBarAllowance = 15;
constexpr int kNameLeft = 116;
constexpr int kGap = 2;
} // namespace

IngredientFieldPlaces ingredientFieldLayout(int instructionsWidth, int listWidth, int rowCount)
{
    // For example, with a base of 600 the name starts at 116 and is 392 wide, the quantity starts
    // at 510 and is 102 wide, and the unit starts at 614 and is 102 wide.
    const int base =
        rowCount > kRowsWithoutScrollBar ? listWidth - kScrollBarAllowance : instructionsWidth;
    IngredientFieldPlaces places{};
    places.nameLeft = kNameLeft;
    places.nameWidth = static_cast<int>(0.654 * base);
    places.quantityLeft = places.nameLeft + places.nameWidth + kGap;
    places.quantityWidth = static_cast<int>(0.17 * base);
    places.unitLeft = places.quantityLeft + places.quantityWidth + kGap;
    places.unitWidth = places.quantityWidth;
    return places;
}
