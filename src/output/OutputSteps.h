#pragma once

#include "output/RecipePrintRecord.h"

#include <QString>
#include <functional>
#include <optional>

namespace platform {
struct FileType;
}

// The steps every recipe output shares.

// Connects App.db and reads the recipe. Tells the user and gives nothing on a failed
// connection ("Database connection error: ...") or a missing recipe (noRecordMessage).
std::optional<RecipePrintRecord> readRecipeForOutput(qint64 recipeId,
                                                     const QString& noRecordMessage);

// What one file output says and offers.
struct FileOutput {
    QString noRecordMessage; // "Could not load recipe data for ... creation."
    QString errorPrefix;     // "Error creating ...: "
    const platform::FileType* type;
    QString extension; // ".pdf"
};

// Reads the recipe, asks for the target file (default name from the recipe name), refuses
// the live database, then runs write. Every failure after the record was read shows the
// output's error prefix and the message; a cancelled dialog ends quietly.
void runFileOutput(qint64 recipeId, const QString& recipeName, const FileOutput& output,
                   const std::function<void(const RecipePrintRecord&, const QString&)>& write);
