#include "editor/RecipeWindow.h"

#include "app/DatabaseAccess.h"
#include "app/SqlText.h"
#include "assistant/wndConversation.h"
#include "editor/IngredientFieldLayout.h"
#include "editor/RecipeCheck.h"
#include "editor/RecipeMenuBar.h"
#include "editor/RecipeSaving.h"
#include "platform/DebugLog.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/sqlite/SQLiteDatabase.h"
#include "platform/widgets/AnchoredLayout.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/DesignFont.h"
#include "platform/widgets/EditMenuCommands.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/SpellHighlighter.h"
#include "platform/widgets/SpellLineMarks.h"
#include "platform/widgets/WindowPlacement.h"
#include "store/RecipeColumns.h"
#include "store/RecipeStatements.h"
#include "store/RecipeStore.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>

using platform::AnchoredLayout;
using platform::CustomButton;
using platform::DatabaseException;
using platform::DebugLog;
using platform::Dialogs;
using platform::PopupMenu;
using platform::RuntimeException;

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

platform::SQLiteDatabase* reachRecipeDatabase()
{
    return databaseOrReport({QStringLiteral("Database connection error: "),
                             QStringLiteral("Database is not available")});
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

// The number of a 1-to-10 popup: its selected row plus one, empty when none is selected.
QString scaleValue(const PopupMenu* popup)
{
    const int row = popup->selectedRowIndex();
    return row >= 0 ? QString::number(row + 1) : QString();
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

QList<IngredientEntry> ingredientRows(const platform::ListBox* list)
{
    QList<IngredientEntry> rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        rows.append({list->cellTextAt(row, 0), list->cellTextAt(row, 1), list->cellTextAt(row, 2),
                     list->cellTextAt(row, 3)});
    }
    return rows;
}

QStringList cellTexts(const QList<IngredientEntry>& rows)
{
    QStringList cells;
    for (const IngredientEntry& row : rows) {
        cells << row.id << row.name << row.quantity << row.unit;
    }
    return cells;
}

QString textColours(const char* widgetClass, const QString& background)
{
    return QString::fromLatin1(widgetClass) + QStringLiteral(" { background: ") + background +
           QStringLiteral("; color: #000000; }");
}
QLineEdit* newField(Qt::Alignment alignment, const QString& background, const QString& tip = {})
{
    auto* edit = new QLineEdit;
    edit->setFont(platform::designFont(12));
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setAlignment(alignment | Qt::AlignVCenter);
    edit->setStyleSheet(textColours("QLineEdit", background));
    edit->setToolTip(tip);
    return edit;
}

QPlainTextEdit* newArea()
{
    auto* edit = new QPlainTextEdit;
    edit->setFont(platform::designFont(12));
    edit->setStyleSheet(textColours("QPlainTextEdit", kWhite));
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selection shows only while the area has the focus (the control paints an unfocused
    // selection with the inactive colours).
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    edit->setPalette(colours);
    return edit;
}

QLabel* newLabel(const char* text, Qt::Alignment alignment = Qt::AlignRight)
{
    auto* caption = new QLabel(QString::fromLatin1(text));
    caption->setFont(platform::designFont(12, true));
    caption->setAlignment(alignment | Qt::AlignVCenter);
    caption->setStyleSheet(QStringLiteral("QLabel { color: #000000; }"));
    return caption;
}

PopupMenu* newPopup(const QStringList& rows)
{
    auto* menu = new PopupMenu;
    menu->setFont(platform::designFont(12));
    for (const QString& row : rows) {
        menu->addRow(row);
    }
    menu->setSelectedRowIndex(0);
    return menu;
}

CustomButton* newButton(const char* caption, const CustomButton::Colors& colors, int pixelSize,
                        const QString& tip = {})
{
    auto* pressable = new CustomButton(QString::fromLatin1(caption), colors);
    pressable->setFont(platform::designFont(pixelSize, true));
    pressable->setToolTip(tip);
    return pressable;
}

platform::ListBox* newIngredientList()
{
    auto* list = new platform::ListBox({QStringLiteral("ingredientID"), QStringLiteral("Name"),
                                        QStringLiteral("Quantity"), QStringLiteral("Unit")},
                                       QStringLiteral("0,66%,17%,17%"));
    list->setFont(platform::designFont(12));
    list->setStripedRows(false);
    return list;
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
    QStringList scale;
    for (int i = 1; i <= 10; ++i) {
        scale << QString::number(i);
    }

    // In creation order; the entry fields stay out of the anchored layout: FormSizing places
    // them.
    struct ControlDesign {
        QWidget* widget;
        const char* name;
        QRect rect;
        AnchoredLayout::Edges locks = kLeftTop;
        bool anchored = true;
    };
    const ControlDesign controls[] = {
        {txtName = newField(Qt::AlignLeft, kWhite), "txtName", {113, 9, 196, 22}},
        {lblName = newLabel("Recipe Name:"), "lblName", {20, 9, 84, 20}},
        {txtDescription = newArea(), "txtDescription", {116, 77, 598, 56}, kLeftTopRight},
        {lblDiscription = newLabel("Description:"), "lblDiscription", {20, 89, 84, 20}},
        {txtServings = newField(Qt::AlignLeft, kWhite), "txtServings", {390, 9, 55, 22}},
        {lblServings = newLabel("Servings:"), "lblServings", {321, 9, 57, 20}},
        {lblIngredients = newLabel("Ingredients:"), "lblIngredients", {20, 145, 84, 20}},
        {lstIngredients = newIngredientList(),
         "lstIngredients",
         {116, 145, 598, 94},
         kLeftTopRight},
        {txtIngName =
             newField(Qt::AlignLeft, kPaleGreen,
                      QStringLiteral("Ingredient name/description to be added or updated.")),
         "txtIngName",
         {116, 245, 392, 22},
         kLeftTop,
         false},
        {txtIngQuantity = newField(
             Qt::AlignLeft, kPaleGreen,
             QStringLiteral("Enter the quantity in decimal format for the ingredient to be "
                            "added or updated.")),
         "txtIngQuantity",
         {512, 245, 98, 22},
         kLeftTop,
         false},
        {txtIngUnit =
             newField(Qt::AlignLeft, kPaleGreen,
                      QStringLiteral("Enter the unit for the quantity to be added or updated.")),
         "txtIngUnit",
         {614, 245, 100, 22},
         kLeftTop,
         false},
        {lblInstructions = newLabel("Instructions:"), "lblInstructions", {20, 279, 84, 20}},
        {txtInstructions = newArea(), "txtInstructions", {116, 279, 598, 121}, kAllEdges},
        {popCategoryFilter = newPopup({QStringLiteral("Add Category")}),
         "popCategoryFilter",
         {457, 9, 144, 22}},
        {txtServings1 = newField(Qt::AlignHCenter, kWhite), "txtServings1", {113, 43, 70, 22}},
        {lblServings1 = newLabel("Prepare Time:"), "lblServings1", {20, 43, 83, 20}},
        {popCuisine = newPopup({QStringLiteral("Add Cuisine Type")}),
         "popCuisine",
         {269, 43, 144, 22}},
        {popCookingMethod = newPopup({QStringLiteral("Add Cooking Method")}),
         "popCookingMethod",
         {425, 43, 144, 22}},
        {lblDifficulty = newLabel("Difficulty:"), "lblDifficulty", {588, 45, 64, 20}},
        {popDifficulty = newPopup(scale), "popDifficulty", {664, 43, 50, 22}},
        {lblRating = newLabel("Rating:"), "lblRating", {606, 9, 50, 20}},
        {popRating = newPopup(scale), "popRating", {664, 9, 50, 22}},
        {btnAddIngredient = newButton("Add/Update", kGreen, 12),
         "btnAddIngredient",
         {11, 245, 90, 22}},
        {btnRemoveIngredient = newButton("Remove", kRed, 12),
         "btnRemoveIngredient",
         {11, 180, 90, 22}},
        {btnOK = newButton("OK", kGreen, 14), "btnOK", {654, 412, 60, 22}, kRightBottom},
        {btnCancel = newButton("Cancel", kRed, 14), "btnCancel", {582, 412, 60, 22}, kRightBottom},
        {lblMinutes = newLabel("Minutes", Qt::AlignLeft), "lblMinutes", {187, 45, 57, 20}},
        {btnAI = newButton("Ask AI", kCyan, 14, AskAITooltip()),
         "btnAI",
         {20, 412, 60, 22},
         kLeftBottom},
    };
    // No control of the form is a stop of the Tab key.
    for (const ControlDesign& design : controls) {
        design.widget->setObjectName(QString::fromLatin1(design.name));
        if (design.widget->focusPolicy() != Qt::NoFocus) {
            design.widget->setFocusPolicy(Qt::ClickFocus);
        }
        if (design.anchored) {
            layout->addWidget(design.widget, design.rect, design.locks);
        } else {
            design.widget->setParent(content);
            design.widget->setGeometry(design.rect);
        }
    }

    for (QLineEdit* field : {txtName, txtIngName, txtIngUnit}) {
        new platform::SpellLineMarks(field);
    }
    for (QPlainTextEdit* area : {txtDescription, txtInstructions}) {
        new platform::SpellHighlighter(area);
    }

    m_categories = std::make_unique<LookupPopup>(popCategoryFilter, LookupPopup::Category);
    m_cuisines = std::make_unique<LookupPopup>(popCuisine, LookupPopup::Cuisine);
    m_methods = std::make_unique<LookupPopup>(popCookingMethod, LookupPopup::CookingMethod);

    connect(lstIngredients, &platform::ListBox::selectionChanged, this,
            &RecipeWindow::lstIngredients_SelectionChanged);
    connect(txtIngQuantity, &QLineEdit::textEdited, this,
            &RecipeWindow::txtIngQuantity_TextChanged);
    const std::pair<PopupMenu*, void (RecipeWindow::*)()> choices[] = {
        {popCategoryFilter, &RecipeWindow::popCategoryFilter_SelectionChanged},
        {popCuisine, &RecipeWindow::popCuisine_SelectionChanged},
        {popCookingMethod, &RecipeWindow::popCookingMethod_SelectionChanged},
    };
    for (const auto& [menu, handler] : choices) {
        connect(menu, &PopupMenu::rowChosen, this, handler);
    }
    const std::pair<CustomButton*, void (RecipeWindow::*)()> presses[] = {
        {btnAddIngredient, &RecipeWindow::btnAddIngredient_Pressed},
        {btnRemoveIngredient, &RecipeWindow::btnRemoveIngredient_Pressed},
        {btnOK, &RecipeWindow::btnOK_Pressed},
        {btnCancel, &RecipeWindow::btnCancel_Pressed},
        {btnAI, &RecipeWindow::btnAI_Pressed},
    };
    for (const auto& [pressable, handler] : presses) {
        connect(pressable, &CustomButton::clicked, this, handler);
    }
}

QAction* RecipeWindow::menuEntry(const QString& name) const
{
    return m_menuBar->findChild<QAction*>(name);
}

void RecipeWindow::Event_Opening(const QString& mode, qint64 recipeId)
{
    OpenedMode = mode;
    OpenedRecipeID = recipeId;
    setWindowTitle(QStringLiteral("Pantrelle - ") + OpenedMode);
    btnAddIngredient->setVisible(true);
    btnRemoveIngredient->setVisible(true);
    btnCancel->setVisible(true);
    if (sameText(OpenedMode, QStringLiteral("View"))) {
        btnAddIngredient->setVisible(false);
        btnRemoveIngredient->setVisible(false);
        btnCancel->setVisible(false);
        SetAllFieldsReadOnly(true);
    }
    // An editor showing a stored recipe that failed to load would overwrite it with what it
    // lacks; a new one overwrites nothing.
    if (!loadStoredValues() && showsStoredRecipe()) {
        close();
        return;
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
    return ::CreateIngredientsJSON(ingredientRows(lstIngredients),
                                   m_loadedIngredients ? &*m_loadedIngredients : nullptr);
}

void RecipeWindow::LoadIngredientsFromJSON(const QString& text)
{
    lstIngredients->removeAllRows();
    m_loadedIngredients = LoadedIngredients{text, {}};
    DebugLog(QStringLiteral("Loading ingredients from JSON: ") + text);
    if (text == u"[]") {
        DebugLog(QStringLiteral("No ingredients to load (empty array)"));
        return;
    }
    m_loadedIngredients->reading = ReadIngredientsText(text);
    const IngredientsReading& reading = m_loadedIngredients->reading;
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
    m_categories->refill();
}

void RecipeWindow::LoadCookingMethod()
{
    m_methods->refill();
}

void RecipeWindow::LoadCuisineType()
{
    m_cuisines->refill();
}

bool RecipeWindow::AddCategoryToDatabase(const QString& value)
{
    return m_categories->store(value);
}

bool RecipeWindow::AddCuisineToDatabase(const QString& value)
{
    return m_cuisines->store(value);
}

bool RecipeWindow::AddCookingMethodToDatabase(const QString& value)
{
    return m_methods->store(value);
}

void RecipeWindow::popCategoryFilter_SelectionChanged()
{
    m_categories->rowChosen();
}

void RecipeWindow::popCuisine_SelectionChanged()
{
    m_cuisines->rowChosen();
}

void RecipeWindow::popCookingMethod_SelectionChanged()
{
    m_methods->rowChosen();
}

void RecipeWindow::SetCategorySelection(const QString& text)
{
    m_categories->select(text);
}

void RecipeWindow::SetCuisineSelection(const QString& text)
{
    m_cuisines->select(text);
}

void RecipeWindow::SetMethodSelection(const QString& text)
{
    m_methods->select(text);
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

bool RecipeWindow::showsStoredRecipe() const
{
    return sameText(OpenedMode, QStringLiteral("Edit")) ||
           sameText(OpenedMode, QStringLiteral("View"));
}

bool RecipeWindow::loadStoredValues()
{
    const std::pair<void (RecipeWindow::*)(), const PopupMenu*> lookups[] = {
        {&RecipeWindow::LoadCategoryFilter, popCategoryFilter},
        {&RecipeWindow::LoadCookingMethod, popCookingMethod},
        {&RecipeWindow::LoadCuisineType, popCuisine},
    };
    for (const auto& [load, popup] : lookups) {
        (this->*load)();
        // A refill that failed has said why and left no row selected.
        if (popup->selectedRowIndex() < 0) {
            return false;
        }
    }
    return !showsStoredRecipe() || LoadRecipe(OpenedRecipeID);
}

bool RecipeWindow::LoadRecipe(qint64 recipeId)
{
    platform::SQLiteDatabase* db = reachRecipeDatabase();
    if (!db) {
        return false;
    }
    const QString id = QString::number(recipeId);
    DebugLog(QStringLiteral("Loading recipe ID: ") + id);
    try {
        const std::vector<Recipe> rows = RecipeStore(*db).loadForEditing(recipeId);
        if (rows.empty()) {
            Dialogs::instance().messageBox(QStringLiteral("Recipe with ID ") + id +
                                           QStringLiteral(" not found."));
            return false;
        }
        m_loadedIngredients = LoadedIngredients{};
        for (const Recipe& row : rows) {
            loadRecipeRow(row);
        }
        m_loadedRecipe = rows.back();
        m_loadedValues = shownValues();
        return true;
    } catch (const DatabaseException& e) {
        DebugLog(QStringLiteral("Database error loading recipe: ") + e.Message);
        Dialogs::instance().messageBox(QStringLiteral("Error loading recipe: ") + e.Message);
        return false;
    }
}

// Each field loads on its own: a value that cannot be read costs only its field.
void RecipeWindow::loadRecipeRow(const Recipe& recipe)
{
    auto value = [&recipe](const char* column) {
        const QString name = QString::fromLatin1(column);
        return withoutNul(recipe.value(name), QStringLiteral("loaded ") + name);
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
                const qint64 number = storedWholeNumber(stored);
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
    const std::optional<RecipeProblem> problem = checkRecipeInput(
        txtName->text(), text(txtDescription), txtServings->text(), txtServings1->text());
    if (!problem) {
        return true;
    }
    Dialogs::instance().messageBox(problem->message);
    QWidget* const fields[] = {txtName, txtDescription, txtServings, txtServings1};
    fields[problem->field]->setFocus();
    return false;
}

QHash<QString, QVariant> RecipeWindow::shownValues() const
{
    return {{QStringLiteral("Name"), txtName->text()},
            {QStringLiteral("Description"), text(txtDescription)},
            {QStringLiteral("Ingredients"), cellTexts(ingredientRows(lstIngredients))},
            {QStringLiteral("Instructions"), text(txtInstructions)},
            {QStringLiteral("Time To Prepare"), txtServings1->text()},
            {QStringLiteral("Servings"), txtServings->text()},
            {QStringLiteral("Cuisine Type"), lookupValue(popCuisine)},
            {QStringLiteral("Cooking Method"), lookupValue(popCookingMethod)},
            {QStringLiteral("Category"), lookupValue(popCategoryFilter)},
            {QStringLiteral("Difficulty Level"), popDifficulty->selectedRowIndex()},
            {QStringLiteral("Ratings"), popRating->selectedRowIndex()}};
}

RecipeInput RecipeWindow::formInput() const
{
    auto typed = [](const QString& value, const char* column) {
        return withoutNul(value, QStringLiteral("typed ") + QString::fromLatin1(column));
    };
    RecipeInput input;
    Recipe& recipe = input.recipe;
    recipe.name = typed(txtName->text(), "Name").trimmed();
    recipe.description = typed(text(txtDescription), "Description").trimmed();
    recipe.ingredients = typed(CreateIngredientsJSON(), "Ingredients");
    recipe.instructions = typed(text(txtInstructions), "Instructions").trimmed();
    recipe.prepTime = typed(txtServings1->text(), "Time To Prepare").trimmed();
    recipe.servings = typed(txtServings->text(), "Servings").trimmed();
    recipe.cuisine = typed(lookupValue(popCuisine), "Cuisine Type");
    recipe.method = typed(lookupValue(popCookingMethod), "Cooking Method");
    recipe.category = typed(lookupValue(popCategoryFilter), "Category");
    recipe.difficulty = scaleValue(popDifficulty);
    recipe.rating = scaleValue(popRating);
    const QHash<QString, QVariant> shown = shownValues();
    for (auto loaded = m_loadedValues.cbegin(); loaded != m_loadedValues.cend(); ++loaded) {
        if (shown.value(loaded.key()) == loaded.value()) {
            input.keptColumns.insert(loaded.key());
        }
    }
    // A kept column holds its stored value, which the read-back compares, even where loading
    // had to change it to show it.
    for (const RecipeColumn& column : recipeColumns()) {
        if (input.keptColumns.contains(column.column)) {
            recipe.*column.field = m_loadedRecipe.*column.field;
        }
    }
    return input;
}

bool RecipeWindow::SaveNewRecipeAlternative()
{
    platform::SQLiteDatabase* db = reachRecipeDatabase();
    if (!db) {
        return false;
    }
    RecipeStore store(*db);
    return saveRecipeAsText(store, lstIngredients->rowCount(), [this] { return formInput(); });
}

bool RecipeWindow::SaveNewRecipe()
{
    platform::SQLiteDatabase* db =
        databaseOrReport({QStringLiteral("Database connection error: "), std::nullopt});
    if (!db) {
        return false;
    }
    RecipeStore store(*db);
    return saveRecipePrepared(store, [this] { return formInput(); });
}

bool RecipeWindow::UpdateRecipe()
{
    platform::SQLiteDatabase* db = reachRecipeDatabase();
    if (!db) {
        return false;
    }
    RecipeStore store(*db);
    return updateStoredRecipe(store, OpenedRecipeID, [this] { return formInput(); });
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
        emit recipeStored();
    }
    close();
}

void RecipeWindow::btnCancel_Pressed()
{
    close();
}

// Wired to the assistant's conversation window together with the main window's button.
void RecipeWindow::btnAI_Pressed()
{
    ShowConversationWindow();
}
