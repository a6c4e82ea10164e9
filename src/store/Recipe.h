#pragma once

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
    QString prepTime; // "Time To Prepare"
    QString servings;
    QString cuisine; // "Cuisine Type"
    QString method;  // "Cooking Method"
    QString category;
    QString difficulty; // "Difficulty Level"
    QString rating;     // "Ratings"

    // The columns that the row did not have (a table of another layout, or a query that
    // named fewer), each with the reason; every reader decides what a missing column costs.
    QHash<QString, QString> unreadable;

    // The text of the named column; one the row did not have throws InvalidArgumentException
    // with the reason.
    QString value(const QString& column) const;
    // The text of the named column, or `fallback` when the row did not have it.
    QString valueOr(const QString& column, const QString& fallback) const;
};
