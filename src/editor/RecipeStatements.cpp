/*
 * Builds the SQL text of the recipe editor's INSERT and UPDATE statements and checks the form's
 * name, description, servings and preparation time. Both statements take their values from
 * valueTexts, whose entries line up one for one with RecipeFormColumns(), so the two lists must
 * keep the same eleven columns in the same order. Texts are quoted through EscapeSQL. Numbers go
 * in only when IsNumeric accepts them and otherwise become NULL, and an absent difficulty or
 * rating row also becomes NULL. CheckRecipeInput reports only the first problem it meets.
 */
#include "editor/RecipeStatements.h"

#include "app/SqlText.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>

namespace {
QString quoted(const QString& text)
{
    // Single quotes around the escaped text make it a SQL string literal.
    return u'\'' + EscapeSQL(text) + u'\'';
}

QString numberOrNull(const QString& text, bool plain)
{
    // Empty or non-numeric text becomes NULL instead of being refused, so a statement is produced
    // for any input.
    if (text.isEmpty() || !IsNumeric(text)) {
        return QStringLiteral("NULL");
    }
    // Only the UPDATE asks for the plain form: the INSERT stores "007.50" as typed, while the
    // UPDATE stores it as "7.5".
    return plain ? PlainDecimal(text) : text;
}

QString rowNumberOrNull(std::optional<int> number)
{
    return number ? QString::number(*number) : QStringLiteral("NULL");
}

QString columnInSql(const QString& column)
{
    // Double quotes are needed because several column names hold spaces, such as "Time To
    // Prepare".
    return u'"' + column + u'"';
}

// The SQL text of each column's value, in the order of RecipeFormColumns().
QStringList valueTexts(const RecipeInput& recipe, bool plainNumbers)
{
    return {quoted(recipe.name),
            quoted(recipe.description),
            quoted(recipe.ingredients),
            quoted(recipe.instructions),
            numberOrNull(recipe.prepTime, plainNumbers),
            numberOrNull(recipe.servings, plainNumbers),
            quoted(recipe.cuisine),
            quoted(recipe.method),
            quoted(recipe.category),
            rowNumberOrNull(recipe.difficulty),
            rowNumberOrNull(recipe.rating)};
}

// Checks an optional whole number: the three messages say "not a number", "not a whole
// number we can take" and "out of range".
std::optional<QString> wholeNumberProblem(const QString& text, qint64 minimum,
                                          const QString& notNumber, const QString& notValid,
                                          const QString& outOfRange)
{
    // An empty field is optional and passes; only typed text is checked.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    if (!IsNumeric(text)) {
        return notNumber;
    }
    const std::optional<qint64> value = ParseWholeNumber(text);
    if (!value) {
        return notValid;
    }
    // Example: servings "0" is below its minimum of 1 and gives "Servings must be a positive
    // number.", while a preparation time of "0" meets its minimum of 0.
    if (*value < minimum) {
        return outOfRange;
    }
    return std::nullopt;
}
} // namespace

std::optional<qint64> ParseWholeNumber(const QString& text)
{
    // \A and \z anchor the pattern to the whole text, so "+5", " 5" and "5x" do not match. Being
    // static, the pattern is compiled only once.
    static const QRegularExpression whole(QStringLiteral("\\A-?[0-9]+\\z"));
    if (!whole.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // The pattern admits digit strings past 64 bits, such as "9223372036854775808"; toLongLong
    // then clears ok, and the result is empty.
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

qint64 StoredWholeNumber(const QString& stored)
{
    const std::optional<qint64> number = ParseWholeNumber(stored);
    if (!number) {
        throw platform::InvalidArgumentException(QStringLiteral("Not a whole number: ") + stored);
    }
    return *number;
}

QString PlainDecimal(const QString& number)
{
    const bool negative = number.startsWith(u'-');
    QString whole = negative ? number.mid(1) : number;
    QString fraction;
    if (const qsizetype point = whole.indexOf(u'.'); point >= 0) {
        fraction = whole.mid(point + 1);
        whole.truncate(point);
    }
    // Example: "-007.500" splits into whole "007" and fraction "500", which become "7" and "5",
    // giving "-7.5". At least one whole digit stays, so "000" becomes "0".
    while (whole.size() > 1 && whole.startsWith(u'0')) {
        whole.remove(0, 1);
    }
    while (fraction.endsWith(u'0')) {
        fraction.chop(1);
    }
    QString plain = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    // A value that reduces to zero loses its minus sign, so "-0.00" gives "0".
    return negative && plain != u"0" ? u'-' + plain : plain;
}

const QStringList& RecipeFormColumns()
{
    static const QStringList columns = {QStringLiteral("Name"),
                                        QStringLiteral("Description"),
                                        QStringLiteral("Ingredients"),
                                        QStringLiteral("Instructions"),
                                        QStringLiteral("Time To Prepare"),
                                        QStringLiteral("Servings"),
                                        QStringLiteral("Cuisine Type"),
                                        QStringLiteral("Cooking Method"),
                                        QStringLiteral("Category"),
                                        QStringLiteral("Difficulty Level"),
                                        QStringLiteral("Ratings")};
    return columns;
}

QString NewRecipeInsertSQL(const RecipeInput& recipe)
{
    QStringList names;
    for (const QString& column : RecipeFormColumns()) {
        names << columnInSql(column);
    }
    // Example: with no rating row chosen, the statement ends in ..., "Ratings") VALUES (...,
    // NULL).
    return QStringLiteral("INSERT INTO Recipes (") + names.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + valueTexts(recipe, false).join(QStringLiteral(", ")) +
           u')';
}

QString RecipeUpdateSQL(const RecipeInput& recipe, qint64 id)
{
    const QStringList values = valueTexts(recipe, true);
    QStringList assignments;
    // i indexes both values and RecipeFormColumns(), which list the same columns in the same
    // order.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString column = columnInSql(RecipeFormColumns().at(i));
        const bool kept = recipe.keptColumns.contains(RecipeFormColumns().at(i));
        // A kept column is assigned to itself, as "Ratings" = "Ratings", so the row keeps its
        // stored value.
        assignments << column + QStringLiteral(" = ") + (kept ? column : values.at(i));
    }
    return QStringLiteral("UPDATE Recipes SET ") + assignments.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE id = ") + QString::number(id);
}

std::optional<RecipeProblem> CheckRecipeInput(const QString& name, const QString& description,
                                              const QString& servings, const QString& prepTime)
{
    // The checks return at the first failure, so a missing name hides every later problem.
    if (name.trimmed().isEmpty()) {
        return RecipeProblem{QStringLiteral("Recipe name is required."), RecipeProblem::Name};
    }
    if (description.trimmed().isEmpty()) {
        return RecipeProblem{QStringLiteral("Recipe description is required."),
                             RecipeProblem::Description};
    }
    // Servings and preparation time are trimmed first, so text made only of blanks counts as empty
    // and passes.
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
