/*
 * Checks the recipe form in a fixed order (name, description, servings, preparation time) and
 * returns the first problem along with the field it belongs to. Name and description are required.
 * Servings and preparation time are optional whole numbers with their own lower bounds.
 */
#include "editor/RecipeCheck.h"

#include "store/RecipeStatements.h"
#include "store/SqlText.h"

namespace {
// Checks an optional whole number: the three messages say "not a number", "not a whole
// number we can take" and "out of range".
std::optional<QString> wholeNumberProblem(const QString& text, qint64 minimum,
                                          const QString& notNumber, const QString& notValid,
                                          const QString& outOfRange)
{
    // An empty text is allowed. Callers pass trimmed text, so whitespace alone counts as empty
    // too.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    if (!IsNumeric(text)) {
        return notNumber;
    }
    // IsNumeric runs first. A text it accepts that parseWholeNumber then rejects gets the notValid
    // message instead of notNumber.
    const std::optional<qint64> value = parseWholeNumber(text);
    if (!value) {
        return notValid;
    }
    // The minimum is 1 for servings and 0 for preparation time, so a servings value of 0 gets the
    // out-of-range message, while a preparation time of 0 passes.
    if (*value < minimum) {
        return outOfRange;
    }
    return std::nullopt;
}
} // namespace

std::optional<RecipeProblem> checkRecipeInput(const QString& name, const QString& description,
                                              const QString& servings, const QString& prepTime)
{
    // A name made only of whitespace counts as missing.
    if (name.trimmed().isEmpty()) {
        return RecipeProblem{QStringLiteral("Recipe name is required."), RecipeProblem::Name};
    }
    if (description.trimmed().isEmpty()) {
        return RecipeProblem{QStringLiteral("Recipe description is required."),
                             RecipeProblem::Description};
    }
    if (auto problem =
            wholeNumberProblem(servings.trimmed(), 1, QStringLiteral("Servings must be a number."),
                               QStringLiteral("Servings must be a valid number."),
                               QStringLiteral("Servings must be a positive number."))) {
        return RecipeProblem{*problem, RecipeProblem::Servings};
    }
    if (auto problem = wholeNumberProblem(
            prepTime.trimmed(), 0, QStringLiteral("Preparation time must be a number."),
            QStringLiteral("Preparation time must be a valid number."),
            QStringLiteral("Preparation time cannot be negative."))) {
        return RecipeProblem{*problem, RecipeProblem::PrepTime};
    }
    return std::nullopt;
}
