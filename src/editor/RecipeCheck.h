#pragma once

#include <QString>
#include <optional>

// The first thing wrong with the form's name, description, servings and preparation time.
struct RecipeProblem {
    enum Field { Name, Description, Servings, PrepTime };
    QString message;
    Field field;
};
std::optional<RecipeProblem> checkRecipeInput(const QString& name, const QString& description,
                                              const QString& servings, const QString& prepTime);
