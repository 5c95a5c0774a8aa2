// Alert pop-ups in the whole viewer, as a new user meets them (the first
// run's options: pop-ups on, 10 seconds): alerts written into the server's
// alert log after the viewer's first load pop up one after the other at the
// bottom right of the screen, red, amber and green. On a real display
// (alerts_popup_shots_test.sh) the viewer's own periods are kept, so each
// shows within the one-minute reload plus the 10-second cycle; offscreen
// the periods are short. Screenshots go to viewer-shots/.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/MainFrame.h"
#include "viewer/ZandrelApp.h"
#include "viewer/dialogs/AlertPopupDlg.h"
#include "viewer/dialogs/AlertPopupPresenter.h"
#include "tests/support/WaitLimit.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(AlertPopupFrame, NewAlertsOfTheLogPopUpAtTheBottomRight)
{
    const bool bRealDisplay = QGuiApplication::platformName() == "xcb";
    CViewerFolders folders;
    ASSERT_TRUE(folders.IsValid());
    FixtureServer local;
    local.BuildSmallNetwork();
    const std::string strState = folders.Path("state").toStdString();
    local.WriteTo(strState);

    CZandrelApp::Options options = folders.AppOptions();
    if (!bRealDisplay) {
        options.reloadPeriod = 300ms;
        options.popupPeriod = 200ms;
    }
    CZandrelApp app;
    ASSERT_TRUE(app.Construct(options));
    ASSERT_TRUE(app.InitInstance({"Zandrel"}));
    QSignalSpy loaded(app.Frame(), &CMainFrame::shownAndLoaded);
    ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
    QTest::qWait(500);
    ASSERT_EQ(app.Popups()->CurrentPopup(), nullptr); // the first load's alerts are old

    // Three new alerts in the log: down, discovered, up.
    local.AddStateAlert("1800000000.0", "Device State", "down");
    local.AddStateAlert("1800000000.1", "Device Discover", "");
    local.AddStateAlert("1800000000.2", "Port State", "up");
    local.WriteTo(strState);
    QElapsedTimer timer;
    timer.start();

    const struct {
        const char* pszKey;
        AlertTone tone;
        const char* pszShot;
    } expected[] = {{"1800000000.0", AlertTone::Down, "alert-popup-red"},
                    {"1800000000.1", AlertTone::Warning, "alert-popup-amber"},
                    {"1800000000.2", AlertTone::Good, "alert-popup-green"}};
    for (const auto& row : expected) {
        SCOPED_TRACE(row.pszKey);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.Popups()->CurrentPopup() != nullptr; }, kWaitLimitMs));
        if (&row == &expected[0])
            std::printf("the first popup came after %lld ms\n", static_cast<long long>(timer.elapsed()));
        CAlertPopupDlg& popup = *app.Popups()->CurrentPopup();
        EXPECT_EQ(popup.AlertKey(), row.pszKey);
        EXPECT_EQ(popup.Tone(), row.tone);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup.IsSettled(); }, kWaitLimitMs));
        const QScreen* pScreen = popup.screen();
        ASSERT_NE(pScreen, nullptr);
        const QRect screenRect = pScreen->geometry();
        const int nBar = screenRect.height() - pScreen->availableGeometry().height();
        EXPECT_EQ(popup.x(), screenRect.x() + screenRect.width() - popup.width() - 1);
        // Its bottom on the free area's last row, inside the screen.
        EXPECT_EQ(popup.y(), screenRect.y() + screenRect.height() - (popup.height() + nBar));
        EXPECT_TRUE(pScreen->availableGeometry().contains(popup.geometry()));
        KeepShot(popup, QString(row.pszShot) + "-" + QGuiApplication::platformName());
        QTest::mouseClick(popup.CloseButton(), Qt::LeftButton);
    }
}

} // namespace
