#pragma once

#include <functional>

// File > Backup All Data: writes a consistent copy of the recipe database to a file the
// user names.
void BackupAllData();

// File > Restore All Data: checks the SQLite file the user picks (sound, with the recipe
// database's tables and columns), puts a copy of it in the recipe database's place and
// leaves the connection closed; emptyRecipeList runs after a success, so no row of the
// old database can be acted on. A refused file leaves the old database connected.
void RestoreAllData(const std::function<void()>& emptyRecipeList);
