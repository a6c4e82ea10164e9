#pragma once

#include <functional>

// File > Backup All Data: copies the recipe database file to a file the user names.
void BackupAllData();

// File > Restore All Data: puts a SQLite file the user picks in the recipe database's
// place and leaves the connection closed; emptyRecipeList runs after a success, so no
// row of the old database can be acted on.
void RestoreAllData(const std::function<void()>& emptyRecipeList);
