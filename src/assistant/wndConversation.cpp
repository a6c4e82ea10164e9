/*
 * Builds the conversation window: a transcript area above a green message field and a hidden model
 * popup, placed by AnchoredLayout at design coordinates and wired to a chat client made with the
 * given service base URL. Enter without Shift in the field sends its trimmed text as a user
 * message and asks for a chat completion. A completion reply is drawn into the transcript, then
 * the field is cleared and focused, while a model-list reply refills the popup and reselects the
 * current model. Choosing a row sets the client's model and context limit. The menu saves the
 * transcript as plain or rich text, or opens the font size window.
 */
#include "assistant/wndConversation.h"

#include "assistant/AIFileTypeGroup.h"
#include "assistant/AIMenuBar.h"
#include "assistant/ApiKeyDialog.h"
#include "assistant/ConversationFile.h"
#include "assistant/FontSize.h"
#include "assistant/GroqAPI.h"
#include "assistant/JsonRead.h"
#include "assistant/Transcript.h"
#include "assistant/TranscriptArea.h"
#include "assistant/wndFontSize.h"
#include "base/Exceptions.h"
#include "platform/ApiKeyStore.h"
#include "platform/Dialogs.h"
#include "platform/widgets/AnchoredLayout.h"
#include "platform/widgets/EditMenuCommands.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/SpellHighlighter.h"
#include "platform/widgets/WindowPlacement.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTextEdit>

using platform::AnchoredLayout;
using platform::Dialogs;

// mouseDown compares the field's message with this, case-insensitively, to tell the untouched
// field from typed text.
const QString wndConversation::kPlaceholder =
    QStringLiteral("Your message goes here. If you press Enter it sends and if you press "
                   "Shift+Enter you get a new line feed.");

namespace {
// A control anchored to all four edges stretches both ways as the window resizes.
constexpr AnchoredLayout::Edges kAllEdges =
    AnchoredLayout::Left | AnchoredLayout::Top | AnchoredLayout::Right | AnchoredLayout::Bottom;

// Reply kinds, model names and the service's error message are all compared without regard to
// case.
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Fixed colours, the same in light and dark appearance; the selection shows only while
// the control is active.
void setColours(QWidget& widget, const QColor& background, const QColor& text)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Text, text);
    // The inactive palette hides the highlight and keeps the text colour, so a selection shows
    // only while the control is active.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

// The layout that places a container's controls at their design places.
AnchoredLayout& anchoredLayoutOf(QWidget& container)
{
    // The container's layout must be an AnchoredLayout, as Layout and createContentWrapper set up;
    // static_cast does not check this.
    return *static_cast<AnchoredLayout*>(container.layout());
}
} // namespace

wndConversation::wndConversation(const QUrl& serviceBaseUrl)
{
    setObjectName(QStringLiteral("wndConversation"));
    // Layout must come first: it makes the menu bar that AddMenuHandlers searches and the central
    // widget whose layout the controls join.
    Layout();
    CreateControls0(serviceBaseUrl);
    AddMenuHandlers();
    resize(sizeHint());
    platform::placeWindow(this, 1);
}

wndConversation* wndConversation::instance()
{
    return instance(GroqAPI::defaultBaseUrl());
}

wndConversation* wndConversation::instance(const QUrl& serviceBaseUrl)
{
    return instanceBuiltBy([&serviceBaseUrl] { return new wndConversation(serviceBaseUrl); });
}

void wndConversation::Layout()
{
    setColours(*this, Qt::white, Qt::black);
    // The menu bar is kept in m_menuBar, where menuEntry looks for actions by object name.
    m_menuBar = AIMenuBar::instance()->buildFor(this);
    platform::connectEditMenu(m_menuBar);
    setMenuBar(m_menuBar);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    new AnchoredLayout(content, {693, 410}, {388, 260}, {32000, 32000});
    setCentralWidget(content);
    setWindowTitle(QStringLiteral("Pantrelle - AI"));
}

void wndConversation::CreateControls0(const QUrl& serviceBaseUrl)
{
    // The wrapper is made before the popup and the message field, since both are added to its
    // layout.
    createChatClient(serviceBaseUrl);
    createContentWrapper();
    createModelsPopupMenu();
    createUserMessageTextField();
    createResponsesTextArea();
    // The highlighters are attached only once both text controls exist.
    new platform::SpellHighlighter(UserMessageTextField);
    new platform::SpellHighlighter(ResponsesTextArea);
}

void wndConversation::createChatClient(const QUrl& serviceBaseUrl)
{
    Groq = new GroqAPI(serviceBaseUrl, GroqAPI::kRequestTimeout, this);
    // The key comes from ApiKeyDialog; a 401 with an invalid-key message later makes the store
    // forget it.
    Groq->APIKey = ApiKeyDialog::obtainKey();
    Groq->Memory = true;
    Groq->Model = QStringLiteral("llama-3.3-70b-versatile");
    // Both callbacks capture this and forward to the member handlers, which use the client's
    // sender, kind or status.
    Groq->ResponseReceived = [this](GroqAPI& sender, const QString& kind,
                                    const QJsonArray& response) {
        Groq_ResponseReceived(sender, kind, response);
    };
    Groq->ErrorReceived = [this](GroqAPI& sender, const QString& url, int status,
                                 const QString& content) {
        Groq_ErrorReceived(sender, url, status, content);
    };
}

void wndConversation::createContentWrapper()
{
    ContentWrapper = new QFrame;
    ContentWrapper->setObjectName(QStringLiteral("ContentWrapper"));
    ContentWrapper->setFrameShape(QFrame::NoFrame);
    setColours(*ContentWrapper, Qt::white, Qt::black);
    ContentWrapper->setFocusPolicy(Qt::NoFocus);
    // The wrapper sits 4 down in the central widget at the full design size.
    anchoredLayoutOf(*centralWidget()).addWidget(ContentWrapper, {0, 4, 693, 410}, kAllEdges);
    // Its children's design places are the window's less the wrapper's own top of 4.
    new AnchoredLayout(ContentWrapper, {693, 410}, {0, 0}, {32000, 32000});
}

void wndConversation::createModelsPopupMenu()
{
    ModelsPopupMenu = new platform::PopupMenu;
    ModelsPopupMenu->setObjectName(QStringLiteral("ModelsPopupMenu"));
    ModelsPopupMenu->addRow(QStringLiteral("llama-3.3-70b-versatile"));
    ModelsPopupMenu->setSelectedRowIndex(0);
    anchoredLayoutOf(*ContentWrapper)
        .addWidget(ModelsPopupMenu, {0, 1, 693, 33},
                   AnchoredLayout::Left | AnchoredLayout::Top | AnchoredLayout::Right);
    // The popup stays hidden, yet fillModelList still refills it and its selection still sets the
    // client's model.
    ModelsPopupMenu->setVisible(false);
    connect(ModelsPopupMenu, &platform::PopupMenu::selectionChanged, this,
            &wndConversation::ModelsPopupMenu_SelectionChanged);
}

void wndConversation::createUserMessageTextField()
{
    UserMessageTextField = new MessageField(kPlaceholder);
    UserMessageTextField->setObjectName(QStringLiteral("UserMessageTextField"));
    setColours(*UserMessageTextField, QColor(128, 255, 128), Qt::black);
    fontsize::Set(*UserMessageTextField, 14);
    UserMessageTextField->setFocusPolicy(Qt::ClickFocus);
    // With Tab not changing focus, Tab types into the message rather than leaving it.
    UserMessageTextField->setTabChangesFocus(false);
    UserMessageTextField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    anchoredLayoutOf(*ContentWrapper)
        .addWidget(UserMessageTextField, {0, 330, 693, 80},
                   AnchoredLayout::Left | AnchoredLayout::Right | AnchoredLayout::Bottom);
    // The viewport's filter catches mouse presses and the field's own filter catches key presses;
    // eventFilter tells them apart by the watched object.
    UserMessageTextField->viewport()->installEventFilter(this);
    UserMessageTextField->installEventFilter(this);
}

void wndConversation::createResponsesTextArea()
{
    ResponsesTextArea = new TranscriptArea;
    ResponsesTextArea->setObjectName(QStringLiteral("ResponsesTextArea"));
    setColours(*ResponsesTextArea, Qt::white, Qt::black);
    fontsize::Set(*ResponsesTextArea, 14);
    // Pasted text joins the transcript as plain text, like every reply.
    ResponsesTextArea->setAcceptRichText(false);
    ResponsesTextArea->setTabChangesFocus(true);
    ResponsesTextArea->setFocusPolicy(Qt::ClickFocus);
    ResponsesTextArea->setFrameShape(QFrame::NoFrame);
    ResponsesTextArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The transcript goes in the central widget, above the field's place in the wrapper.
    anchoredLayoutOf(*centralWidget()).addWidget(ResponsesTextArea, {0, 0, 693, 330}, kAllEdges);
}

void wndConversation::AddMenuHandlers()
{
    QAction* richText = menuEntry(QStringLiteral("FileSaveAsRichText"));
    // The handler reads the action's menuIndex property when triggered; FileSaveAsRichText_Action
    // ignores the value.
    connect(richText, &QAction::triggered, this, [this, richText] {
        FileSaveAsRichText_Action(richText->property("menuIndex").toInt());
    });
    connect(menuEntry(QStringLiteral("FileSaveConversion")), &QAction::triggered, this,
            &wndConversation::FileSaveConversion_Action);
    connect(menuEntry(QStringLiteral("StyleFontSize")), &QAction::triggered, this,
            &wndConversation::StyleFontSize_Action);
}

QAction* wndConversation::menuEntry(const QString& name) const
{
    // Gives nullptr when there is no menu bar or no action of that name.
    return m_menuBar ? m_menuBar->findChild<QAction*>(name) : nullptr;
}

bool wndConversation::eventFilter(QObject* watched, QEvent* event)
{
    if (UserMessageTextField && watched == UserMessageTextField &&
        event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and keypad Enter both become "\r", so either sends; returning the handler's true
        // consumes the key, so no new line is inserted.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The Shift state of the key press itself: the same for a user, dependable in tests.
        return UserMessageTextField_KeyDown(enter ? QStringLiteral("\r") : key->text(),
                                            key->modifiers().testFlag(Qt::ShiftModifier));
    }
    if (UserMessageTextField && watched == UserMessageTextField->viewport() &&
        event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The handler returns false, so the click still reaches the field after the placeholder is
        // cleared.
        return UserMessageTextField_MouseDown(at.x(), at.y());
    }
    return QMainWindow::eventFilter(watched, event);
}

void wndConversation::Event_Opening()
{
    // The model list arrives later through ResponseReceived with the available-models kind.
    Groq->GetAvailableModels();
}

void wndConversation::Groq_ResponseReceived(GroqAPI&, const QString& kind,
                                            const QJsonArray& response)
{
    if (sameText(kind, GroqAPI::kChatCompletion)) {
        transcript::draw(*ResponsesTextArea, response);
        // The field is cleared only once a completion reply arrives, so a failed request leaves
        // the message in place.
        UserMessageTextField->clear();
        UserMessageTextField->setFocus();
    } else if (sameText(kind, GroqAPI::kAvailableModels)) {
        fillModelList(response);
    }
}

void wndConversation::fillModelList(const QJsonArray& models)
{
    // After the refill, if no row matches the current model, none is reselected here.
    ModelsPopupMenu->removeAllRows();
    for (qsizetype i = 0; i < models.size(); ++i) {
        const QJsonObject model = json::objectAt(models, i);
        const QString id = json::string(model, QStringLiteral("id"));
        const qint64 contextWindow = json::int64(model, QStringLiteral("context_window"));
        ModelsPopupMenu->addRow(id);
        // The row's tag keeps the model's context window for ModelsPopupMenu_SelectionChanged to
        // read.
        ModelsPopupMenu->setRowTagAt(ModelsPopupMenu->lastAddedRowIndex(), contextWindow);
    }
    for (int row = 0; row < ModelsPopupMenu->rowCount(); ++row) {
        if (sameText(ModelsPopupMenu->rowValueAt(row), Groq->Model)) {
            ModelsPopupMenu->setSelectedRowIndex(row);
            return;
        }
    }
}

void wndConversation::ModelsPopupMenu_SelectionChanged(int row)
{
    // A negative row means nothing is selected, and the client's model is left as it is.
    if (row < 0) {
        return;
    }
    Groq->Model = ModelsPopupMenu->rowValueAt(row);
    Groq->max_context_tokens = ModelsPopupMenu->rowTagAt(row).toLongLong();
}

void wndConversation::Groq_ErrorReceived(GroqAPI&, const QString&, int HTTPStatus,
                                         const QString& content)
{
    QString message;
    // A body that is not a JSON object with error.message raises JSONException and ends the
    // handler silently.
    try {
        const QJsonObject body = json::parseObject(content);
        message =
            json::string(json::object(body, QStringLiteral("error")), QStringLiteral("message"));
    } catch (const base::JSONException&) {
        return; // not the service's error form: nothing to report
    }
    // Only a 401 with that exact message, ignoring case, is reported; every other error shows
    // nothing.
    if (HTTPStatus == 401 && sameText(message, QStringLiteral("Invalid API Key"))) {
        Dialogs::instance().messageBox(
            QStringLiteral(
                "Location: wndConversation.Groq.ErrorReceived\nError code: 401\nMessage: ") +
            message);
        // The next window asks for a key again.
        platform::ApiKeyStore::instance().forget();
    }
}

bool wndConversation::UserMessageTextField_MouseDown(int, int)
{
    // A click on the field while it still holds the placeholder empties it before typing.
    if (sameText(UserMessageTextField->message(), kPlaceholder)) {
        UserMessageTextField->setPlainText(QString());
    }
    return false;
}

bool wndConversation::UserMessageTextField_KeyDown(const QString& key, bool shiftDown)
{
    // Any key but an unshifted Enter returns false, so the field handles it as usual.
    if (key != u"\r" || shiftDown) {
        return false;
    }
    ProcessMessage();
    return true;
}

void wndConversation::ProcessMessage()
{
    const QString text = UserMessageTextField->message();
    // An empty field sends nothing; the test uses the text as typed, while the message added is
    // the trimmed text.
    if (text.isEmpty()) {
        UserMessageTextField->setFocus();
        return;
    }
    try {
        Groq->AddMessage(QStringLiteral("user"), text.trimmed());
        Groq->SendChatCompletionRequest();
    } catch (const base::NilObjectException& e) {
        Dialogs::instance().messageBox(e.Message);
    }
}

void wndConversation::saveTranscript(const platform::FileType* type, const QString& title,
                                     const QString& errorPrefix,
                                     const std::function<QByteArray()>& content)
{
    // Without a file type no dialog can be shown, so the caller gets a NilObjectException.
    if (!type) {
        throw base::NilObjectException(QStringLiteral("The file types are not initialised"));
    }
    const QString path = Dialogs::instance().saveFile(*type, QString(), title);
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty()) {
        return;
    }
    // The bytes are built only once a path is chosen, from the transcript as it is then.
    const QByteArray bytes = content();
    try {
        writeConversationFile(path, bytes);
    } catch (const base::IOException& e) {
        // A write failure is shown with the caller's prefix before the exception's message.
        Dialogs::instance().messageBox(errorPrefix + e.Message);
    }
}

bool wndConversation::FileSaveConversion_Action()
{
    saveTranscript(AIFileTypeGroup::Text(), QStringLiteral("Save Text File"),
                   QStringLiteral("Error saving file: "),
                   [this] { return conversationText(ResponsesTextArea->text()); });
    return true;
}

bool wndConversation::FileSaveAsRichText_Action(int)
{
    saveTranscript(AIFileTypeGroup::Rtf(), QStringLiteral("Save a Rich Text File"),
                   QStringLiteral("An error occurred while saving the file: "),
                   [this] { return conversationRtf(ResponsesTextArea->text()); });
    return true;
}

bool wndConversation::StyleFontSize_Action()
{
    wndFontSize::instance()->Show();
    return false;
}

void showConversationWindow()
{
    // The window comes from instance(), so it uses the client's default base URL.
    wndConversation::instance()->Show();
}

QString askAITooltip()
{
    // The tooltip text ends with a carriage return and line feed.
    return QStringLiteral("Ask me for a recipe. Ask recipes that contain certain ingrediants. Ask "
                          "recipes that use certain cooking methods. Ask questions about cooking. "
                          "Ask whatever questions you can think of. It does not connect to your "
                          "recipes.\r\n");
}
