#include "editor/RecipeWindow.h"

#include "app/App.h"
#include "app/DatabaseAccess.h"
#include "app/SqlText.h"
#include "assistant/wndConversation.h"
#include "browser/MainWindow.h"
#include "platform/DesignFont.h"
#include "platform/EditMenuCommands.h"
#include "editor/IngredientFieldLayout.h"
#include "editor/InputWindow.h"
#include "editor/RecipeMenuBar.h"
#include "editor/RecipeStatements.h"
#include "platform/AnchoredLayout.h"
#include "platform/CustomButton.h"
#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/PreparedStatement.h"
#include "platform/SQLiteDatabase.h"
#include "platform/WindowPlacement.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>

using platform::AnchoredLayout;
using platform::CustomButton;
using platform::DatabaseException;
using platform::DebugLog;
using platform::Dialogs;
using platform::PopupMenu;
using platform::RuntimeException;

// What differs between the category, cuisine and cooking-method lists.
struct LookupKind {
    QString table;
    QString column;    // as the statements name it
    QString valueName; // as the result row names it
    QString addRow;
    QString prompt;
    QString promptTitle;
    QString loadError;
    QString duplicate;
    QString addError;
    QString added;
};

namespace {
constexpr AnchoredLayout::Edges kLeftTop = AnchoredLayout::Left | AnchoredLayout::Top;
constexpr AnchoredLayout::Edges kLeftTopRight = kLeftTop | AnchoredLayout::Right;
constexpr AnchoredLayout::Edges kAllEdges = kLeftTopRight | AnchoredLayout::Bottom;
constexpr AnchoredLayout::Edges kLeftBottom = AnchoredLayout::Left | AnchoredLayout::Bottom;
constexpr AnchoredLayout::Edges kRightBottom = AnchoredLayout::Right | AnchoredLayout::Bottom;

const CustomButton::Colors kGreen{{128, 255, 128}, {200, 255, 200}, {0, 202, 0}};
const CustomButton::Colors kRed{{255, 151, 151}, {255, 213, 213}, {225, 225, 0}};
const CustomButton::Colors kCyan{{128, 255, 255}, {217, 255, 255}, {0, 200, 200}};

const QString kWhite = QStringLiteral("#ffffff");
const QString kPaleGreen = QStringLiteral("#ddffdd");

const LookupKind kCategory{QStringLiteral("Categories"),
                           QStringLiteral("Category"),
                           QStringLiteral("Category"),
                           QStringLiteral("Add Category"),
                           QStringLiteral("Input The New Catagory"),
                           QString(),
                           QStringLiteral("Error loading categories: "),
                           QStringLiteral("Category '"),
                           QStringLiteral("Error adding category: "),
                           QStringLiteral("Added new category: ")};
const LookupKind kCuisine{QStringLiteral("Cuisine"),
                          QStringLiteral("\"Cuisine Type\""),
                          QStringLiteral("Cuisine Type"),
                          QStringLiteral("Add Cuisine Type"),
                          QStringLiteral("Enter new cuisine type name:"),
                          QStringLiteral("Add Cuisine Type"),
                          QStringLiteral("Error loading cuisines: "),
                          QStringLiteral("Cuisine '"),
                          QStringLiteral("Error adding cuisine: "),
                          QStringLiteral("Added new cuisine: ")};
const LookupKind kMethod{QStringLiteral("Method"),
                         QStringLiteral("\"Cooking Method\""),
                         QStringLiteral("Cooking Method"),
                         QStringLiteral("Add Cooking Method"),
                         QStringLiteral("Enter new cooking method name:"),
                         QStringLiteral("Add Cooking Method"),
                         QStringLiteral("Error loading cooking methods: "),
                         QStringLiteral("Cooking Method '"),
                         QStringLiteral("Error adding cooking method: "),
                         QStringLiteral("Added new cooking method: ")};

// App.db, connected; null after telling the user why not, in the caller's words.
platform::SQLiteDatabase* reachDatabase(const QString& missing, const QString& connectError)
{
    if (!App::instance()->db) {
        Dialogs::instance().messageBox(missing);
        return nullptr;
    }
    try {
        return &EnsureDatabaseConnected();
    } catch (const DatabaseException& e) {
        Dialogs::instance().messageBox(connectError + e.Message);
        return nullptr;
    }
}

platform::SQLiteDatabase* reachLookupDatabase()
{
    return reachDatabase(QStringLiteral("Database connection not available"),
                         QStringLiteral("Error connecting to database: "));
}

platform::SQLiteDatabase* reachRecipeDatabase()
{
    return reachDatabase(QStringLiteral("Database is not available"),
                         QStringLiteral("Database connection error: "));
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The value of a lookup popup: its selected row's text, none for the add row.
QString lookupValue(const PopupMenu* popup)
{
    const int row = popup->selectedRowIndex();
    return row > 0 ? popup->rowValueAt(row) : QString();
}

// The number of a 1-to-10 popup: its selected row plus one.
std::optional<int> scaleValue(const PopupMenu* popup)
{
    const int row = popup->selectedRowIndex();
    return row >= 0 ? std::optional<int>(row + 1) : std::nullopt;
}

// A stored whole number; anything else is a failure of the step that reads it.
qint64 wholeNumber(const QString& stored)
{
    const std::optional<qint64> number = ParseWholeNumber(stored);
    if (!number) {
        throw platform::InvalidArgumentException(QStringLiteral("Not a whole number: ") + stored);
    }
    return *number;
}

QString text(const QPlainTextEdit* area)
{
    QString raw = area->document()->toRawText();
    raw.replace(QChar(0x2029), u'\n').replace(QChar(0x2028), u'\n');
    return raw;
}

// Keeps digits and the first point: the quantity is a decimal number.
QString decimalOnly(const QString& text)
{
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

QString textColours(const char* widgetClass, const QString& background)
{
    return QString::fromLatin1(widgetClass) + QStringLiteral(" { background: ") + background +
           QStringLiteral("; color: #000000; }");
}
} // namespace

RecipeWindow::RecipeWindow()
{
    setObjectName(QStringLiteral("RecipeWindow"));
    Layout();
    CreateControls0();
}

void RecipeWindow::Layout()
{
    m_menuBar = RecipeMenuBar::instance()->build(this);
    platform::connectEditMenu(m_menuBar);
    setMenuBar(m_menuBar);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    new AnchoredLayout(content, {734, 444}, {734, 444}, {32000, 32000});
    setCentralWidget(content);
    setWindowTitle(QStringLiteral("Pantrelle - View/Add/Edit"));
    // A document window with minimize and maximize but no close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinMaxButtonsHint);
}

void RecipeWindow::CreateControls0()
{
    QWidget* content = centralWidget();
    auto* layout = static_cast<AnchoredLayout*>(content->layout());
    // No control of the form is a stop of the Tab key.
    auto place = [layout](QWidget* widget, const char* name, QRect rect,
                          AnchoredLayout::Edges locks = kLeftTop) {
        widget->setObjectName(QString::fromLatin1(name));
        if (widget->focusPolicy() != Qt::NoFocus) {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        layout->addWidget(widget, rect, locks);
    };
    auto field = [](Qt::Alignment alignment, const QString& background, const QString& tip = {}) {
        auto* edit = new QLineEdit;
        edit->setFont(platform::designFont(12));
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setAlignment(alignment | Qt::AlignVCenter);
        edit->setStyleSheet(textColours("QLineEdit", background));
        edit->setToolTip(tip);
        return edit;
    };
    auto area = [] {
        auto* edit = new QPlainTextEdit;
        edit->setFont(platform::designFont(12));
        edit->setStyleSheet(textColours("QPlainTextEdit", kWhite));
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return edit;
    };
    auto label = [](const char* text, Qt::Alignment alignment = Qt::AlignRight) {
        auto* caption = new QLabel(QString::fromLatin1(text));
        caption->setFont(platform::designFont(12, true));
        caption->setAlignment(alignment | Qt::AlignVCenter);
        caption->setStyleSheet(QStringLiteral("QLabel { color: #000000; }"));
        return caption;
    };
    auto popup = [](const QStringList& rows) {
        auto* menu = new PopupMenu;
        menu->setFont(platform::designFont(12));
        for (const QString& row : rows) {
            menu->addRow(row);
        }
        menu->setSelectedRowIndex(0);
        return menu;
    };
    auto button = [](const char* caption, const CustomButton::Colors& colors, int pixelSize) {
        auto* pressable = new CustomButton(QString::fromLatin1(caption), colors);
        pressable->setFont(platform::designFont(pixelSize, true));
        return pressable;
    };
    QStringList scale;
    for (int i = 1; i <= 10; ++i) {
        scale << QString::number(i);
    }

    txtName = field(Qt::AlignLeft, kWhite);
    place(txtName, "txtName", {113, 9, 196, 22});
    lblName = label("Recipe Name:");
    place(lblName, "lblName", {20, 9, 84, 20});
    txtDescription = area();
    place(txtDescription, "txtDescription", {116, 77, 598, 56}, kLeftTopRight);
    lblDiscription = label("Description:");
    place(lblDiscription, "lblDiscription", {20, 89, 84, 20});
    txtServings = field(Qt::AlignLeft, kWhite);
    place(txtServings, "txtServings", {390, 9, 55, 22});
    lblServings = label("Servings:");
    place(lblServings, "lblServings", {321, 9, 57, 20});
    lblIngredients = label("Ingredients:");
    place(lblIngredients, "lblIngredients", {20, 145, 84, 20});
    lstIngredients = new platform::ListBox({QStringLiteral("ingredientID"), QStringLiteral("Name"),
                                            QStringLiteral("Quantity"), QStringLiteral("Unit")},
                                           QStringLiteral("0,66%,17%,17%"));
    lstIngredients->setFont(platform::designFont(12));
    lstIngredients->setStripedRows(false);
    place(lstIngredients, "lstIngredients", {116, 145, 598, 94}, kLeftTopRight);
    connect(lstIngredients, &platform::ListBox::selectionChanged, this,
            &RecipeWindow::lstIngredients_SelectionChanged);

    // The entry fields stay out of the anchored layout: FormSizing places them.
    txtIngName = field(Qt::AlignLeft, kPaleGreen,
                       QStringLiteral("Ingredient name/description to be added or updated."));
    txtIngQuantity = field(Qt::AlignLeft, kPaleGreen,
                           QStringLiteral("Enter the quantity in decimal format for the ingredient "
                                          "to be added or updated."));
    txtIngUnit = field(Qt::AlignLeft, kPaleGreen,
                       QStringLiteral("Enter the unit for the quantity to be added or updated."));
    const std::tuple<QLineEdit*, const char*, QRect> entryFields[] = {
        {txtIngName, "txtIngName", {116, 245, 392, 22}},
        {txtIngQuantity, "txtIngQuantity", {512, 245, 98, 22}},
        {txtIngUnit, "txtIngUnit", {614, 245, 100, 22}},
    };
    for (const auto& [edit, name, rect] : entryFields) {
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->setParent(content);
        edit->setGeometry(rect);
    }
    connect(txtIngQuantity, &QLineEdit::textEdited, this,
            &RecipeWindow::txtIngQuantity_TextChanged);

    lblInstructions = label("Instructions:");
    place(lblInstructions, "lblInstructions", {20, 279, 84, 20});
    txtInstructions = area();
    place(txtInstructions, "txtInstructions", {116, 279, 598, 121}, kAllEdges);
    popCategoryFilter = popup({QStringLiteral("Add Category")});
    place(popCategoryFilter, "popCategoryFilter", {457, 9, 144, 22});
    connect(popCategoryFilter, &PopupMenu::rowChosen, this,
            &RecipeWindow::popCategoryFilter_SelectionChanged);
    txtServings1 = field(Qt::AlignHCenter, kWhite);
    place(txtServings1, "txtServings1", {113, 43, 70, 22});
    lblServings1 = label("Prepare Time:");
    place(lblServings1, "lblServings1", {20, 43, 83, 20});
    popCuisine = popup({QStringLiteral("Add Cuisine Type")});
    place(popCuisine, "popCuisine", {269, 43, 144, 22});
    connect(popCuisine, &PopupMenu::rowChosen, this, &RecipeWindow::popCuisine_SelectionChanged);
    popCookingMethod = popup({QStringLiteral("Add Cooking Method")});
    place(popCookingMethod, "popCookingMethod", {425, 43, 144, 22});
    connect(popCookingMethod, &PopupMenu::rowChosen, this,
            &RecipeWindow::popCookingMethod_SelectionChanged);
    lblDifficulty = label("Difficulty:");
    place(lblDifficulty, "lblDifficulty", {588, 45, 64, 20});
    popDifficulty = popup(scale);
    place(popDifficulty, "popDifficulty", {664, 43, 50, 22});
    lblRating = label("Rating:");
    place(lblRating, "lblRating", {606, 9, 50, 20});
    popRating = popup(scale);
    place(popRating, "popRating", {664, 9, 50, 22});

    btnAddIngredient = button("Add/Update", kGreen, 12);
    place(btnAddIngredient, "btnAddIngredient", {11, 245, 90, 22});
    connect(btnAddIngredient, &CustomButton::clicked, this,
            &RecipeWindow::btnAddIngredient_Pressed);
    btnRemoveIngredient = button("Remove", kRed, 12);
    place(btnRemoveIngredient, "btnRemoveIngredient", {11, 180, 90, 22});
    connect(btnRemoveIngredient, &CustomButton::clicked, this,
            &RecipeWindow::btnRemoveIngredient_Pressed);
    btnOK = button("OK", kGreen, 14);
    place(btnOK, "btnOK", {654, 412, 60, 22}, kRightBottom);
    connect(btnOK, &CustomButton::clicked, this, &RecipeWindow::btnOK_Pressed);
    btnCancel = button("Cancel", kRed, 14);
    place(btnCancel, "btnCancel", {582, 412, 60, 22}, kRightBottom);
    connect(btnCancel, &CustomButton::clicked, this, &RecipeWindow::btnCancel_Pressed);
    lblMinutes = label("Minutes", Qt::AlignLeft);
    place(lblMinutes, "lblMinutes", {187, 45, 57, 20});
    btnAI = button("Ask AI", kCyan, 14);
    btnAI->setToolTip(
        QStringLiteral("Ask me for a recipe. Ask recipes that contain certain ingrediants. Ask "
                       "recipes that use certain cooking methods. Ask questions about cooking. "
                       "Ask whatever questions you can think of. It does not connect to your "
                       "recipes.\r\n"));
    place(btnAI, "btnAI", {20, 412, 60, 22}, kLeftBottom);
    connect(btnAI, &CustomButton::clicked, this, &RecipeWindow::btnAI_Pressed);
}

QAction* RecipeWindow::menuEntry(const QString& name) const
{
    return m_menuBar->findChild<QAction*>(name);
}

void RecipeWindow::Event_Opening()
{
    OpenedMode = MainWindow::instance()->Mode;
    OpenedRecipeID = MainWindow::instance()->EditRecipeID;
    RecipeWindow::instance()->setWindowTitle(QStringLiteral("Pantrelle - ") + OpenedMode);
    btnAddIngredient->setVisible(true);
    btnRemoveIngredient->setVisible(true);
    btnCancel->setVisible(true);
    if (sameText(OpenedMode, QStringLiteral("View"))) {
        btnAddIngredient->setVisible(false);
        btnRemoveIngredient->setVisible(false);
        btnCancel->setVisible(false);
        SetAllFieldsReadOnly(true);
    }
    LoadCategoryFilter();
    LoadCookingMethod();
    LoadCuisineType();
    if (sameText(OpenedMode, QStringLiteral("Edit")) ||
        sameText(OpenedMode, QStringLiteral("View"))) {
        LoadRecipe(OpenedRecipeID);
    }
    FormSizing();
    resize(sizeHint());
    platform::placeWindow(this, 1);
}

void RecipeWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Event_Resized();
}

void RecipeWindow::Event_Resized()
{
    FormSizing();
}

void RecipeWindow::FormSizing()
{
    if (centralWidget()->width() < 1) {
        return;
    }
    const IngredientFieldPlaces places = IngredientFieldLayout(
        txtInstructions->width(), lstIngredients->width(), lstIngredients->rowCount());
    const int top = txtIngName->y();
    const int height = txtIngName->height();
    txtIngName->setGeometry(places.nameLeft, top, places.nameWidth, height);
    txtIngQuantity->setGeometry(places.quantityLeft, top, places.quantityWidth, height);
    txtIngUnit->setGeometry(places.unitLeft, top, places.unitWidth, height);
}

void RecipeWindow::lstIngredients_SelectionChanged()
{
    const int row = lstIngredients->selectedRowIndex();
    if (row < 0) {
        txtIngName->clear();
        txtIngQuantity->clear();
        txtIngUnit->clear();
        btnAddIngredient->setText(QStringLiteral("Add"));
        return;
    }
    const QString name = lstIngredients->cellTextAt(row, 1);
    txtIngName->setText(name);
    txtIngQuantity->setText(lstIngredients->cellTextAt(row, 2));
    txtIngUnit->setText(lstIngredients->cellTextAt(row, 3));
    btnAddIngredient->setText(QStringLiteral("Update"));
    DebugLog(QStringLiteral("Selected ingredient for editing: ") + name);
}

void RecipeWindow::txtIngQuantity_TextChanged()
{
    const QString text = txtIngQuantity->text();
    const QString kept = decimalOnly(text);
    if (kept == text) {
        return;
    }
    // The caret stays after the same kept character.
    const int caret = int(decimalOnly(text.left(txtIngQuantity->cursorPosition())).size());
    txtIngQuantity->setText(kept);
    txtIngQuantity->setCursorPosition(caret);
}

void RecipeWindow::btnAddIngredient_Pressed()
{
    if (txtIngName->text().trimmed().isEmpty()) {
        Dialogs::instance().messageBox(QStringLiteral("Please enter an ingredient name"));
        txtIngName->setFocus();
        return;
    }
    const int row = lstIngredients->selectedRowIndex();
    const QString name = txtIngName->text().trimmed();
    const QString quantity = txtIngQuantity->text().trimmed();
    const QString unit = txtIngUnit->text().trimmed();
    DebugLog(QStringLiteral("Adding/updating ingredient: ") + name + u' ' + quantity + u' ' + unit);
    if (row < 0) {
        DebugLog(QStringLiteral("Adding new ingredient"));
        const QString tempId = QString::number(-(lstIngredients->rowCount() + 1));
        lstIngredients->addRow({tempId, name, quantity, unit});
        DebugLog(QStringLiteral("Added new ingredient with temp ID ") + tempId);
        DebugLog(QStringLiteral("ListBox now has %1 rows").arg(lstIngredients->rowCount()));
    } else {
        DebugLog(QStringLiteral("Updating ingredient at row %1").arg(row));
        const QString id = lstIngredients->cellTextAt(row, 0);
        lstIngredients->setCellTextAt(row, 1, name);
        lstIngredients->setCellTextAt(row, 2, quantity);
        lstIngredients->setCellTextAt(row, 3, unit);
        DebugLog(QStringLiteral("Updated ingredient ID ") + id);
    }
    txtIngName->clear();
    txtIngQuantity->clear();
    txtIngUnit->clear();
    txtIngName->setFocus();
    lstIngredients->setSelectedRowIndex(-1);
    if (row >= 0) {
        btnAddIngredient->setText(QStringLiteral("Add"));
    }
    FormSizing();
}

void RecipeWindow::btnRemoveIngredient_Pressed()
{
    if (lstIngredients->selectedRowIndex() < 0) {
        Dialogs::instance().messageBox(QStringLiteral("Please select an ingredient to remove"));
        return;
    }
    const QString name = lstIngredients->cellTextAt(lstIngredients->selectedRowIndex(), 1);
    const auto question = Dialogs::MessageDialogSpec::confirmation(
        Dialogs::QuestionIcon, QStringLiteral("Remove"), QStringLiteral("Remove Ingredient?"),
        QStringLiteral("Are you sure you want to remove '") + name + QStringLiteral("'?"));
    if (Dialogs::instance().messageDialog(question) != Dialogs::Answer::Action) {
        return;
    }
    lstIngredients->removeRowAt(lstIngredients->selectedRowIndex());
    txtIngName->clear();
    txtIngQuantity->clear();
    txtIngUnit->clear();
    btnAddIngredient->setText(QStringLiteral("Add"));
    DebugLog(QStringLiteral("Removed ingredient: ") + name);
}

QString RecipeWindow::CreateIngredientsJSON() const
{
    QList<IngredientEntry> rows;
    for (int row = 0; row < lstIngredients->rowCount(); ++row) {
        rows.append({lstIngredients->cellTextAt(row, 0), lstIngredients->cellTextAt(row, 1),
                     lstIngredients->cellTextAt(row, 2), lstIngredients->cellTextAt(row, 3)});
    }
    return ::CreateIngredientsJSON(rows);
}

void RecipeWindow::LoadIngredientsFromJSON(const QString& text)
{
    lstIngredients->removeAllRows();
    DebugLog(QStringLiteral("Loading ingredients from JSON: ") + text);
    if (text == u"[]") {
        DebugLog(QStringLiteral("No ingredients to load (empty array)"));
        return;
    }
    const IngredientsReading reading = ReadIngredientsText(text);
    for (const IngredientEntry& row : reading.rows) {
        lstIngredients->addRow({row.id, row.name, row.quantity, row.unit});
        DebugLog(QStringLiteral("Added ingredient from JSON: ") + row.name);
    }
    if (reading.error) {
        DebugLog(QStringLiteral("Error parsing ingredients JSON: ") + *reading.error);
    }
}

void RecipeWindow::LoadCategoryFilter()
{
    refillLookup(popCategoryFilter, isLoadingCategories, kCategory);
}

void RecipeWindow::LoadCookingMethod()
{
    refillLookup(popCookingMethod, isLoadingMethods, kMethod);
}

void RecipeWindow::LoadCuisineType()
{
    refillLookup(popCuisine, isLoadingCuisines, kCuisine);
}

void RecipeWindow::refillLookup(PopupMenu* popup, bool& loading, const LookupKind& kind)
{
    loading = true;
    const auto done = qScopeGuard([&loading] { loading = false; });
    popup->removeAllRows();
    popup->addRow(kind.addRow);
    platform::SQLiteDatabase* db = reachLookupDatabase();
    if (!db) {
        return;
    }
    platform::RowSet rows;
    try {
        rows =
            db->SelectSQL(QStringLiteral("SELECT id, ") + kind.column + QStringLiteral(" FROM ") +
                          kind.table + QStringLiteral(" ORDER BY ") + kind.column);
    } catch (const DatabaseException& e) {
        Dialogs::instance().messageBox(kind.loadError + e.Message);
        return;
    }
    for (const platform::DatabaseRow& row : rows) {
        const qint64 id = row.Column(QStringLiteral("id")).IntegerValue();
        popup->addRow(row.Column(kind.valueName).StringValue());
        popup->setRowTagAt(popup->lastAddedRowIndex(), id);
    }
    popup->setSelectedRowIndex(0);
}

bool RecipeWindow::AddCategoryToDatabase(const QString& value)
{
    return storeLookupValue(kCategory, value);
}

bool RecipeWindow::AddCuisineToDatabase(const QString& value)
{
    return storeLookupValue(kCuisine, value);
}

bool RecipeWindow::AddCookingMethodToDatabase(const QString& value)
{
    return storeLookupValue(kMethod, value);
}

bool RecipeWindow::storeLookupValue(const LookupKind& kind, const QString& value)
{
    platform::SQLiteDatabase* db = reachLookupDatabase();
    if (!db) {
        return false;
    }
    try {
        const platform::RowSet found =
            db->SelectSQL(QStringLiteral("SELECT COUNT(*) as count FROM ") + kind.table +
                          QStringLiteral(" WHERE ") + kind.column + QStringLiteral(" = '") +
                          EscapeSQL(value) + u'\'');
        for (const platform::DatabaseRow& row : found) {
            if (row.Column(QStringLiteral("count")).IntegerValue() > 0) {
                Dialogs::instance().messageBox(kind.duplicate + value +
                                               QStringLiteral("' already exists."));
                return false;
            }
        }
        db->ExecuteSQL(QStringLiteral("INSERT INTO ") + kind.table + QStringLiteral(" (") +
                       kind.column + QStringLiteral(") VALUES ('") + EscapeSQL(value) +
                       QStringLiteral("')"));
        DebugLog(kind.added + value);
        return true;
    } catch (const DatabaseException& e) {
        DebugLog(kind.addError + e.Message);
        Dialogs::instance().messageBox(kind.addError + e.Message);
        return false;
    }
}

void RecipeWindow::popCategoryFilter_SelectionChanged()
{
    lookupRowChosen(popCategoryFilter, isLoadingCategories, kCategory,
                    &RecipeWindow::AddCategoryToDatabase, &RecipeWindow::LoadCategoryFilter);
}

void RecipeWindow::popCuisine_SelectionChanged()
{
    lookupRowChosen(popCuisine, isLoadingCuisines, kCuisine, &RecipeWindow::AddCuisineToDatabase,
                    &RecipeWindow::LoadCuisineType);
}

void RecipeWindow::popCookingMethod_SelectionChanged()
{
    lookupRowChosen(popCookingMethod, isLoadingMethods, kMethod,
                    &RecipeWindow::AddCookingMethodToDatabase, &RecipeWindow::LoadCookingMethod);
}

void RecipeWindow::lookupRowChosen(PopupMenu* popup, bool loading, const LookupKind& kind,
                                   bool (RecipeWindow::*store)(const QString&),
                                   void (RecipeWindow::*refill)())
{
    if (loading || popup->selectedRowIndex() != 0 ||
        popup->rowValueAt(0).compare(kind.addRow, Qt::CaseInsensitive) != 0) {
        return;
    }
    InputWindow prompt;
    prompt.setWindowTitle(kind.promptTitle);
    prompt.lblPrompt->setText(kind.prompt);
    prompt.ShowModal();
    if (prompt.UserCancelled || prompt.UserText.isEmpty() || !(this->*store)(prompt.UserText)) {
        popup->setSelectedRowIndex(0);
        return;
    }
    (this->*refill)();
    for (int i = 0; i < popup->rowCount(); ++i) {
        if (popup->rowValueAt(i).compare(prompt.UserText, Qt::CaseInsensitive) == 0) {
            popup->setSelectedRowIndex(i);
            return;
        }
    }
}

void RecipeWindow::SetCategorySelection(const QString& text)
{
    selectLookupText(popCategoryFilter, text);
}

void RecipeWindow::SetCuisineSelection(const QString& text)
{
    selectLookupText(popCuisine, text);
}

void RecipeWindow::SetMethodSelection(const QString& text)
{
    selectLookupText(popCookingMethod, text);
}

// A stored value that no value row shows (the add row does not count) gets a row of its own,
// so that saving the recipe writes it back unchanged.
void RecipeWindow::selectLookupText(PopupMenu* popup, const QString& text)
{
    if (text.isEmpty()) {
        popup->setSelectedRowIndex(0);
        return;
    }
    for (int i = 1; i < popup->rowCount(); ++i) {
        if (popup->rowValueAt(i).compare(text, Qt::CaseInsensitive) == 0) {
            popup->setSelectedRowIndex(i);
            return;
        }
    }
    popup->addRow(text);
    popup->setSelectedRowIndex(popup->lastAddedRowIndex());
}

void RecipeWindow::SetAllFieldsReadOnly(bool readOnly)
{
    for (QLineEdit* field :
         {txtName, txtServings, txtServings1, txtIngName, txtIngQuantity, txtIngUnit}) {
        field->setReadOnly(readOnly);
    }
    txtDescription->setReadOnly(readOnly);
    txtInstructions->setReadOnly(readOnly);
    for (PopupMenu* popup :
         {popCategoryFilter, popCuisine, popCookingMethod, popDifficulty, popRating}) {
        popup->setEnabled(!readOnly);
    }
}

void RecipeWindow::LoadRecipe(qint64 recipeId)
{
    platform::SQLiteDatabase* db = reachRecipeDatabase();
    if (!db) {
        return;
    }
    const QString id = QString::number(recipeId);
    DebugLog(QStringLiteral("Loading recipe ID: ") + id);
    try {
        const QString sql = QStringLiteral("SELECT * FROM Recipes WHERE id = ") + id;
        DebugLog(QStringLiteral("SQL: ") + sql);
        const platform::RowSet rows = db->SelectSQL(sql);
        if (rows.IsEmpty()) {
            Dialogs::instance().messageBox(QStringLiteral("Recipe with ID ") + id +
                                           QStringLiteral(" not found."));
            close();
            return;
        }
        for (const platform::DatabaseRow& row : rows) {
            loadRecipeRow(row);
        }
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Database error loading recipe: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error loading recipe: ") + e.Message);
    }
}

// Each field loads on its own: a value that cannot be read costs only its field.
void RecipeWindow::loadRecipeRow(const platform::DatabaseRow& row)
{
    auto value = [&row](const char* column) {
        return row.Column(QString::fromLatin1(column)).StringValue();
    };
    auto step = [](const char* failure, const std::function<void()>& load,
                   const std::function<void()>& fallback) {
        try {
            load();
        } catch (const RuntimeException& e) {
            DebugLog(QString::fromLatin1(failure) + e.Message);
            fallback();
        }
    };
    step(
        "Error loading name: ",
        [&] {
            txtName->setText(value("Name"));
            DebugLog(QStringLiteral("Loaded recipe name: ") + txtName->text());
        },
        [] {});
    step(
        "Error loading description: ", [&] { txtDescription->setPlainText(value("Description")); },
        [this] { txtDescription->clear(); });
    step(
        "Error loading servings: ", [&] { txtServings->setText(value("Servings")); },
        [this] { txtServings->clear(); });
    step(
        "Error loading prep time: ", [&] { txtServings1->setText(value("Time To Prepare")); },
        [this] { txtServings1->clear(); });
    step(
        "Error loading instructions: ",
        [&] { txtInstructions->setPlainText(value("Instructions")); },
        [this] { txtInstructions->clear(); });
    step(
        "Error loading ingredients: ",
        [&] {
            const QString ingredients = value("Ingredients");
            if (!ingredients.isEmpty()) {
                LoadIngredientsFromJSON(ingredients);
                DebugLog(QStringLiteral("Loaded ingredients JSON"));
            }
        },
        [] {});
    const std::tuple<const char*, const char*, void (RecipeWindow::*)(const QString&), PopupMenu*>
        lookups[] = {
            {"Category", "Error setting category: ", &RecipeWindow::SetCategorySelection,
             popCategoryFilter},
            {"Cuisine Type", "Error setting cuisine: ", &RecipeWindow::SetCuisineSelection,
             popCuisine},
            {"Cooking Method", "Error setting method: ", &RecipeWindow::SetMethodSelection,
             popCookingMethod},
        };
    for (const auto& [column, failure, select, popup] : lookups) {
        step(
            failure, [&, column = column, select = select] { (this->*select)(value(column)); },
            [popup = popup] { popup->setSelectedRowIndex(0); });
    }
    const std::tuple<const char*, const char*, const char*, PopupMenu*> scales[] = {
        {"Ratings", "Error setting rating: ", "Set rating to: ", popRating},
        {"Difficulty Level", "Error setting difficulty: ", "Set difficulty to: ", popDifficulty},
    };
    for (const auto& [column, failure, done, popup] : scales) {
        step(
            failure,
            [&, column = column, done = done, popup = popup] {
                const QString stored = value(column);
                if (stored.isEmpty()) {
                    return;
                }
                const qint64 number = wholeNumber(stored);
                if (number >= 1 && number <= 10) {
                    popup->setSelectedRowIndex(int(number) - 1);
                    DebugLog(QString::fromLatin1(done) + stored);
                }
            },
            [popup = popup] { popup->setSelectedRowIndex(0); });
    }
}

bool RecipeWindow::ValidateRecipe()
{
    const std::optional<RecipeProblem> problem = CheckRecipeInput(
        txtName->text(), text(txtDescription), txtServings->text(), txtServings1->text());
    if (!problem) {
        return true;
    }
    Dialogs::instance().messageBox(problem->message);
    QWidget* const fields[] = {txtName, txtDescription, txtServings, txtServings1};
    fields[problem->field]->setFocus();
    return false;
}

RecipeInput RecipeWindow::formInput() const
{
    RecipeInput recipe;
    recipe.name = txtName->text().trimmed();
    recipe.description = text(txtDescription).trimmed();
    recipe.ingredients = CreateIngredientsJSON();
    recipe.instructions = text(txtInstructions).trimmed();
    recipe.prepTime = txtServings1->text().trimmed();
    recipe.servings = txtServings->text().trimmed();
    recipe.cuisine = lookupValue(popCuisine);
    recipe.method = lookupValue(popCookingMethod);
    recipe.category = lookupValue(popCategoryFilter);
    recipe.difficulty = scaleValue(popDifficulty);
    recipe.rating = scaleValue(popRating);
    return recipe;
}

bool RecipeWindow::SaveNewRecipeAlternative()
{
    platform::SQLiteDatabase* db = reachRecipeDatabase();
    if (!db) {
        return false;
    }
    DebugLog(QStringLiteral("Starting recipe save (alternative method)..."));
    DebugLog(QStringLiteral("Ingredient count: ") + QString::number(lstIngredients->rowCount()));
    // Once the INSERT has run the recipe is stored: whatever the read-back meets, saving it
    // a second way would store it twice.
    bool inserted = false;
    try {
        const RecipeInput recipe = formInput();
        DebugLog(QStringLiteral("Created ingredients JSON: ") + recipe.ingredients);
        const QString sql = NewRecipeInsertSQL(recipe);
        DebugLog(QStringLiteral("Direct SQL: ") + sql);
        db->ExecuteSQL(sql);
        inserted = true;
        return confirmNewRecipe(*db);
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("ERROR: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error saving recipe: ") + e.Message);
        return inserted;
    }
}

bool RecipeWindow::confirmNewRecipe(platform::SQLiteDatabase& db)
{
    qint64 newId = 0;
    for (const platform::DatabaseRow& row :
         db.SelectSQL(QStringLiteral("SELECT last_insert_rowid() AS last_id;"))) {
        try {
            newId = wholeNumber(row.Column(QStringLiteral("last_id")).StringValue());
            DebugLog(QStringLiteral("Last inserted ID: ") + QString::number(newId));
        } catch (const RuntimeException& e) {
            DebugLog(QStringLiteral("Error getting last inserted ID: ") + e.Message);
        }
    }
    if (newId <= 0) {
        DebugLog(QStringLiteral("ERROR: Could not get last inserted ID"));
        Dialogs::instance().messageBox(
            QStringLiteral("Could not verify if recipe was saved. Please check the recipe list."));
        return true;
    }
    const QString verify = QStringLiteral("SELECT id, Name, Ingredients FROM Recipes WHERE id = ") +
                           QString::number(newId) + u';';
    DebugLog(QStringLiteral("Verification SQL: ") + verify);
    const platform::RowSet rows = db.SelectSQL(verify);
    if (rows.IsEmpty()) {
        DebugLog(QStringLiteral("ERROR: Record verification failed - ID not found in database"));
        Dialogs::instance().messageBox(QStringLiteral(
            "Recipe appears to have not been saved. Please check database connection and try "
            "again."));
        return false;
    }
    try {
        DebugLog(QStringLiteral("Saved ingredients JSON: ") +
                 rows.RowAt(0).Column(QStringLiteral("Ingredients")).StringValue());
    } catch (const RuntimeException& e) {
        DebugLog(QStringLiteral("Error reading saved ingredients: ") + e.Message);
    }
    DebugLog(QStringLiteral("Record verified with ID: ") + QString::number(newId));
    return true;
}

bool RecipeWindow::SaveNewRecipe()
{
    platform::SQLiteDatabase* db = nullptr;
    try {
        db = &EnsureDatabaseConnected();
    } catch (const DatabaseException& e) {
        Dialogs::instance().messageBox(QStringLiteral("Database connection error: ") + e.Message);
        return false;
    }
    try {
        // The transaction ends on every way out that did not commit, whatever was thrown.
        bool committed = false;
        const auto rollback = qScopeGuard([db, &committed] {
            if (!committed) {
                try {
                    db->ExecuteSQL(QStringLiteral("ROLLBACK;"));
                } catch (...) {
                }
            }
        });
        db->ExecuteSQL(QStringLiteral("BEGIN TRANSACTION;"));
        platform::PreparedStatement insert = db->Prepare(QStringLiteral(
            "INSERT INTO Recipes (\"Name\", \"Description\", \"Ingredients\", \"Instructions\", "
            "\"Time To Prepare\", \"Servings\", \"Cuisine Type\", \"Cooking Method\", "
            "\"Category\", \"Difficulty Level\", \"Ratings\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?)"));
        const RecipeInput recipe = formInput();
        auto number = [](const QString& typed) {
            const std::optional<qint64> value = ParseWholeNumber(typed);
            return value ? QVariant(*value) : QVariant(QStringLiteral(""));
        };
        auto scale = [](std::optional<int> value) {
            return value ? QVariant(qint64(*value)) : QVariant(QStringLiteral(""));
        };
        insert.Bind(0, recipe.name);
        insert.Bind(1, recipe.description);
        insert.Bind(2, recipe.ingredients);
        DebugLog(QStringLiteral("Binding ingredients JSON: ") + recipe.ingredients);
        insert.Bind(3, recipe.instructions);
        insert.Bind(4, number(recipe.prepTime));
        insert.Bind(5, number(recipe.servings));
        insert.Bind(6, recipe.cuisine);
        insert.Bind(7, recipe.method);
        insert.Bind(8, recipe.category);
        insert.Bind(9, scale(recipe.difficulty));
        insert.Bind(10, scale(recipe.rating));
        insert.ExecuteSQL();
        db->ExecuteSQL(QStringLiteral("COMMIT;"));
        committed = true;
        return true;
    } catch (const DatabaseException& e) {
        Dialogs::instance().messageBox(QStringLiteral("Error saving recipe: ") + e.Message);
        return false;
    }
}

bool RecipeWindow::UpdateRecipe()
{
    platform::SQLiteDatabase* db = reachRecipeDatabase();
    if (!db) {
        return false;
    }
    DebugLog(QStringLiteral("Starting recipe update..."));
    const qint64 recipeId = OpenedRecipeID;
    const RecipeInput recipe = formInput();
    DebugLog(QStringLiteral("Created ingredients JSON for update: ") + recipe.ingredients);
    try {
        const QString sql = RecipeUpdateSQL(recipe, recipeId);
        DebugLog(QStringLiteral("Direct SQL: ") + sql);
        db->ExecuteSQL(sql);
        const QString verify =
            QStringLiteral("SELECT id, Name, Ingredients FROM Recipes WHERE id = ") +
            QString::number(recipeId) + u';';
        DebugLog(QStringLiteral("Verification SQL: ") + verify);
        const platform::RowSet rows = db->SelectSQL(verify);
        if (rows.IsEmpty()) {
            DebugLog(QStringLiteral(
                "ERROR: Record verification failed - ID not found in database after update"));
            Dialogs::instance().messageBox(QStringLiteral(
                "Recipe appears to have not been updated. Please check database connection and "
                "try again."));
            return false;
        }
        const platform::DatabaseRow& row = rows.RowAt(0);
        QString storedName;
        try {
            storedName = row.Column(QStringLiteral("Name")).StringValue();
            DebugLog(QStringLiteral("Record verified with ID: ") + QString::number(recipeId) +
                     QStringLiteral(", Name: ") + storedName);
            try {
                DebugLog(QStringLiteral("Updated ingredients JSON verified: ") +
                         row.Column(QStringLiteral("Ingredients")).StringValue());
            } catch (const RuntimeException& e) {
                DebugLog(QStringLiteral("Error reading updated ingredients: ") + e.Message);
            }
        } catch (const RuntimeException& e) {
            DebugLog(QStringLiteral("Error verifying recipe name: ") + e.Message);
        }
        if (sameText(storedName, recipe.name)) {
            DebugLog(QStringLiteral("Recipe name verified as updated"));
        } else {
            DebugLog(QStringLiteral("WARNING: Recipe found but name doesn't match - expected '") +
                     recipe.name + QStringLiteral("' but got '") + storedName + u'\'');
            Dialogs::instance().messageBox(QStringLiteral(
                "Recipe appears to have been updated, but some fields may not have been saved "
                "correctly."));
        }
        return true;
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("ERROR: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error updating recipe: ") + e.Message);
        return false;
    }
}

void RecipeWindow::btnOK_Pressed()
{
    if (sameText(OpenedMode, QStringLiteral("Add"))) {
        if (!ValidateRecipe() || !(SaveNewRecipeAlternative() || SaveNewRecipe())) {
            return;
        }
    } else if (sameText(OpenedMode, QStringLiteral("Edit"))) {
        if (!ValidateRecipe() || !UpdateRecipe()) {
            return;
        }
    } else if (!sameText(OpenedMode, QStringLiteral("View"))) {
        return;
    }
    if (!sameText(OpenedMode, QStringLiteral("View"))) {
        MainWindow::instance()->LoadRecipeList();
    }
    close();
}

void RecipeWindow::btnCancel_Pressed()
{
    RecipeWindow::instance()->close();
}

// Wired to the assistant's conversation window together with the main window's button.
void RecipeWindow::btnAI_Pressed()
{
    ShowConversationWindow();
}
