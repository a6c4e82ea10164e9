#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The columns of Recipes the editor writes, in the order of its statements.
const QStringList& RecipeFormColumns();

// A recipe as the editor form gives it: texts trimmed, lookup values empty when none is
// chosen, difficulty and rating 1 to 10 or none when no row is selected.
struct RecipeInput {
    QString name;
    QString description;
    QString ingredients;
    QString instructions;
    QString prepTime;
    QString servings;
    QString cuisine;
    QString method;
    QString category;
    std::optional<int> difficulty;
    std::optional<int> rating;
    // Columns the user left as they were loaded: an update keeps their stored values.
    QSet<QString> keptColumns;
};

// A whole number typed by a user: exactly -?[0-9]+ within 64 bits.
std::optional<qint64> ParseWholeNumber(const QString& text);

// A stored whole number; anything else throws InvalidArgumentException, a failure of the
// step that reads it.
qint64 StoredWholeNumber(const QString& stored);

// A number IsNumeric accepts, without leading zeros, trailing fraction zeros or "-0".
QString PlainDecimal(const QString& number);

// The INSERT of a new recipe as SQL text; numbers go in as typed when IsNumeric takes them.
QString NewRecipeInsertSQL(const RecipeInput& recipe);

// The UPDATE of recipe `id` as SQL text; numbers go in as plain decimals, and each kept
// column is set to itself.
QString RecipeUpdateSQL(const RecipeInput& recipe, qint64 id);

// The first thing wrong with the form's name, description, servings and preparation time.
struct RecipeProblem {
    enum Field { Name, Description, Servings, PrepTime };
    QString message;
    Field field;
};
std::optional<RecipeProblem> CheckRecipeInput(const QString& name, const QString& description,
                                              const QString& servings, const QString& prepTime);
