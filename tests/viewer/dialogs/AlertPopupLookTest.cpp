// One alert pop-up, offscreen: the band's colour and the state icon by the
// alert, the title and the text in their three forms, the place it slides
// to on a screen given by the test, the time-out (which slides it out),
// the close button and the stop link (which do not), the sound started
// after the slide-in and stopped at the time-out, and Learn more.
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/dialogs/AlertPopupDlg.h"
#include "viewer/dialogs/AlertSound.h"
#include "viewer/resources/StringTable.h"
#include "viewer/widgets/LinkLabel.h"
#include "tests/support/WaitLimit.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Before any date is formatted: the formats are taken once per process.
const bool s_bZone = [] {
    ::setenv("TZ", "UTC", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_TIME");
    ::tzset();
    return true;
}();

class CFakeSound : public CAlertSound {
public:
    void Play(const QString& strPath) override { arrCalls.push_back("play " + strPath.toStdString()); }
    void Stop() override { arrCalls.push_back("stop"); }
    std::vector<std::string> arrCalls;
};

struct AlertSpec {
    const char* pszKey;
    const char* pszKind;
    const char* pszType;
    const char* pszCurrent;
    int nSeverity;
    const char* pszName = "";
    const char* pszIp = "";
};

class AlertPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        const AlertSpec specs[] = {
            {"1700000000.0", "State", "Device State", "up", 0, "core", "10.0.0.1"},
            {"1700000000.1", "Threshold", "Receive Threshold", "12.5", 0, "<b>x</b>", "10.0.0.2"},
            {"1700000000.2", "State", "Port State", "down", 0, "", "10.0.0.3"},
            {"1700000000.3", "State", "Device Discover", "", 0},
            {"1700000000.4", "Threshold", "Errors Threshold", "7 p/s", 3, "sw", "10.0.0.4"},
        };
        CObMap<CAlertItem> map;
        for (const AlertSpec& spec : specs) {
            auto p = std::make_unique<CAlertItem>();
            p->m_strKind = spec.pszKind;
            p->m_strType = spec.pszType;
            p->m_strCurrent = spec.pszCurrent;
            p->m_strBefore = "1";
            p->m_nSeverity = spec.nSeverity;
            p->m_strName = spec.pszName;
            p->m_strIp = spec.pszIp;
            p->m_strMac = "001122334455";
            p->m_strPort = "Gi0/3";
            map.SetAt(spec.pszKey, std::move(p));
        }
        m_hub.AdoptAlerts(MakeHubAlerts(std::move(map), "/srv"));
    }

    std::unique_ptr<CAlertPopupDlg> Popup(const char* pszKey, int nTimeout = 0, const QString& strSound = {})
    {
        auto pPopup =
            std::make_unique<CAlertPopupDlg>(pszKey, m_hub, CAlertPopupDlg::Options {nTimeout, strSound, &m_sound});
        pPopup->m_fnScreen = [this] { return std::pair(m_screen, m_free); };
        pPopup->m_nStepMs = 1;
        return pPopup;
    }

    static bool Settle(CAlertPopupDlg& popup)
    {
        return QTest::qWaitFor([&] { return popup.IsSettled(); }, kWaitLimitMs);
    }

    CDataHub m_hub;
    CFakeSound m_sound;
    QRect m_screen {0, 0, 1280, 1024};
    QRect m_free {0, 0, 1280, 994}; // a 30-pixel bar at the bottom
};

TEST_F(AlertPopup, BandColourAndStateIconByTheAlert)
{
    const struct {
        const char* pszKey;
        QColor crBand;
        AlertTone tone;
    } rows[] = {
        {"1700000000.0", QColor(77, 191, 38), AlertTone::Good},    // "up"
        {"1700000000.1", QColor(77, 191, 38), AlertTone::Good},    // threshold back to severity 0
        {"1700000000.2", QColor(204, 0, 0), AlertTone::Down},      // "down"
        {"1700000000.3", QColor(255, 204, 0), AlertTone::Warning}, // Device Discover, no current value
        {"1700000000.4", QColor(255, 204, 0), AlertTone::Warning}, // threshold of severity 3
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszKey);
        auto pPopup = Popup(row.pszKey);
        ASSERT_TRUE(pPopup->IsFound());
        EXPECT_EQ(pPopup->Tone(), row.tone);
        const QImage image = pPopup->grab().toImage();
        EXPECT_EQ(QColor(image.pixel(pPopup->width() - 30, 12)), row.crBand);
        EXPECT_EQ(QColor(image.pixel(3, 24)), row.crBand);
        // The state icon: a green or red disc, an amber triangle.
        const QImage icon = CAlertPopupDlg::StateIcon(row.tone).toImage();
        const QPoint probe = row.tone == AlertTone::Warning ? QPoint(8, 27) : QPoint(4, 16);
        EXPECT_EQ(QColor(icon.pixel(probe)).rgb(), row.crBand.rgb());
    }
}

TEST_F(AlertPopup, TitleAndTextInTheirThreeFormsAsPlainText)
{
    auto pNamed = Popup("1700000000.1");
    EXPECT_EQ(pNamed->Title(), "Normal Receive Threshold");
    EXPECT_EQ(pNamed->Text(),
              "Source mac: 001122334455\r\nSource ip: 10.0.0.2\r\nSource name: <b>x</b>\r\n\r\n"
              "Occurred on: 2023-11-14 22:13:20\r\n\r\nDescription: Normal Receive Threshold changed "
              "from 1 to 12.5 on Gi0/3.");
    auto pNoName = Popup("1700000000.2");
    EXPECT_EQ(pNoName->Text(),
              "Source mac: 001122334455\r\nSource ip: 10.0.0.3\r\n\r\nOccurred on: 2023-11-14 "
              "22:13:20\r\n\r\nDescription: Port Gi0/3 state changed to down.");
    auto pBare = Popup("1700000000.3");
    EXPECT_EQ(pBare->Text(),
              "Source mac: 001122334455\r\n\r\nOccurred on: 2023-11-14 22:13:20\r\n\r\n"
              "Description: New device discovered.");
    EXPECT_EQ(pBare->Title(), "New Device Discover");
}

TEST_F(AlertPopup, SlidesToTheBottomRightOfItsScreen)
{
    auto pPopup = Popup("1700000000.0");
    pPopup->show();
    ASSERT_TRUE(Settle(*pPopup));
    const int w = pPopup->width();
    const int h = pPopup->height();
    EXPECT_EQ(pPopup->x(), 1279 - w);
    EXPECT_EQ(pPopup->y(), 1024 - (h + 30)); // on the bar, not 3 pixels over it
    EXPECT_EQ(pPopup->CloseButton()->geometry(), QRect(w - 23, 2, 21, 21));
    pPopup->close();

    // No bar (a 900-pixel screen without a panel): its bottom on the
    // screen's last row, not 3 pixels below it.
    m_screen = m_free = QRect(0, 0, 1440, 900);
    auto pBare = Popup("1700000000.2");
    pBare->show();
    ASSERT_TRUE(Settle(*pBare));
    EXPECT_EQ(pBare->y() + pBare->height(), 900);
    EXPECT_TRUE(m_screen.contains(pBare->geometry()));
}

TEST_F(AlertPopup, TheTimeOutSlidesOutAndStopsTheSoundWhichStartedAfterTheSlideIn)
{
    auto pPopup = Popup("1700000000.0", 1, "/sounds/alert.wav");
    QSignalSpy finished(pPopup.get(), &QDialog::finished);
    pPopup->show();
    EXPECT_TRUE(m_sound.arrCalls.empty()); // not while it rises
    ASSERT_TRUE(Settle(*pPopup));
    EXPECT_EQ(m_sound.arrCalls, std::vector<std::string> {"play /sounds/alert.wav"});
    const int nSettledTop = pPopup->y();
    ASSERT_TRUE(finished.wait(kWaitLimitMs));
    EXPECT_EQ(m_sound.arrCalls, (std::vector<std::string> {"play /sounds/alert.wav", "stop"}));
    EXPECT_GE(pPopup->y(), 1024); // slid down below the screen
    EXPECT_GT(pPopup->y(), nSettledTop);

    // No sound configured: the player hears nothing.
    m_sound.arrCalls.clear();
    auto pSilent = Popup("1700000000.2", 1);
    QSignalSpy silentDone(pSilent.get(), &QDialog::finished);
    pSilent->show();
    ASSERT_TRUE(silentDone.wait(kWaitLimitMs));
    EXPECT_TRUE(m_sound.arrCalls.empty());
}

TEST_F(AlertPopup, CloseAndStopEndAtOnceAndATimeOutOfZeroStaysOpen)
{
    auto pPopup = Popup("1700000000.0");
    pPopup->show();
    ASSERT_TRUE(Settle(*pPopup));
    QTest::qWait(1200);
    EXPECT_TRUE(pPopup->isVisible()); // time-out 0: open until closed
    const int nTop = pPopup->y();
    QSignalSpy finished(pPopup.get(), &QDialog::finished);
    QTest::mouseClick(pPopup->CloseButton(), Qt::LeftButton);
    EXPECT_EQ(finished.count(), 1); // at once, no slide
    EXPECT_EQ(pPopup->y(), nTop);
    EXPECT_FALSE(pPopup->StopRequested());

    auto pStopped = Popup("1700000000.2", 5);
    pStopped->show();
    ASSERT_TRUE(Settle(*pStopped));
    QSignalSpy stopped(pStopped.get(), &QDialog::finished);
    QTest::mouseClick(pStopped->StopLink(), Qt::LeftButton);
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_TRUE(pStopped->StopRequested());
}

TEST_F(AlertPopup, LearnMoreOpensTheHelpPageAndThePopUpStays)
{
    auto pPopup = Popup("1700000000.0");
    std::vector<std::string> arrPages;
    pPopup->m_fnShowPage = [&](const QString& strTitle, const std::string& strHtml) {
        arrPages.push_back(strTitle.toStdString() + "|" + strHtml);
    };
    pPopup->show();
    ASSERT_TRUE(Settle(*pPopup));
    QTest::mouseClick(pPopup->LearnMoreLink(), Qt::LeftButton);
    EXPECT_EQ(arrPages, std::vector<std::string> {"Alert Information|" + LoadString(IDS_HELP_DEVICE_STATE)});
    EXPECT_TRUE(pPopup->isVisible());
    KeepShot(*pPopup, "alert-popup-green");
}

} // namespace
