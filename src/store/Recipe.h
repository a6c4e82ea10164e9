#pragma once

#include "store/RecipeColumns.h"

#include <QHash>
#include <QString>

// One recipe: the columns of a Recipes row, each as text. NULL reads as "", and a number
// stays the text it was stored or typed as.
struct Recipe {
    QString id;
    QString name;
    QString description;
    QString ingredients;
    QString instructions;
    QString prepTime; // TimeToPrepare
    QString servings;
    QString cuisine; // CuisineType
    QString method;  // CookingMethod
    QString category;
    QString difficulty; // DifficultyLevel
    QString rating;     // Ratings

    // The columns that the row did not have (a table of another layout, or a query that
    // named fewer), each with the reason; every reader decides what a missing column costs.
    QHash<RecipeColumnId, QString> unreadable;

    // The text of the column; one the row did not have throws InvalidArgumentException with
    // the reason.
    QString value(RecipeColumnId column) const;
    // The text of the column, or `fallback` when the row did not have it.
    QString valueOr(RecipeColumnId column, const QString& fallback) const;
};
