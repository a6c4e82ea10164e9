/*
 * Drives one popup menu for a lookup table: categories, cuisines or cooking methods. A static
 * table holds the texts that differ between the three kinds. Row 0 is always the add row, and the
 * value rows follow it, each tagged with its stored id. refill rebuilds the rows under the
 * m_loading flag. rowChosen ignores any call made while that flag is set, and otherwise reacts
 * only to the add row: it prompts with an InputWindow, stores a new value, refills and selects the
 * new row. select maps a recipe's stored value onto a row, adding a row when none matches.
 */
#include "editor/LookupPopup.h"

#include "app/DatabaseAccess.h"
#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "editor/InputWindow.h"
#include "platform/Dialogs.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/PopupMenu.h"
#include "store/LookupStore.h"
#include "store/SqlText.h"

#include <QLabel>
#include <QScopeGuard>

using base::DebugLog;
using platform::Dialogs;

// What differs between the category, cuisine and cooking-method lists.
struct LookupKind {
    // A reference into the schema's table description. LookupPopup keeps a reference to an entry
    // of the static kinds array, which lives for the whole program.
    const RecipeSchema::LookupTable& lookup;
    QString addRow;
    QString prompt;
    QString promptTitle;
    QString loadError;
    QString duplicate;
    QString addError;
    QString added;
};

namespace {
const LookupKind& kindOf(RecipeSchema::Lookup table)
{
    using RecipeSchema::Lookup;
    using RecipeSchema::lookupTable;
    // In the order of Lookup.
    static const LookupKind kinds[] = {
        {lookupTable(Lookup::Categories), QStringLiteral("Add Category"),
         QStringLiteral("Input The New Catagory"), QString(),
         QStringLiteral("Error loading categories: "), QStringLiteral("Category '"),
         QStringLiteral("Error adding category: "), QStringLiteral("Added new category: ")},
        {lookupTable(Lookup::Cuisine), QStringLiteral("Add Cuisine Type"),
         QStringLiteral("Enter new cuisine type name:"), QStringLiteral("Add Cuisine Type"),
         QStringLiteral("Error loading cuisines: "), QStringLiteral("Cuisine '"),
         QStringLiteral("Error adding cuisine: "), QStringLiteral("Added new cuisine: ")},
        {lookupTable(Lookup::Method), QStringLiteral("Add Cooking Method"),
         QStringLiteral("Enter new cooking method name:"), QStringLiteral("Add Cooking Method"),
         QStringLiteral("Error loading cooking methods: "), QStringLiteral("Cooking Method '"),
         QStringLiteral("Error adding cooking method: "),
         QStringLiteral("Added new cooking method: ")},
    };
    // The enum value indexes the array directly, so the entries must stay in Lookup's enumerator
    // order. The categories entry has an empty prompt title, which leaves its prompt window
    // without a title.
    return kinds[size_t(table)];
}

platform::SQLiteDatabase* reachLookupDatabase()
{
    return databaseOrReport({QStringLiteral("Error connecting to database: "),
                             QStringLiteral("Database connection not available")});
}
} // namespace

LookupPopup::LookupPopup(platform::PopupMenu* popup, RecipeSchema::Lookup table)
    : m_popup(popup), m_kind(kindOf(table))
{
}

void LookupPopup::refill()
{
    m_loading = true;
    // The guard clears m_loading on every way out, including the early returns and any exception.
    const auto done = qScopeGuard([this] { m_loading = false; });
    m_popup->removeAllRows();
    // The add row goes in before the database is reached, so even a failed load leaves the popup
    // with its add row.
    m_popup->addRow(m_kind.addRow);
    platform::SQLiteDatabase* db = reachLookupDatabase();
    if (!db) {
        return;
    }
    std::vector<LookupStore::Entry> entries;
    try {
        entries = LookupStore(*db, m_kind.lookup).entries();
    } catch (const base::DatabaseException& e) {
        // A failed load leaves only the add row.
        Dialogs::instance().messageBox(m_kind.loadError + e.Message);
        return;
    }
    for (const LookupStore::Entry& entry : entries) {
        m_popup->addRow(withoutNul(entry.value, m_kind.lookup.table + QStringLiteral(" value")));
        // The tag holds the entry's id and is set on the row that was just appended.
        m_popup->setRowTagAt(m_popup->lastAddedRowIndex(), entry.id);
    }
    m_popup->setSelectedRowIndex(0);
}

bool LookupPopup::store(const QString& value)
{
    platform::SQLiteDatabase* db = reachLookupDatabase();
    if (!db) {
        return false;
    }
    try {
        LookupStore lookup(*db, m_kind.lookup);
        // A value the table already holds gets a message and false, and nothing is added.
        if (lookup.contains(value)) {
            Dialogs::instance().messageBox(m_kind.duplicate + value +
                                           QStringLiteral("' already exists."));
            return false;
        }
        lookup.add(value);
        DebugLog(m_kind.added + value);
        return true;
    } catch (const base::DatabaseException& e) {
        DebugLog(m_kind.addError + e.Message);
        Dialogs::instance().messageBox(m_kind.addError + e.Message);
        return false;
    }
}

void LookupPopup::rowChosen()
{
    // The popup acts only when row 0 is selected and that row's text is the add-row text, compared
    // without regard to letter case.
    if (m_loading || m_popup->selectedRowIndex() != 0 ||
        m_popup->rowValueAt(0).compare(m_kind.addRow, Qt::CaseInsensitive) != 0) {
        return;
    }
    InputWindow prompt;
    prompt.setWindowTitle(m_kind.promptTitle);
    prompt.lblPrompt->setText(m_kind.prompt);
    prompt.ShowModal();
    // A cancel, an empty text or a failed store puts the selection back on the add row.
    if (prompt.UserCancelled || prompt.UserText.isEmpty() || !store(prompt.UserText)) {
        m_popup->setSelectedRowIndex(0);
        return;
    }
    refill();
    // refill renumbers the rows, so the new value's row is found by its text. If it is not found,
    // the add row that refill selected stays selected.
    if (const int row = rowShowing(prompt.UserText, 0); row >= 0) {
        m_popup->setSelectedRowIndex(row);
    }
}

// A stored value that no value row shows (the add row does not count) gets a row of its own,
// so that saving the recipe writes it back unchanged.
void LookupPopup::select(const QString& text)
{
    if (text.isEmpty()) {
        m_popup->setSelectedRowIndex(0);
        return;
    }
    // The search starts at 1, so a value whose text equals the add row's text is never mapped onto
    // the add row.
    if (const int row = rowShowing(text, 1); row >= 0) {
        m_popup->setSelectedRowIndex(row);
        return;
    }
    // The appended row gets no id tag.
    m_popup->addRow(text);
    m_popup->setSelectedRowIndex(m_popup->lastAddedRowIndex());
}

int LookupPopup::rowShowing(const QString& text, int from) const
{
    // An exact-case match anywhere wins over a case-insensitive one. With rows Add Category, Thai
    // and thai, the text "thai" gives row 2 and "THAI" gives row 1.
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int i = from; i < m_popup->rowCount(); ++i) {
            if (m_popup->rowValueAt(i).compare(text, cs) == 0) {
                return i;
            }
        }
    }
    return -1;
}
