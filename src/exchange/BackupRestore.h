#pragma once

#include <functional>

// File > Backup All Data: writes a consistent copy of the recipe database to a file the
// user names.
void backupAllData();

// File > Restore All Data: refused while isEditorOpen says a recipe editor is open. Checks
// the SQLite file the user picks (sound, with the recipe database's tables and columns,
// integer ids and nothing that acts by itself) and copies it into the recipe database
// through App.db's own connection, which stays connected; emptyRecipeList runs after a
// success, so no row of the old database can be acted on. A refused or failed restore leaves
// the old database as it was.
void restoreAllData(const std::function<bool()>& isEditorOpen,
                    const std::function<void()>& emptyRecipeList);
