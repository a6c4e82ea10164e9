#include "store/Recipe.h"

#include "base/Exceptions.h"
#include "store/RecipeColumns.h"

namespace {
QString Recipe::*fieldOf(const QString& column)
{
    if (column == u"id") {
        return &Recipe::id;
    }
    for (const RecipeColumn& known : recipeColumns()) {
        if (known.column == column) {
            return known.field;
        }
    }
    Q_UNREACHABLE();
    return nullptr;
}
} // namespace

QString Recipe::value(const QString& column) const
{
    if (const auto reason = unreadable.constFind(column); reason != unreadable.cend()) {
        throw base::InvalidArgumentException(*reason);
    }
    return this->*fieldOf(column);
}

QString Recipe::valueOr(const QString& column, const QString& fallback) const
{
    return unreadable.contains(column) ? fallback : this->*fieldOf(column);
}
