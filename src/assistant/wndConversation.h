#pragma once

#include "assistant/MessageField.h"
#include "assistant/TranscriptArea.h"
#include "platform/widgets/ProgramWindow.h"

#include <QJsonArray>
#include <QMainWindow>
#include <QUrl>
#include <functional>

class GroqAPI;
class QAction;
class QFrame;
class QMenuBar;
class QTextEdit;
namespace platform {
class FileType;
class PopupMenu;
} // namespace platform

// The AI cooking assistant: the transcript of the conversation above the message field,
// the hidden model list, the chat client Groq and the File, Edit and Style menus.
class wndConversation : public platform::ProgramWindow<wndConversation, QMainWindow> {
    Q_OBJECT
public:
    // Talks to the chat service at that address.
    explicit wndConversation(const QUrl& serviceBaseUrl);

    // The open window, or one built now for the chat service.
    static wndConversation* instance();
    // The open window, or one built now for the chat service at that address.
    static wndConversation* instance(const QUrl& serviceBaseUrl);

    // The message field's first text; a click empties the field while it shows it.
    static const QString kPlaceholder;

    GroqAPI* Groq = nullptr;
    QFrame* ContentWrapper = nullptr;
    platform::PopupMenu* ModelsPopupMenu = nullptr;
    MessageField* UserMessageTextField = nullptr;
    TranscriptArea* ResponsesTextArea = nullptr;

    // The menu entry of that name in this window's menu bar, or null.
    QAction* menuEntry(const QString& name) const;

    void Groq_ResponseReceived(GroqAPI& sender, const QString& kind, const QJsonArray& response);
    void Groq_ErrorReceived(GroqAPI& sender, const QString& URL, int HTTPStatus,
                            const QString& content);
    void ModelsPopupMenu_SelectionChanged(int row);
    // Both return whether the event was consumed.
    bool UserMessageTextField_MouseDown(int x, int y);
    bool UserMessageTextField_KeyDown(const QString& key, bool shiftDown);

    void Event_Opening();
    // Menu actions; each returns whether it handled the command.
    bool FileSaveAsRichText_Action(int index);
    bool FileSaveConversion_Action();
    bool StyleFontSize_Action();
    void ProcessMessage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void CreateControls0(const QUrl& serviceBaseUrl);
    void createChatClient(const QUrl& serviceBaseUrl);
    void createContentWrapper();
    void createModelsPopupMenu();
    void createUserMessageTextField();
    void createResponsesTextArea();
    void AddMenuHandlers();
    void fillModelList(const QJsonArray& models);
    // Asks for the file, then writes what content() gives; reports a failed write.
    void saveTranscript(const platform::FileType* type, const QString& title,
                        const QString& errorPrefix, const std::function<QByteArray()>& content);

    QMenuBar* m_menuBar = nullptr;
};

// What the "Ask AI" buttons do: show the one conversation window, building it if needed.
void showConversationWindow();

// The tooltip of every "Ask AI" button.
QString askAITooltip();
