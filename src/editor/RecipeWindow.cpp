/*
 * Builds the recipe editor window, wires its form's controls to handlers, and hands loading and
 * storing to its session. Construction builds the menu bar and the central widget, then builds the
 * form into that widget and connects its controls. Event_Opening then sets the mode, fills the
 * lookup lists and, for a stored recipe, loads the recipe; the window closes if that load fails.
 * Most handlers only forward to the form's ingredient list or its lookup lists. OK validates the
 * form, passes the session a form reader and closes the window once storing succeeds.
 */
#include "editor/RecipeWindow.h"

#include "assistant/wndConversation.h"
#include "editor/RecipeMenuBar.h"
#include "platform/widgets/AnchoredLayout.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/EditMenuCommands.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/WindowPlacement.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>

using platform::CustomButton;
using platform::PopupMenu;

RecipeWindow::RecipeWindow()
{
    setObjectName(QStringLiteral("RecipeWindow"));
    // Layout must run first, because CreateControls0 builds the form into the central widget that
    // Layout sets.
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
    new platform::AnchoredLayout(content, {734, 444}, {734, 444}, {32000, 32000});
    setCentralWidget(content);
    setWindowTitle(QStringLiteral("Pantrelle - View/Add/Edit"));
    // A document window with minimize and maximize but no close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinMaxButtonsHint);
}

void RecipeWindow::CreateControls0()
{
    // Members such as lstIngredients refer to pointers the form sets during build, so they are
    // connected only after this call.
    m_form.build(centralWidget());
    connect(lstIngredients, &platform::ListBox::selectionChanged, this,
            &RecipeWindow::lstIngredients_SelectionChanged);
    connect(txtIngQuantity, &QLineEdit::textEdited, this,
            &RecipeWindow::txtIngQuantity_TextChanged);
    // Each popup's rowChosen signal and each button's clicked signal go to the handler paired with
    // it in these tables.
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
    // The session's recipeStored signal is passed on as the window's own signal.
    connect(&m_session, &RecipeEditSession::recipeStored, this, &RecipeWindow::recipeStored);
}

QAction* RecipeWindow::menuEntry(const QString& name) const
{
    return m_menuBar->findChild<QAction*>(name);
}

void RecipeWindow::Event_Opening(const QString& mode, qint64 recipeId)
{
    OpenedMode = mode;
    OpenedRecipeID = recipeId;
    // modeNamed turns the mode text into the session's mode, and OpenedMode keeps the text for the
    // title, so "Edit" gives "Pantrelle - Edit".
    m_session.open(RecipeEditSession::modeNamed(mode), recipeId);
    setWindowTitle(QStringLiteral("Pantrelle - ") + OpenedMode);
    showMode();
    // An editor showing a stored recipe that failed to load would overwrite it with what it
    // lacks; a new one overwrites nothing.
    if (!loadStoredValues() && m_session.showsStoredRecipe()) {
        close();
        return;
    }
    // Sizing and placement come after loading, so a window closed by a failed load is never sized
    // or placed.
    FormSizing();
    resize(sizeHint());
    platform::placeWindow(this, 1);
}

void RecipeWindow::showMode()
{
    const bool viewing = m_session.mode() == RecipeEditSession::Mode::View;
    // Only View changes anything here; the other modes leave the buttons and fields as they were.
    for (CustomButton* button : {btnAddIngredient, btnRemoveIngredient, btnCancel}) {
        button->setVisible(!viewing);
    }
    if (viewing) {
        SetAllFieldsReadOnly(true);
    }
}

bool RecipeWindow::loadStoredValues()
{
    // && stops at the first failure: if the lookup popups fail to fill, the recipe load is
    // skipped, and when the session shows no stored recipe, no recipe is loaded at all.
    return m_form.loadLookupLists() &&
           (!m_session.showsStoredRecipe() || LoadRecipe(OpenedRecipeID));
}

bool RecipeWindow::LoadRecipe(qint64 recipeId)
{
    const std::optional<std::vector<Recipe>> rows = m_session.loadStoredRecipe(recipeId);
    // An empty result means the session failed, and the ingredient list is left untouched.
    if (!rows) {
        return false;
    }
    // startLoading prepares the ingredient list before each returned row is shown in turn.
    m_form.ingredients().startLoading();
    for (const Recipe& row : *rows) {
        m_form.showRecipe(row);
    }
    // Called after every row is on the form, so the session gets the last row shown together with
    // the values the form now shows.
    m_session.rememberLoaded(rows->back(), m_form.shownValues());
    return true;
}

void RecipeWindow::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first; then the ingredient fields are placed again for the new size.
    QMainWindow::resizeEvent(event);
    Event_Resized();
}

void RecipeWindow::Event_Resized()
{
    FormSizing();
}

void RecipeWindow::FormSizing()
{
    m_form.ingredients().placeFields();
}

void RecipeWindow::lstIngredients_SelectionChanged()
{
    m_form.ingredients().selectionChanged();
}

void RecipeWindow::txtIngQuantity_TextChanged()
{
    m_form.ingredients().quantityEdited();
}

void RecipeWindow::btnAddIngredient_Pressed()
{
    m_form.ingredients().addOrUpdate();
}

void RecipeWindow::btnRemoveIngredient_Pressed()
{
    m_form.ingredients().removeSelected();
}

QString RecipeWindow::CreateIngredientsJSON() const
{
    return m_form.ingredients().ingredientsText();
}

void RecipeWindow::LoadIngredientsFromJSON(const QString& text)
{
    m_form.ingredients().loadText(text);
}

void RecipeWindow::LoadCategoryFilter()
{
    m_form.categories().refill();
}

void RecipeWindow::LoadCookingMethod()
{
    m_form.methods().refill();
}

void RecipeWindow::LoadCuisineType()
{
    m_form.cuisines().refill();
}

bool RecipeWindow::AddCategoryToDatabase(const QString& value)
{
    return m_form.categories().store(value);
}

bool RecipeWindow::AddCuisineToDatabase(const QString& value)
{
    return m_form.cuisines().store(value);
}

bool RecipeWindow::AddCookingMethodToDatabase(const QString& value)
{
    return m_form.methods().store(value);
}

void RecipeWindow::popCategoryFilter_SelectionChanged()
{
    m_form.categories().rowChosen();
}

void RecipeWindow::popCuisine_SelectionChanged()
{
    m_form.cuisines().rowChosen();
}

void RecipeWindow::popCookingMethod_SelectionChanged()
{
    m_form.methods().rowChosen();
}

void RecipeWindow::SetCategorySelection(const QString& text)
{
    m_form.categories().select(text);
}

void RecipeWindow::SetCuisineSelection(const QString& text)
{
    m_form.cuisines().select(text);
}

void RecipeWindow::SetMethodSelection(const QString& text)
{
    m_form.methods().select(text);
}

void RecipeWindow::SetAllFieldsReadOnly(bool readOnly)
{
    m_form.setReadOnly(readOnly);
}

bool RecipeWindow::ValidateRecipe()
{
    return m_form.validate();
}

FormReader RecipeWindow::formReader() const
{
    // The lambda reads the form only when it is called, so each way of storing reads the form at
    // its own step. It holds this, so it must not be called after the window is gone.
    return [this] { return m_form.reading(); };
}

bool RecipeWindow::SaveNewRecipeAlternative()
{
    // Only the text INSERT takes the ingredient row count.
    return m_session.SaveNewRecipeAlternative(formReader(), lstIngredients->rowCount());
}

bool RecipeWindow::SaveNewRecipe()
{
    return m_session.SaveNewRecipe(formReader());
}

bool RecipeWindow::UpdateRecipe()
{
    return m_session.UpdateRecipe(formReader());
}

void RecipeWindow::btnOK_Pressed()
{
    // Validation is skipped when the session does not store the form.
    if (m_session.storesForm() && !ValidateRecipe()) {
        return;
    }
    // When storing fails, the window stays open and keeps what the user typed.
    if (m_session.store(formReader(), lstIngredients->rowCount())) {
        close();
    }
}

void RecipeWindow::btnCancel_Pressed()
{
    close();
}

// Wired to the assistant's conversation window together with the main window's button.
void RecipeWindow::btnAI_Pressed()
{
    showConversationWindow();
}
