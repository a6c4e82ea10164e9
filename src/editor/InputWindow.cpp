/*
 * A frameless prompt dialog of fixed size with a label, a one-line field and OK and Cancel
 * buttons. ShowModal centres it over the active window, resets its result through Event_Opening,
 * and then runs it modally through platform::Dialogs. An event filter on the field turns Enter
 * into OK, while keyPressEvent swallows Escape and Enter that reach the dialog itself. After the
 * dialog closes, the caller reads UserCancelled and UserText.
 */
#include "editor/InputWindow.h"

#include "platform/Dialogs.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/DesignFont.h"
#include "store/SqlText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using platform::CustomButton;

InputWindow::InputWindow()
{
    setObjectName(QStringLiteral("InputWindow"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(477, 119);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(200, 255, 255));
    setPalette(background);

    const QFont plain = platform::designFont(12);
    const QFont bold = platform::designFont(12, true);

    lblPrompt = new QLabel(QStringLiteral("Untitled"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setFont(bold);
    lblPrompt->setAlignment(Qt::AlignCenter);
    lblPrompt->setStyleSheet(QStringLiteral("QLabel { color: #000000; }"));
    lblPrompt->setGeometry(11, 11, 446, 20);

    txtInput = new QLineEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setFont(plain);
    // Qt's default cap of 32767 characters would otherwise cut long entries.
    txtInput->setMaxLength(std::numeric_limits<int>::max());
    txtInput->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffff; color: #000000; }"));
    txtInput->setGeometry(11, 43, 446, 22);
    // The filter lets txtInput_KeyDown see key presses before the line edit handles them.
    txtInput->installEventFilter(this);

    btnOK = new CustomButton(QStringLiteral("OK"), {{128, 255, 128}, {200, 255, 200}, {0, 202, 0}},
                             this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(397, 80, 60, 22);
    connect(btnOK, &CustomButton::clicked, this, &InputWindow::btnOK_Pressed);

    btnCancel = new CustomButton(QStringLiteral("Cancel"),
                                 {{255, 151, 151}, {255, 213, 213}, {225, 225, 0}}, this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(325, 80, 60, 22);
    connect(btnCancel, &CustomButton::clicked, this, &InputWindow::btnCancel_Pressed);
}

void InputWindow::ShowModal()
{
    // Centred over the window in front, which the prompt belongs to.
    if (QWidget* front = QApplication::activeWindow()) {
        QRect frame = frameGeometry();
        frame.moveCenter(front->frameGeometry().center());
        move(frame.topLeft());
    }
    // The reset has to come before the modal run, so that a prompt closed any way other than OK
    // reports cancelled and an empty text.
    Event_Opening();
    platform::Dialogs::instance().execModal(*this);
}

void InputWindow::Event_Opening()
{
    UserCancelled = true;
    UserText.clear();
    txtInput->setFocus();
}

bool InputWindow::txtInput_KeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        // False passes every other key on to the line edit as usual.
        return false;
    }
    btnOK_Pressed();
    // True consumes Enter, so it does not also reach the dialog's own key handling.
    return true;
}

void InputWindow::btnOK_Pressed()
{
    // The entry goes through withoutNul and is then trimmed, so "   " counts as empty. An empty
    // entry shows the message and leaves the dialog open with focus back in the field.
    const QString entry = withoutNul(txtInput->text(), QStringLiteral("entered value")).trimmed();
    if (entry.isEmpty()) {
        platform::Dialogs::instance().messageBox(QStringLiteral("Please make an entery"));
        txtInput->setFocus();
        return;
    }
    // The text and the flag are set before accept, so they are in place when ShowModal returns.
    UserText = entry;
    UserCancelled = false;
    accept();
}

void InputWindow::btnCancel_Pressed()
{
    UserCancelled = true;
    reject();
}

bool InputWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtInput && event->type() == QEvent::KeyPress) {
        return txtInput_KeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    return QDialog::eventFilter(watched, event);
}

void InputWindow::keyPressEvent(QKeyEvent* event)
{
    // Neither Escape nor Enter ends the prompt; only its two buttons and Enter in the field do.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // Otherwise QDialog's own handling would close the dialog on Escape and press a default
        // button on Enter.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
