#pragma once

#include <QString>
#include <QVariant>

// One row of the recipe list: the id, the name, and the servings in the kind they are stored
// in (null when NULL).
struct RecipeSummary {
    qint64 id = 0;
    QString name;
    QVariant servings;
};
