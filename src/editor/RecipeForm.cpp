/*
 * Builds the recipe editor's controls inside a content widget, fills them from one stored recipe,
 * reads them back, locks them for viewing and checks the typed values. build must run first: it
 * creates every control in design order, then attachHelpers wraps the lookup popups and the
 * ingredient controls in their helper objects, which the later methods reach through the m_
 * members. showRecipe loads each field through loadStep, so a value that cannot be read costs only
 * that field. reading returns the typed recipe together with shownValues, what each column's
 * controls show, which the edit session keeps to tell which columns the user left as loaded.
 */
#include "editor/RecipeForm.h"

#include "assistant/wndConversation.h"
#include "base/DebugLog.h"
#include "base/Exceptions.h"
#include "editor/RecipeCheck.h"
#include "platform/Dialogs.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/DesignFont.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/SpellHighlighter.h"
#include "platform/widgets/SpellLineMarks.h"
#include "store/RecipeStatements.h"
#include "store/SqlText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

using base::DebugLog;
using platform::AnchoredLayout;
using platform::CustomButton;
using platform::PopupMenu;

namespace {
// Edge sets handed to the anchored layout with each control; place uses Left|Top when a control is
// given none.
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

// The value of a lookup popup: its selected row's text, none for the add row.
QString lookupValue(const PopupMenu* popup)
{
    // Row 0 of each lookup popup is its "Add ..." row from newPopup, so row 0 and no selection
    // (-1) both give an empty value; row 3 gives the text stored for row 3.
    const int row = popup->selectedRowIndex();
    return row > 0 ? popup->rowValueAt(row) : QString();
}

// The number of a 1-to-10 popup: its selected row plus one, empty when none is selected.
QString scaleValue(const PopupMenu* popup)
{
    // Row 0 gives "1" and row 9 gives "10", matching the rows newScale adds; -1 gives an empty
    // string.
    const int row = popup->selectedRowIndex();
    return row >= 0 ? QString::number(row + 1) : QString();
}

QString text(const QPlainTextEdit* area)
{
    // toRawText keeps the Unicode paragraph (U+2029) and line (U+2028) separators, so both are
    // turned into '\n' here; the stored text then holds plain newlines.
    QString raw = area->document()->toRawText();
    raw.replace(QChar(0x2029), u'\n').replace(QChar(0x2028), u'\n');
    return raw;
}

QString textColours(const char* widgetClass, const QString& background)
{
    // Yields a style sheet such as "QLineEdit { background: #ffffff; color: #000000; }", fixing
    // black text on the given background.
    return QString::fromLatin1(widgetClass) + QStringLiteral(" { background: ") + background +
           QStringLiteral("; color: #000000; }");
}

QLineEdit* newField(Qt::Alignment alignment, const QString& background, const QString& tip = {})
{
    auto* edit = new QLineEdit;
    edit->setFont(platform::designFont(12));
    // Lifts QLineEdit's default 32767-character limit, so a long stored value is not cut when
    // shown and stored again.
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
    // The vertical scroll bar stays visible even when the text fits; long lines wrap instead of
    // scrolling sideways.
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
    // Every popup starts on row 0: a lookup popup on its "Add ..." row, which lookupValue reads as
    // empty, and a scale on "1".
    menu->setSelectedRowIndex(0);
    return menu;
}

// The rows "1" to "10" of the difficulty and rating popups.
PopupMenu* newScale()
{
    // Row i-1 holds the number i, the mapping scaleValue and showScales both rely on.
    QStringList scale;
    for (int i = 1; i <= 10; ++i) {
        scale << QString::number(i);
    }
    return newPopup(scale);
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

// The stored value of a column as a control can show it.
QString shownValue(const Recipe& recipe, RecipeColumnId column)
{
    // Recipe::value may throw base::RuntimeException, which the loadStep around each caller
    // catches; the label passed to withoutNul is "loaded " followed by the column's name.
    return withoutNul(recipe.value(column), QStringLiteral("loaded ") + recipeColumn(column).name);
}

// One field's share of loading a row: a failure costs only that field.
void loadStep(const char* failure, const std::function<void()>& load,
              const std::function<void()>& fallback = {})
{
    // Only base::RuntimeException is caught; any other exception leaves the whole load. The
    // fallback runs only after a failure, for example clearing a text field whose stored value
    // could not be read.
    try {
        load();
    } catch (const base::RuntimeException& e) {
        DebugLog(QString::fromLatin1(failure) + e.Message);
        if (fallback) {
            fallback();
        }
    }
}

void showText(QWidget* control, const QString& value)
{
    // Any control that is not a QLineEdit is taken to be a QPlainTextEdit; callers pass only those
    // two kinds.
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        field->setText(value);
    } else {
        static_cast<QPlainTextEdit*>(control)->setPlainText(value);
    }
}
} // namespace

RecipeForm::RecipeForm() = default;
RecipeForm::~RecipeForm() = default;

void RecipeForm::build(QWidget* content)
{
    // m_content must already hold an AnchoredLayout, since place casts its layout to one. The
    // controls must exist before attachHelpers hands them to their helpers.
    m_content = content;
    createUpperControls();
    createLowerControls();
    attachHelpers();
}

// In creation order, which is the order of the content's children.
void RecipeForm::createUpperControls()
{
    // Each rect is x, y, width and height within the content widget; controls given no edges keep
    // their place at the top left.
    txtName = place(newField(Qt::AlignLeft, kWhite), "txtName", {113, 9, 196, 22});
    lblName = place(newLabel("Recipe Name:"), "lblName", {20, 9, 84, 20});
    // Anchored left, top and right, the description area widens with the window but keeps its
    // height.
    txtDescription = place(newArea(), "txtDescription", {116, 77, 598, 56}, kLeftTopRight);
    lblDiscription = place(newLabel("Description:"), "lblDiscription", {20, 89, 84, 20});
    txtServings = place(newField(Qt::AlignLeft, kWhite), "txtServings", {390, 9, 55, 22});
    lblServings = place(newLabel("Servings:"), "lblServings", {321, 9, 57, 20});
    lblIngredients = place(newLabel("Ingredients:"), "lblIngredients", {20, 145, 84, 20});
    // The ingredient list widens with the window like the description above it.
    lstIngredients =
        place(newIngredientList(), "lstIngredients", {116, 145, 598, 94}, kLeftTopRight);
    // The entry fields stay out of the anchored layout: the ingredient list places them.
    txtIngName =
        placeFree(newField(Qt::AlignLeft, kPaleGreen,
                           QStringLiteral("Ingredient name/description to be added or updated.")),
                  "txtIngName", {116, 245, 392, 22});
    txtIngQuantity = placeFree(
        newField(Qt::AlignLeft, kPaleGreen,
                 QStringLiteral("Enter the quantity in decimal format for the ingredient to be "
                                "added or updated.")),
        "txtIngQuantity", {512, 245, 98, 22});
    txtIngUnit = placeFree(
        newField(Qt::AlignLeft, kPaleGreen,
                 QStringLiteral("Enter the unit for the quantity to be added or updated.")),
        "txtIngUnit", {614, 245, 100, 22});
    lblInstructions = place(newLabel("Instructions:"), "lblInstructions", {20, 279, 84, 20});
    // Anchored on all four edges, the instructions area takes up the window's extra width and
    // height.
    txtInstructions = place(newArea(), "txtInstructions", {116, 279, 598, 121}, kAllEdges);
    popCategoryFilter =
        place(newPopup({QStringLiteral("Add Category")}), "popCategoryFilter", {457, 9, 144, 22});
}

void RecipeForm::createLowerControls()
{
    txtServings1 = place(newField(Qt::AlignHCenter, kWhite), "txtServings1", {113, 43, 70, 22});
    lblServings1 = place(newLabel("Prepare Time:"), "lblServings1", {20, 43, 83, 20});
    popCuisine =
        place(newPopup({QStringLiteral("Add Cuisine Type")}), "popCuisine", {269, 43, 144, 22});
    popCookingMethod = place(newPopup({QStringLiteral("Add Cooking Method")}), "popCookingMethod",
                             {425, 43, 144, 22});
    lblDifficulty = place(newLabel("Difficulty:"), "lblDifficulty", {588, 45, 64, 20});
    popDifficulty = place(newScale(), "popDifficulty", {664, 43, 50, 22});
    lblRating = place(newLabel("Rating:"), "lblRating", {606, 9, 50, 20});
    popRating = place(newScale(), "popRating", {664, 9, 50, 22});
    btnAddIngredient =
        place(newButton("Add/Update", kGreen, 12), "btnAddIngredient", {11, 245, 90, 22});
    btnRemoveIngredient =
        place(newButton("Remove", kRed, 12), "btnRemoveIngredient", {11, 180, 90, 22});
    // OK and Cancel stay at the bottom right corner as the window resizes, Ask AI at the bottom
    // left.
    btnOK = place(newButton("OK", kGreen, 14), "btnOK", {654, 412, 60, 22}, kRightBottom);
    btnCancel = place(newButton("Cancel", kRed, 14), "btnCancel", {582, 412, 60, 22}, kRightBottom);
    lblMinutes = place(newLabel("Minutes", Qt::AlignLeft), "lblMinutes", {187, 45, 57, 20});
    btnAI = place(newButton("Ask AI", kCyan, 14, askAITooltip()), "btnAI", {20, 412, 60, 22},
                  kLeftBottom);
}

template <typename Control>
Control* RecipeForm::place(Control* control, const char* name, const QRect& rect,
                           AnchoredLayout::Edges locks)
{
    // Named and given its focus rule before the layout takes it, at the given rectangle and edges.
    prepare(control, name);
    static_cast<AnchoredLayout*>(m_content->layout())->addWidget(control, rect, locks);
    return control;
}

template <typename Control>
Control* RecipeForm::placeFree(Control* control, const char* name, QRect rect)
{
    prepare(control, name);
    // Parented straight to the content, with a fixed geometry the anchored layout never moves.
    control->setParent(m_content);
    control->setGeometry(rect);
    return control;
}

void RecipeForm::prepare(QWidget* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    // No control of the form is a stop of the Tab key.
    if (control->focusPolicy() != Qt::NoFocus) {
        control->setFocusPolicy(Qt::ClickFocus);
    }
}

void RecipeForm::attachHelpers()
{
    // Spelling marks go only on fields holding words; the quantity, servings and preparation time
    // fields get none.
    for (QLineEdit* field : {txtName, txtIngName, txtIngUnit}) {
        new platform::SpellLineMarks(field);
    }
    for (QPlainTextEdit* area : {txtDescription, txtInstructions}) {
        new platform::SpellHighlighter(area);
    }
    using RecipeSchema::Lookup;
    // Each LookupPopup ties one popup to its lookup list; loadLookupLists and showLookups work
    // through these objects rather than the bare popups.
    m_categories = std::make_unique<LookupPopup>(popCategoryFilter, Lookup::Categories);
    m_cuisines = std::make_unique<LookupPopup>(popCuisine, Lookup::Cuisine);
    m_methods = std::make_unique<LookupPopup>(popCookingMethod, Lookup::Method);
    // The ingredient editor receives the list, the three entry fields, the Add/Update button and
    // the instructions area together.
    m_ingredients = std::make_unique<IngredientListEditor>(IngredientControls{
        lstIngredients, txtIngName, txtIngQuantity, txtIngUnit, btnAddIngredient, txtInstructions});
}

bool RecipeForm::loadLookupLists()
{
    // Refilled in this order, categories, methods and cuisines; after the first failure the later
    // lists are left unrefilled.
    const std::pair<LookupPopup*, const PopupMenu*> lookups[] = {
        {m_categories.get(), popCategoryFilter},
        {m_methods.get(), popCookingMethod},
        {m_cuisines.get(), popCuisine},
    };
    for (const auto& [lookup, popup] : lookups) {
        lookup->refill();
        // A refill that failed has said why and left no row selected.
        if (popup->selectedRowIndex() < 0) {
            return false;
        }
    }
    return true;
}

void RecipeForm::showRecipe(const Recipe& recipe)
{
    // Order of loading: texts, ingredients, lookups, scales. Each step is caught on its own, so a
    // throw in one leaves the later ones to run.
    showTexts(recipe);
    loadStep("Error loading ingredients: ", [&] {
        // As stored, U+0000 included: the list drops it from the cells it shows.
        const QString ingredients = recipe.value(RecipeColumnId::Ingredients);
        // An empty stored text leaves the list as it was; with no fallback, a failed load does
        // too.
        if (!ingredients.isEmpty()) {
            m_ingredients->loadText(ingredients);
            DebugLog(QStringLiteral("Loaded ingredients JSON"));
        }
    });
    showLookups(recipe);
    showScales(recipe);
}

void RecipeForm::showTexts(const Recipe& recipe)
{
    using enum RecipeColumnId;
    // The name has no fallback: if its value cannot be read, the field keeps whatever it held
    // before.
    loadStep("Error loading name: ", [&] {
        txtName->setText(shownValue(recipe, Name));
        DebugLog(QStringLiteral("Loaded recipe name: ") + txtName->text());
    });
    // For these four columns a failure clears the control, so no earlier text stays in view as if
    // it were stored.
    const std::tuple<RecipeColumnId, const char*, QWidget*> fields[] = {
        {Description, "Error loading description: ", txtDescription},
        {Servings, "Error loading servings: ", txtServings},
        {TimeToPrepare, "Error loading prep time: ", txtServings1},
        {Instructions, "Error loading instructions: ", txtInstructions},
    };
    for (const auto& [column, failure, control] : fields) {
        loadStep(
            failure,
            [&, column = column, control = control] {
                showText(control, shownValue(recipe, column));
            },
            [control = control] { showText(control, {}); });
    }
}

void RecipeForm::showLookups(const Recipe& recipe)
{
    using enum RecipeColumnId;
    const std::tuple<RecipeColumnId, const char*, LookupPopup*, PopupMenu*> lookups[] = {
        {Category, "Error setting category: ", m_categories.get(), popCategoryFilter},
        {CuisineType, "Error setting cuisine: ", m_cuisines.get(), popCuisine},
        {CookingMethod, "Error setting method: ", m_methods.get(), popCookingMethod},
    };
    for (const auto& [column, failure, lookup, popup] : lookups) {
        loadStep(
            failure,
            [&, column = column, lookup = lookup] { lookup->select(shownValue(recipe, column)); },
            [popup = popup] { popup->setSelectedRowIndex(0); });
    }
}

void RecipeForm::showScales(const Recipe& recipe)
{
    using enum RecipeColumnId;
    const std::tuple<RecipeColumnId, const char*, const char*, PopupMenu*> scales[] = {
        {Ratings, "Error setting rating: ", "Set rating to: ", popRating},
        {DifficultyLevel, "Error setting difficulty: ", "Set difficulty to: ", popDifficulty},
    };
    for (const auto& [column, failure, done, popup] : scales) {
        loadStep(
            failure,
            [&, column = column, done = done, popup = popup] {
                const QString stored = shownValue(recipe, column);
                // An empty stored value leaves the popup on the row it already shows.
                if (stored.isEmpty()) {
                    return;
                }
                const qint64 number = storedWholeNumber(stored);
                // Only 1 to 10 select a row: a stored "7" selects row 6, which scaleValue reads
                // back as "7"; any other number leaves the popup as it is.
                if (number >= 1 && number <= 10) {
                    popup->setSelectedRowIndex(int(number) - 1);
                    DebugLog(QString::fromLatin1(done) + stored);
                }
            },
            [popup = popup] { popup->setSelectedRowIndex(0); });
    }
}

FormReading RecipeForm::reading() const
{
    using enum RecipeColumnId;
    // Each typed text passes through withoutNul with the label "typed " and its column's name.
    auto typed = [](const QString& value, RecipeColumnId column) {
        return withoutNul(value, QStringLiteral("typed ") + recipeColumn(column).name);
    };
    FormReading form;
    Recipe& recipe = form.typed;
    // Texts are trimmed, lookup values are taken whole, and difficulty and rating skip withoutNul
    // since scaleValue gives only digits or an empty string.
    recipe.name = typed(txtName->text(), Name).trimmed();
    recipe.description = typed(text(txtDescription), Description).trimmed();
    // Its rows dropped U+0000 as they were loaded or typed; a row the user left keeps its
    // stored text, U+0000 included.
    recipe.ingredients = m_ingredients->ingredientsText();
    recipe.instructions = typed(text(txtInstructions), Instructions).trimmed();
    recipe.prepTime = typed(txtServings1->text(), TimeToPrepare).trimmed();
    recipe.servings = typed(txtServings->text(), Servings).trimmed();
    recipe.cuisine = typed(lookupValue(popCuisine), CuisineType);
    recipe.method = typed(lookupValue(popCookingMethod), CookingMethod);
    recipe.category = typed(lookupValue(popCategoryFilter), Category);
    recipe.difficulty = scaleValue(popDifficulty);
    recipe.rating = scaleValue(popRating);
    form.shown = shownValues();
    return form;
}

// Untrimmed texts and popup row indexes, so each value can be compared with what the same controls
// showed once the recipe was loaded; difficulty "7" shows here as index 6.
QHash<RecipeColumnId, QVariant> RecipeForm::shownValues() const
{
    using enum RecipeColumnId;
    // The ingredient list stands for its rows by whether they are still the loaded ones: a
    // copy of every cell would double what a long list holds.
    return {{Name, txtName->text()},
            {Description, text(txtDescription)},
            {Ingredients, m_ingredients->rowsAsLoaded()},
            {Instructions, text(txtInstructions)},
            {TimeToPrepare, txtServings1->text()},
            {Servings, txtServings->text()},
            {CuisineType, lookupValue(popCuisine)},
            {CookingMethod, lookupValue(popCookingMethod)},
            {Category, lookupValue(popCategoryFilter)},
            {DifficultyLevel, popDifficulty->selectedRowIndex()},
            {Ratings, popRating->selectedRowIndex()}};
}

void RecipeForm::setReadOnly(bool readOnly)
{
    // The ingredient list and the buttons are left as they are; popups are disabled, since they
    // have no read-only state.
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

bool RecipeForm::validate()
{
    // The values are checked as shown, before trimming; the problem's field indexes the array
    // below in this order: 0 name, 1 description, 2 servings, 3 preparation time.
    const std::optional<RecipeProblem> problem = checkRecipeInput(
        txtName->text(), text(txtDescription), txtServings->text(), txtServings1->text());
    if (!problem) {
        return true;
    }
    platform::Dialogs::instance().messageBox(problem->message);
    QWidget* const fields[] = {txtName, txtDescription, txtServings, txtServings1};
    fields[problem->field]->setFocus();
    return false;
}
