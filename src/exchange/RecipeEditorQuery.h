#pragma once

// True while a recipe editor window is open (shown and not closed).
bool IsRecipeEditorOpen();
