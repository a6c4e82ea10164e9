#include "exchange/RecipeNames.h"

#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "store/RecipeStore.h"

bool RecipeExistsByName(platform::SQLiteDatabase& recipes, const QString& name)
{
    // The name comes from an import file: it is bound, never part of the SQL text.
    try {
        return RecipeStore(recipes).countNamed(name) > 0;
    } catch (const base::DatabaseException& e) {
        base::DebugLog(QStringLiteral("Error checking if recipe exists: ") + e.Message);
        throw;
    }
}

QString GetUniqueRecipeName(platform::SQLiteDatabase& recipes, const QString& name)
{
    for (qint64 number = 1;; ++number) {
        const QString candidate = name + QStringLiteral(" (") + QString::number(number) + u')';
        if (!RecipeExistsByName(recipes, candidate)) {
            return candidate;
        }
    }
}
