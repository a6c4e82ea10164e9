/*
 * Drives the ingredient list box and its name, quantity and unit fields. Selecting a row copies
 * its cells into the fields and relabels Add as Update. addOrUpdate then appends a row with a
 * negative temporary id or rewrites the selected one. loadText fills the list from stored text and
 * tags each row with the place it was loaded from. ingredientsText returns the loaded text itself
 * when every row still matches its source; otherwise it rebuilds the text and passes the stored
 * object text of each untouched row. Before loadText or startLoading, no row counts as loaded.
 */
#include "editor/IngredientListEditor.h"

#include "base/DebugLog.h"
#include "editor/IngredientFieldLayout.h"
#include "platform/Dialogs.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/ListBox.h"
#include "store/RecipeColumns.h"
#include "store/SqlText.h"

#include <QLineEdit>

using base::DebugLog;
using platform::Dialogs;

namespace {
// Keeps digits and the first point: the quantity is a decimal number.
QString decimalOnly(const QString& text)
{
    // For example, "1.2.5a" keeps "1.25": the second point and the letter are dropped.
    QString kept;
    bool point = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            kept += c;
        } else if (c == u'.' && !point) {
            kept += c;
            point = true;
        }
    }
    return kept;
}

// What the debug line of a dropped U+0000 names: "loaded Ingredients", "typed Ingredients".
QString nulSource(const char* how)
{
    return QString::fromLatin1(how) + u' ' + recipeColumn(RecipeColumnId::Ingredients).name;
}

// No cell shows a U+0000, so none reaches the database from one; the object texts keep theirs
// for the rows the user leaves.
void dropNul(QList<IngredientEntry>& rows)
{
    // Logs once for the whole text, then removes U+0000 from all four cells of every row.
    logDroppedNul(nulSource("loaded"));
    for (IngredientEntry& row : rows) {
        for (QString* cell : {&row.id, &row.name, &row.quantity, &row.unit}) {
            cell->remove(QChar(0));
        }
    }
}

QString typedText(const QLineEdit* field)
{
    // Both the name check and the stored cells use this text without U+0000 and trimmed, so a name
    // of spaces counts as empty.
    return withoutNul(field->text(), nulSource("typed")).trimmed();
}
} // namespace

IngredientListEditor::IngredientListEditor(const IngredientControls& controls)
    : m_controls(controls)
{
}

void IngredientListEditor::selectionChanged()
{
    const int row = m_controls.list->selectedRowIndex();
    // With no selection the fields empty and the button goes back to Add.
    if (row < 0) {
        clearFields();
        m_controls.addButton->setText(QStringLiteral("Add"));
        return;
    }
    // Cell columns are 0 id, 1 name, 2 quantity and 3 unit, the same order rowAt reads.
    const QString name = m_controls.list->cellTextAt(row, 1);
    m_controls.name->setText(name);
    m_controls.quantity->setText(m_controls.list->cellTextAt(row, 2));
    m_controls.unit->setText(m_controls.list->cellTextAt(row, 3));
    m_controls.addButton->setText(QStringLiteral("Update"));
    DebugLog(QStringLiteral("Selected ingredient for editing: ") + name);
}

void IngredientListEditor::quantityEdited()
{
    QLineEdit* field = m_controls.quantity;
    const QString text = field->text();
    const QString kept = decimalOnly(text);
    // setText runs only when a character has to go, so text that is already valid is left alone.
    if (kept == text) {
        return;
    }
    // The caret stays after the same kept character.
    const int caret = int(decimalOnly(text.left(field->cursorPosition())).size());
    field->setText(kept);
    field->setCursorPosition(caret);
}

void IngredientListEditor::addOrUpdate()
{
    platform::ListBox* list = m_controls.list;
    const QString name = typedText(m_controls.name);
    if (name.isEmpty()) {
        Dialogs::instance().messageBox(QStringLiteral("Please enter an ingredient name"));
        m_controls.name->setFocus();
        return;
    }
    const int row = list->selectedRowIndex();
    const QString quantity = typedText(m_controls.quantity);
    const QString unit = typedText(m_controls.unit);
    DebugLog(QStringLiteral("Adding/updating ingredient: ") + name + u' ' + quantity + u' ' + unit);
    if (row < 0) {
        DebugLog(QStringLiteral("Adding new ingredient"));
        // Negative and counted from the row count: with 3 rows the new row gets the id "-4".
        const QString tempId = QString::number(-(list->rowCount() + 1));
        list->addRow({tempId, name, quantity, unit});
        DebugLog(QStringLiteral("Added new ingredient with temp ID ") + tempId);
        DebugLog(QStringLiteral("ListBox now has %1 rows").arg(list->rowCount()));
    } else {
        DebugLog(QStringLiteral("Updating ingredient at row %1").arg(row));
        const QString id = list->cellTextAt(row, 0);
        // The id cell and the row's tag stay, but the changed cells no longer equal the loaded
        // row, so unchangedSource stops matching this row.
        list->setCellTextAt(row, 1, name);
        list->setCellTextAt(row, 2, quantity);
        list->setCellTextAt(row, 3, unit);
        DebugLog(QStringLiteral("Updated ingredient ID ") + id);
    }
    clearFields();
    m_controls.name->setFocus();
    list->setSelectedRowIndex(-1);
    // After an add the button already reads Add.
    if (row >= 0) {
        m_controls.addButton->setText(QStringLiteral("Add"));
    }
    // The row count may have crossed four, which switches the base width of the fields.
    placeFields();
}

void IngredientListEditor::removeSelected()
{
    platform::ListBox* list = m_controls.list;
    // A row must be selected; the name is read from the same row before asking.
    if (list->selectedRowIndex() < 0) {
        Dialogs::instance().messageBox(QStringLiteral("Please select an ingredient to remove"));
        return;
    }
    const QString name = list->cellTextAt(list->selectedRowIndex(), 1);
    const auto question = Dialogs::MessageDialogSpec::confirmation(
        Dialogs::QuestionIcon, QStringLiteral("Remove"), QStringLiteral("Remove Ingredient?"),
        QStringLiteral("Are you sure you want to remove '") + name + QStringLiteral("'?"));
    if (Dialogs::instance().messageDialog(question) != Dialogs::Answer::Action) {
        return;
    }
    // The other rows keep their tags, but the row count now differs from the loaded one, so
    // rowsAsLoaded turns false.
    list->removeRowAt(list->selectedRowIndex());
    clearFields();
    m_controls.addButton->setText(QStringLiteral("Add"));
    DebugLog(QStringLiteral("Removed ingredient: ") + name);
}

void IngredientListEditor::placeFields()
{
    const platform::ListBox* list = m_controls.list;
    // Skipped while the list's parent has no width yet, since the widths would come out wrong.
    if (list->parentWidget()->width() < 1) {
        return;
    }
    const IngredientFieldPlaces places =
        ingredientFieldLayout(m_controls.instructions->width(), list->width(), list->rowCount());
    // All three fields keep the name field's top and height; only left edges and widths change.
    const int top = m_controls.name->y();
    const int height = m_controls.name->height();
    m_controls.name->setGeometry(places.nameLeft, top, places.nameWidth, height);
    m_controls.quantity->setGeometry(places.quantityLeft, top, places.quantityWidth, height);
    m_controls.unit->setGeometry(places.unitLeft, top, places.unitWidth, height);
}

QString IngredientListEditor::ingredientsText() const
{
    if (rowsAsLoaded()) {
        // Every row still matches its source in place, so the loaded text is handed on as it was
        // read.
        return UnchangedIngredientsJSON(*m_loaded);
    }
    const QList<IngredientEntry> cells = rows();
    QList<std::optional<QString>> storedObjects;
    storedObjects.reserve(cells.size());
    for (int row = 0; row < cells.size(); ++row) {
        // Nothing for added or changed rows; the stored object text for rows left as loaded.
        storedObjects.append(storedObjectAt(row, cells.at(row)));
    }
    // The reading's mark is passed on, or an empty string when nothing was loaded.
    return CreateIngredientsJSON(cells, storedObjects,
                                 m_loaded ? m_loaded->reading.mark : QString());
}

void IngredientListEditor::loadText(const QString& text)
{
    m_controls.list->removeAllRows();
    // The text is recorded before parsing, so "[]" returns with an empty reading that still counts
    // as loaded.
    m_loaded = LoadedIngredients{text, {}};
    DebugLog(QStringLiteral("Loading ingredients from JSON: ") + text);
    // Only this exact text skips the reader; any other empty form goes through
    // readIngredientsText.
    if (text == u"[]") {
        DebugLog(QStringLiteral("No ingredients to load (empty array)"));
        return;
    }
    m_loaded->reading = readIngredientsText(text);
    // Rows are scanned only when the raw text holds a U+0000.
    if (text.contains(QChar(0))) {
        dropNul(m_loaded->reading.rows);
    }
    const QList<IngredientEntry>& rows = m_loaded->reading.rows;
    // The list takes all rows at once: one by one, a long list would cost seconds.
    std::vector<platform::ListCell> cells = m_controls.list->reusableCells();
    // Four cells per row: id, name, quantity, unit.
    cells.reserve(size_t(rows.size()) * 4);
    for (const IngredientEntry& row : rows) {
        cells.insert(cells.end(), {row.id, row.name, row.quantity, row.unit});
        DebugLog(QStringLiteral("Added ingredient from JSON: ") + row.name);
    }
    m_controls.list->setCells(std::move(cells));
    // Each row carries the number of the loaded row it shows, counted from 1, so its stored
    // text is found by where it came from while other rows come and go; added rows carry none.
    for (int row = 0; row < rows.size(); ++row) {
        // A tag of index plus one means a tag of 0 maps to source -1 in unchangedSource, which is
        // how untagged rows count as not loaded.
        m_controls.list->setRowTagAt(row, row + 1);
    }
    if (m_loaded->reading.emptyPieces > 0) {
        DebugLog(QStringLiteral("Skipped %1 empty pieces between commas")
                     .arg(m_loaded->reading.emptyPieces));
    }
    if (m_loaded->reading.error) {
        DebugLog(QStringLiteral("Error parsing ingredients JSON: ") + *m_loaded->reading.error);
    }
}

void IngredientListEditor::startLoading()
{
    // An empty record with no rows: an empty list then counts as unchanged, and ingredientsText
    // returns UnchangedIngredientsJSON of it.
    m_loaded = LoadedIngredients{};
}

bool IngredientListEditor::rowsAsLoaded() const
{
    // Nothing loaded, or a different row count, means the list has changed.
    if (!m_loaded || m_controls.list->rowCount() != m_loaded->reading.rows.size()) {
        return false;
    }
    for (int row = 0; row < m_controls.list->rowCount(); ++row) {
        // Each row must map back to its own index: if row 0 carries tag 2, its source is 1, not 0,
        // so the list is treated as changed.
        if (unchangedSource(row, rowAt(row)) != row) {
            return false;
        }
    }
    return true;
}

QList<IngredientEntry> IngredientListEditor::rows() const
{
    QList<IngredientEntry> rows;
    rows.reserve(m_controls.list->rowCount());
    for (int row = 0; row < m_controls.list->rowCount(); ++row) {
        rows.append(rowAt(row));
    }
    return rows;
}

IngredientEntry IngredientListEditor::rowAt(int row) const
{
    const platform::ListBox* list = m_controls.list;
    return {list->cellTextAt(row, 0), list->cellTextAt(row, 1), list->cellTextAt(row, 2),
            list->cellTextAt(row, 3)};
}

qsizetype IngredientListEditor::unchangedSource(int row, const IngredientEntry& cells) const
{
    // The tag minus one gives the loaded row's index.
    const qsizetype source = m_controls.list->rowTagAt(row) - 1;
    // The source must be in range and all four cells must equal the loaded row, so editing any
    // cell breaks the match.
    const bool asRead = m_loaded && source >= 0 && source < m_loaded->reading.rows.size() &&
                        m_loaded->reading.rows.at(source) == cells;
    return asRead ? source : -1;
}

std::optional<QString> IngredientListEditor::storedObjectAt(int row,
                                                            const IngredientEntry& cells) const
{
    const qsizetype source = unchangedSource(row, cells);
    if (source < 0) {
        return std::nullopt;
    }
    // The object text as it was read, trimmed, for the row that still matches.
    return m_loaded->reading.objects.at(source).trimmed();
}

void IngredientListEditor::clearFields()
{
    // Used after add, update and remove and when the selection is cleared, so the fields never
    // keep the last row's values.
    m_controls.name->clear();
    m_controls.quantity->clear();
    m_controls.unit->clear();
}
