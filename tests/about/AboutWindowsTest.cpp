/*
 * Tests the About and License windows that the main window's Help menu entries open. The fixture
 * opens a database, and choose triggers an entry and processes events so the window is up before
 * the checks. About must be one hidden instance that is reused. License must be recreated after OK
 * deletes it. The About links must open their configured addresses through the test dialogs.
 */
#include "support/AppTest.h"

#include "about/AboutLinks.h"
#include "about/winAbout.h"
#include "about/winLicense.h"
#include "browser/MainWindow.h"
#include "platform/widgets/CustomButton.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace {

QString licenseFileText()
{
    // The license file is found two folders above this source file, so the test does not depend on
    // the working directory.
    QFile file(
        QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath(QStringLiteral("../../LICENSE")));
    // A failed open is reported but is not fatal; the empty text then fails the caller's content
    // check.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return QString::fromUtf8(file.readAll());
}

class AboutWindowsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        openDatabase();
        main = MainWindow::instance();
    }

    void choose(const char* entry)
    {
        main->menuEntry(QString::fromLatin1(entry))->trigger();
        processEvents();
    }

    MainWindow* main = nullptr;
};

TEST_F(AboutWindowsTest, AboutIsBuiltHiddenAndOkOnlyHidesIt)
{
    winAbout* about = winAbout::instance();
    EXPECT_FALSE(about->isVisible());
    // The About window has no close button, so OK is the way it is hidden.
    EXPECT_FALSE(about->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(about->lblProgramName->text(), QStringLiteral("Pantrelle"));
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version 1.9.0"));
    EXPECT_FALSE(about->lblCredits->text().isEmpty());
    EXPECT_FALSE(about->picDonation->pixmap().isNull());

    choose("HelpAbout");
    EXPECT_EQ(winAbout::openInstance(), about);
    EXPECT_TRUE(about->isVisible());

    // A second opening would write the credits again.
    about->lblCredits->setText(QStringLiteral("kept"));
    QTest::mouseClick(about->btnOK, Qt::LeftButton);
    processEvents();
    // A QPointer becomes null if OK deleted the window, so this assert tells hiding apart from
    // deleting.
    QPointer<winAbout> hidden = about;
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(winAbout::openInstance(), about);

    choose("HelpAbout");
    EXPECT_EQ(winAbout::openInstance(), about);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->lblCredits->text(), QStringLiteral("kept"));
}

TEST_F(AboutWindowsTest, LicenseShowsTheLicenseFileAndOkClosesIt)
{
    const QString expected = licenseFileText();
    ASSERT_TRUE(expected.contains(QStringLiteral("Orvane Software")));

    choose("HelpLicenseAgreement");
    QPointer<winLicense> first = winLicense::openInstance();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->txtLicense->isReadOnly());
    EXPECT_EQ(first->txtLicense->toPlainText(), expected);

    choose("HelpLicenseAgreement");
    EXPECT_EQ(winLicense::openInstance(), first.data());

    QTest::mouseClick(first->btnOK, Qt::LeftButton);
    // OK clears the open instance at once, but the window object is deleted only once events run,
    // so first stays set until processEvents.
    EXPECT_EQ(winLicense::openInstance(), nullptr);
    processEvents();
    EXPECT_FALSE(first);

    choose("HelpLicenseAgreement");
    winLicense* second = winLicense::openInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->txtLicense->toPlainText(), expected);
}

TEST_F(AboutWindowsTest, LinksOpenTheConfiguredAddresses)
{
    choose("HelpAbout");
    winAbout* about = winAbout::openInstance();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(dialogs->openedUrls.empty());

    const std::pair<QLabel*, QUrl> links[] = {
        {about->lblWebSite, AboutLinks::webSite()},
        {about->lblDonation, AboutLinks::donation()},
    };
    for (const auto& [label, address] : links) {
        SCOPED_TRACE(label->objectName().toStdString());
        // Captions are centred, so the middle of a label is on its link.
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        ASSERT_FALSE(dialogs->openedUrls.empty());
        EXPECT_EQ(dialogs->openedUrls.back(), address);
    }
    // Exactly two URLs and no message box: each click opened its own link once and reported
    // nothing.
    EXPECT_EQ(dialogs->openedUrls.size(), 2u);
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

} // namespace
