/*
 * Builds and runs the small dialog that sets one font size for the conversation window's
 * transcript and message field. Layout fixes the window's look and size before CreateControls0
 * places the label, field and buttons. Event_Opening fills the field from the transcript and
 * remembers the chat service. OK applies the value to both areas and closes, while Cancel and
 * Escape only hide the dialog.
 */
#include "assistant/wndFontSize.h"

#include "assistant/FontSize.h"
#include "assistant/GroqAPI.h"
#include "assistant/wndConversation.h"
#include "platform/widgets/AnchoredLayout.h"
#include "platform/widgets/DesignFont.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <limits>

using platform::AnchoredLayout;

namespace {
constexpr AnchoredLayout::Edges kLeftTop = AnchoredLayout::Left | AnchoredLayout::Top;

// Sets the given background role and both text roles (WindowText for labels, Text for editors), so
// one call colours the label and the line edit alike.
void setColours(QWidget& widget, QPalette::ColorRole backgroundRole, const QColor& background,
                const QColor& text)
{
    QPalette palette = widget.palette();
    palette.setColor(backgroundRole, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    widget.setPalette(palette);
}
} // namespace

wndFontSize::wndFontSize()
{
    setObjectName(QStringLiteral("wndFontSize"));
    Layout();
    CreateControls0();
}

void wndFontSize::Layout()
{
    setColours(*this, QPalette::Window, QColor(200, 255, 255), Qt::black);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("Set Font Size"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(200, 128);
}

void wndFontSize::CreateControls0()
{
    auto* layout = new AnchoredLayout(this, {200, 128}, {64, 64}, {32000, 32000});

    lblFontSize = new QLabel(QStringLiteral("Font Size"));
    lblFontSize->setObjectName(QStringLiteral("lblFontSize"));
    setColours(*lblFontSize, QPalette::Window, QColor(200, 255, 255), Qt::black);
    lblFontSize->setFont(platform::designFont(14, true));
    lblFontSize->setAlignment(Qt::AlignCenter);
    lblFontSize->setTextFormat(Qt::PlainText);
    lblFontSize->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(lblFontSize, {9, 20, 183, 20}, kLeftTop);

    txtFontSize = new QLineEdit;
    txtFontSize->setObjectName(QStringLiteral("txtFontSize"));
    setColours(*txtFontSize, QPalette::Base, Qt::white, Qt::black);
    txtFontSize->setAlignment(Qt::AlignCenter);
    // The field has no practical length limit; its text becomes a number only when OK is pressed.
    txtFontSize->setMaxLength(std::numeric_limits<int>::max());
    layout->addWidget(txtFontSize, {9, 52, 183, 22}, kLeftTop);

    btnOK = new QPushButton(QStringLiteral("OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK is the one default button, so Enter in the field presses it. With autoDefault off on both
    // buttons, focusing Cancel does not take that role over.
    btnOK->setAutoDefault(false);
    btnOK->setDefault(true);
    layout->addWidget(btnOK, {112, 86, 80, 22}, kLeftTop);
    connect(btnOK, &QPushButton::clicked, this, &wndFontSize::btnOK_Pressed);

    btnCancel = new QPushButton(QStringLiteral("Cancel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    layout->addWidget(btnCancel, {9, 86, 80, 22}, kLeftTop);
    connect(btnCancel, &QPushButton::clicked, this, &wndFontSize::btnCancel_Pressed);

    setTabOrder(txtFontSize, btnOK);
    setTabOrder(btnOK, btnCancel);
}

void wndFontSize::Event_Opening()
{
    wndConversation* conversation = wndConversation::instance();
    // Kept so that btnOK_Pressed can build a closed conversation anew with the same chat service.
    m_serviceBaseUrl = conversation->Groq->baseUrl();
    txtFontSize->setText(fontsize::Format(fontsize::Of(*conversation->ResponsesTextArea)));
    // Over the conversation window, where the user asked for it.
    move(conversation->frameGeometry().center() - rect().center());
}

void wndFontSize::btnOK_Pressed()
{
    // The conversation may have closed meanwhile; then a new one takes the size.
    wndConversation* conversation = wndConversation::instance(m_serviceBaseUrl);
    // The field is read and converted once for each area, so both get the size that the same text
    // gives.
    fontsize::Set(*conversation->ResponsesTextArea, fontsize::ToDouble(txtFontSize->text()));
    fontsize::Set(*conversation->UserMessageTextField, fontsize::ToDouble(txtFontSize->text()));
    // Set before close(), because closing a QDialog calls reject(), which would otherwise click
    // Cancel and only hide the dialog.
    m_closing = true;
    close();
}

void wndFontSize::btnCancel_Pressed()
{
    hide();
}

void wndFontSize::reject()
{
    if (m_closing) {
        QDialog::reject();
        return;
    }
    // Escape, and any close not started by OK, end here and only hide the dialog through Cancel.
    btnCancel->click();
}
