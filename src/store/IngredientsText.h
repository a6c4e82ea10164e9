#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One row of the editor's ingredient list, as four cell texts.
struct IngredientEntry {
    QString id;
    QString name;
    QString quantity;
    QString unit;

    bool operator==(const IngredientEntry&) const = default;
};
Q_DECLARE_TYPEINFO(IngredientEntry, Q_RELOCATABLE_TYPE);

// The stored ingredients text, read back leniently. When reading stopped on an error,
// `error` holds its message and `rows` the rows read before it.
struct IngredientsReading {
    QList<IngredientEntry> rows;
    QStringList objects; // the object text each row was read from
    // Pieces beside the cutting commas that hold nothing but white space: no ingredient, so
    // they give no row. A text of one piece, blank or not, gives one row.
    qsizetype emptyPieces = 0;
    // The U+FEFF in front of the text, which another program may have stored as a byte order
    // mark: it is part of the value, and stays in front of whatever the writer writes.
    QString mark;
    std::optional<QString> error;
};

// A stored ingredients text and what the reader made of it, kept while the editor shows
// its rows.
struct LoadedIngredients {
    QString text;
    IngredientsReading reading;
};

// Escapes a cell text for a string value of the ingredients text.
QString EscapeJSONString(const QString& text);

// Writes the ingredients text for the rows, with the writer's debug lines. `storedObjects` holds,
// row by row, the object text a row was read from while the user left it as read: such a row is
// written as that text, byte for byte, and a row without one takes the writer's form. So does a
// row whose text would not read back as that one row where it stands: a blank one, or one that
// leaves an object or a string open with a row after it. The `mark` of the text read stays in
// front of the one array written.
QString CreateIngredientsJSON(const QList<IngredientEntry>& rows,
                              const QList<std::optional<QString>>& storedObjects = {},
                              const QString& mark = {});

// The text the rows were loaded from, while they are still exactly the rows it gave, with the
// writer's debug lines.
QString UnchangedIngredientsJSON(const LoadedIngredients& loaded);

// Reads the ingredients text into rows. Writes no debug lines, so every caller keeps its own.
IngredientsReading readIngredientsText(const QString& text);

// The decoded value of `key` in one object text, or "" when it has none.
QString ExtractJSONValue(const QString& objectText, const QString& key);
