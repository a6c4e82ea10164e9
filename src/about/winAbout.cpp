/*
 * Builds the fixed-size About window: labels set at fixed spots by an anchored layout, two link
 * labels whose clicks go through the program's dialogs to the browser, and an OK button that hides
 * the window. The constructor lays out the labels with no text and no picture; Event_Opening fills
 * in the name, version, credits and donation picture and then places the window, so until it runs
 * the window has no content.
 */
#include "about/winAbout.h"

#include "about/AboutLinks.h"
#include "about/AboutResources.h"
#include "about/OkButton.h"
#include "platform/Dialogs.h"
#include "platform/widgets/AnchoredLayout.h"
#include "platform/widgets/CustomButton.h"
#include "platform/widgets/DesignFont.h"
#include "platform/widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVersionNumber>

using platform::AnchoredLayout;
using platform::CustomButton;

namespace {
// Every widget is pinned to the left and top edges; on this fixed-size window nothing moves or
// stretches.
constexpr AnchoredLayout::Edges kLeftTop = AnchoredLayout::Left | AnchoredLayout::Top;

QLabel* textLabel(const char* name, int pixelSize, bool bold)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so text set later is never read as markup; linkLabel switches its own labels to
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(platform::designFont(pixelSize, bold));
    return label;
}
} // namespace

winAbout::winAbout()
{
    setObjectName(QStringLiteral("winAbout"));
    setWindowTitle(QStringLiteral("About Pantrelle"));
    // A title bar without a close button: OK is the way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setVisibleByDesign(false);

    const QSize size(360, 270);
    auto* layout = new AnchoredLayout(this, size, size, size);
    // Fixed to the layout's design size, so the user cannot resize the window.
    setFixedSize(size);

    lblProgramName = textLabel("lblProgramName", 24, true);
    layout->addWidget(lblProgramName, {20, 16, 320, 34}, kLeftTop);
    lblVersion = textLabel("lblVersion", 12, false);
    layout->addWidget(lblVersion, {20, 52, 320, 20}, kLeftTop);
    lblCredits = textLabel("lblCredits", 12, false);
    // Wrapping keeps longer credit lines inside the label's 320-pixel width.
    lblCredits->setWordWrap(true);
    layout->addWidget(lblCredits, {20, 80, 320, 54}, kLeftTop);

    lblWebSite = linkLabel("lblWebSite", AboutLinks::webSite(),
                           QStringLiteral("Visit the Pantrelle web site"));
    layout->addWidget(lblWebSite, {20, 142, 320, 20}, kLeftTop);

    // Holds no picture until Event_Opening sets one.
    picDonation = new QLabel;
    picDonation->setObjectName(QStringLiteral("picDonation"));
    picDonation->setAlignment(Qt::AlignCenter);
    layout->addWidget(picDonation, {20, 174, 48, 48}, kLeftTop);
    lblDonation = linkLabel("lblDonation", AboutLinks::donation(),
                            QStringLiteral("Support Pantrelle with a donation"));
    layout->addWidget(lblDonation, {76, 188, 264, 20}, kLeftTop);

    btnOK = newOkButton();
    layout->addWidget(btnOK, {280, 236, 60, 22}, kLeftTop);
    connect(btnOK, &CustomButton::clicked, this, &winAbout::btnOK_Pressed);
}

QLabel* winAbout::linkLabel(const char* name, const QUrl& address, const QString& caption)
{
    QLabel* label = textLabel(name, 12, false);
    label->setTextFormat(Qt::RichText);
    // Both the address and the caption are HTML-escaped because the label reads rich text, so a
    // quote or angle bracket in either cannot break the anchor markup.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(address.toString().toHtmlEscaped(), caption.toHtmlEscaped()));
    // Qt's own link opening is off: the click goes through linkActivated to Dialogs::openUrl, with
    // the address captured by value rather than taken back from the href text.
    label->setOpenExternalLinks(false);
    label->setToolTip(address.toString());
    connect(label, &QLabel::linkActivated, this,
            [address] { platform::Dialogs::instance().openUrl(address); });
    return label;
}

void winAbout::Event_Opening()
{
    lblProgramName->setText(QStringLiteral("Pantrelle"));
    // The application object's version, without its non-release part.
    const QVersionNumber version =
        QVersionNumber::fromString(QCoreApplication::applicationVersion());
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(version.majorVersion())
                            .arg(version.minorVersion())
                            .arg(version.microVersion()));
    lblCredits->setText(QStringLiteral("Written by Orvane Software.\n"
                                       "Built with Qt, SQLite and libzip."));
    picDonation->setPixmap(AboutResources::donationPicture());
    platform::placeWindow(this, 2);
}

void winAbout::btnOK_Pressed()
{
    // Hides rather than closes, so the same window object serves the next opening.
    hide();
}
