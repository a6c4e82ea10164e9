#pragma once

#include "store/RecipeSchema.h"

#include <QString>

struct LookupKind;
namespace platform {
class PopupMenu;
}

// One of the editor's lookup popups: the values of its table behind an add row. Choosing
// the add row asks for a new value, stores it and selects it.
class LookupPopup {
public:
    LookupPopup(platform::PopupMenu* popup, RecipeSchema::Lookup table);

    // Fills the popup from its table and selects the add row.
    void refill();
    // Stores a new value unless the table has it already.
    bool store(const QString& value);
    // Handles a user's choice of a row; only the add row does anything.
    void rowChosen();
    // Selects the value row showing `text`, adding one for a stored value the popup lacks.
    void select(const QString& text);

private:
    // The first row from `from` on that shows `text`, in its letter case if one does; -1 when
    // none shows it.
    int rowShowing(const QString& text, int from) const;

    platform::PopupMenu* m_popup;
    const LookupKind& m_kind;
    bool m_loading = false;
};
