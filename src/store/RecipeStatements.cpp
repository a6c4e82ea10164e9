/*
 * Turns a Recipe into SQL text for an INSERT or UPDATE, walking recipeColumns() so that values and
 * column names line up by position. Text columns go in as escaped, single-quoted literals. Number
 * columns go in only when IsNumeric accepts them and as NULL otherwise, and an update also
 * normalises them through plainDecimal. Whole numbers typed by the user or read back from storage
 * are parsed here as well.
 */
#include "store/RecipeStatements.h"

#include "base/Exceptions.h"
#include "store/Recipe.h"
#include "store/RecipeColumns.h"
#include "store/SqlText.h"

#include <QRegularExpression>

namespace {
QString quoted(const QString& text)
{
    // The text goes through EscapeSQL before it is wrapped, so the quotes added here are the only
    // ones that delimit it.
    return u'\'' + EscapeSQL(text) + u'\'';
}

QString numberOrNull(const QString& text, bool plain)
{
    // A value IsNumeric rejects, such as "abc" in Servings, becomes NULL rather than text in a
    // number column.
    if (text.isEmpty() || !IsNumeric(text)) {
        return QStringLiteral("NULL");
    }
    return plain ? plainDecimal(text) : text;
}

// The SQL text of each column's value, in the order of recipeColumns().
QStringList valueTexts(const Recipe& recipe, bool plainNumbers)
{
    QStringList texts;
    for (const RecipeColumn& column : recipeColumns()) {
        // field points to a QString member of Recipe, so recipe.*column.field reads that column's
        // text.
        const QString& text = recipe.*column.field;
        texts << (column.numeric() ? numberOrNull(text, plainNumbers) : quoted(text));
    }
    return texts;
}
} // namespace

std::optional<qint64> parseWholeNumber(const QString& text)
{
    // \A and \z anchor the whole string, so " 12", "+5", "1.0" and "12\n" all fail; a $ could let
    // the trailing newline through.
    static const QRegularExpression whole(QStringLiteral("\\A-?[0-9]+\\z"));
    if (!whole.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // The pattern allows any number of digits. toLongLong fails past 64 bits, e.g. on
    // "9223372036854775808", and that case gives nullopt.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

qint64 storedWholeNumber(const QString& stored)
{
    const std::optional<qint64> number = parseWholeNumber(stored);
    if (!number) {
        throw base::InvalidArgumentException(QStringLiteral("Not a whole number: ") + stored);
    }
    return *number;
}

QString plainDecimal(const QString& number)
{
    // "-007.50" gives "-7.5": whole "007" loses its zeros down to one digit and fraction "50"
    // becomes "5". "-0.0" gives "0", because the sign is dropped once nothing but zero remains.
    const bool negative = number.startsWith(u'-');
    QString whole = negative ? number.mid(1) : number;
    QString fraction;
    if (const qsizetype point = whole.indexOf(u'.'); point >= 0) {
        fraction = whole.mid(point + 1);
        whole.truncate(point);
    }
    while (whole.size() > 1 && whole.startsWith(u'0')) {
        whole.remove(0, 1);
    }
    while (fraction.endsWith(u'0')) {
        fraction.chop(1);
    }
    QString plain = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    return negative && plain != u"0" ? u'-' + plain : plain;
}

QString newRecipeInsert(const QStringList& values)
{
    QStringList names;
    for (const RecipeColumn& column : recipeColumns()) {
        names << quotedName(column.name);
    }
    return QStringLiteral("INSERT INTO ") + recipesTable() + QStringLiteral(" (") +
           names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           values.join(QStringLiteral(", ")) + u')';
}

QString newRecipeInsertSql(const Recipe& recipe)
{
    return newRecipeInsert(valueTexts(recipe, false));
}

QString recipeUpdateSql(const Recipe& recipe, qint64 id, const QSet<RecipeColumnId>& keptColumns)
{
    const QStringList values = valueTexts(recipe, true);
    QStringList assignments;
    for (qsizetype i = 0; i < values.size(); ++i) {
        // values came from valueTexts over recipeColumns(), so index i names the same column here.
        const RecipeColumn& column = recipeColumns()[size_t(i)];
        const QString name = quotedName(column.name);
        assignments << name + QStringLiteral(" = ") +
                           (keptColumns.contains(column.id) ? name : values.at(i));
    }
    return QStringLiteral("UPDATE ") + recipesTable() + QStringLiteral(" SET ") +
           assignments.join(QStringLiteral(", ")) + whereRecipeId(id);
}

QString whereRecipeId(qint64 id)
{
    // The id is a qint64 written out by QString::number, so it needs no quoting or escaping.
    return QStringLiteral(" WHERE ") + recipeColumnInSql(RecipeColumnId::Id) +
           QStringLiteral(" = ") + QString::number(id);
}
