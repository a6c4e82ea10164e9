#pragma once

#include "report/RecipePrintRecord.h"

#include <QString>
#include <optional>

namespace platform {
struct FileType;
}

// The opening steps every recipe output shares.

// Connects App.db and reads the recipe. Tells the user and gives nothing on a failed
// connection ("Database connection error: ...") or a missing recipe (noRecordMessage).
std::optional<RecipePrintRecord> ReadRecipeForOutput(qint64 recipeId,
                                                     const QString& noRecordMessage);

// The file the user chooses in a save dialog, or "" when cancelled. Throws IOException
// when the choice is the live recipe database.
QString ChooseOutputFile(const platform::FileType& type, const QString& defaultName);
