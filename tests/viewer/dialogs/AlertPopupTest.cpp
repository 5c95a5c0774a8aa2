// The alert pop-ups on the GUI thread with the real presenter and dialog:
// oldest first, one at a time, the stop link ending a series, nothing from
// a server's first snapshot, nothing without "View Advanced"; the help
// window open past the time-out, shown once its page has loaded and above
// the pop-up.
#include "tests/viewer/support/WidgetProbe.h"
#include "tests/support/WaitLimit.h"
#include "viewer/dialogs/AlertPopupDlg.h"
#include "viewer/dialogs/AlertPopupPresenter.h"
#include "viewer/dialogs/InformationDlg.h"
#include "viewer/widgets/LinkLabel.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

void Adopt(CDataHub& hub, const std::vector<std::string>& arrKeys, const std::string& strServer)
{
    CObMap<CAlertItem> map;
    for (const std::string& strKey : arrKeys) {
        auto pAlert = std::make_unique<CAlertItem>();
        pAlert->m_strKind = "State";
        pAlert->m_strType = "Device State";
        pAlert->m_strName = "<b>edge-" + strKey + "</b>"; // a device's name is shown as text
        pAlert->m_strBefore = "Active";
        pAlert->m_strCurrent = "Inactive";
        map.SetAt(strKey, std::move(pAlert));
    }
    hub.AdoptAlerts(MakeHubAlerts(std::move(map), strServer));
}

class AlertPopups : public ::testing::Test {
protected:
    // Runs a cycle and returns the keys shown until the series ends; each
    // pop-up is closed as fnClose says (by its key).
    std::vector<std::string> Series(const std::function<void(CAlertPopupDlg&)>& fnClose)
    {
        std::vector<std::string> arrShown;
        m_presenter.Tick();
        while (CAlertPopupDlg* pPopup = m_presenter.CurrentPopup()) {
            EXPECT_TRUE(pPopup->isVisible());
            arrShown.push_back(pPopup->AlertKey());
            QPointer<CAlertPopupDlg> pGuard(pPopup);
            fnClose(*pPopup);
            EXPECT_TRUE(QTest::qWaitFor([&] { return pGuard.isNull(); }, kWaitLimitMs)); // closed and deleted
            QTest::qWait(1); // the next one comes from the event loop
        }
        return arrShown;
    }
    static void Close(CAlertPopupDlg& popup) { popup.reject(); }
    // The pop-up of one new alert, once it stands still; null when none
    // came.
    CAlertPopupDlg* SettledPopup()
    {
        Adopt(m_hub, {}, "/srv/a");
        Adopt(m_hub, {"1700000000.0"}, "/srv/a");
        m_presenter.Tick();
        CAlertPopupDlg* pPopup = m_presenter.CurrentPopup();
        return pPopup && QTest::qWaitFor([&] { return pPopup->IsSettled(); }, kWaitLimitMs) ? pPopup : nullptr;
    }
    // The help window of Learn more, shown or not yet.
    static CInformationDlg* HelpWindow()
    {
        for (QWidget* pWindow : QApplication::topLevelWidgets())
            if (auto* pInformation = dynamic_cast<CInformationDlg*>(pWindow))
                return pInformation;
        return nullptr;
    }
    static QPushButton* CloseButtonOf(QWidget& window)
    {
        for (QPushButton* pButton : window.findChildren<QPushButton*>())
            if (pButton->text() == "Close")
                return pButton;
        return nullptr;
    }

    CDataHub m_hub;
    CAlertPopupPresenter::Options m_options {true, true, 10, ""};
    CAlertPopupPresenter m_presenter {m_hub, [this] { return m_options; }};
};

TEST_F(AlertPopups, NewAlertsShowOneAtATimeOldestFirst)
{
    EXPECT_TRUE(Series(Close).empty()); // nothing loaded yet
    Adopt(m_hub, {"1700000000.0", "1700000000.1"}, "/srv/a");
    EXPECT_TRUE(Series(Close).empty()); // there before the viewer looked

    Adopt(m_hub, {"1700000000.0", "1700000000.1", "1700000007.10", "1700000007.9", "1700000005.0"}, "/srv/a");
    QSignalSpy shown(&m_presenter, &CAlertPopupPresenter::popupShown);
    m_presenter.Tick();
    ASSERT_NE(m_presenter.CurrentPopup(), nullptr);
    EXPECT_EQ(m_presenter.Waiting(), 2u); // one at a time
    EXPECT_EQ(shown.size(), 1);
    // Names are shown as text, not markup.
    EXPECT_TRUE(m_presenter.CurrentPopup()->Text().contains("Source name: <b>edge-1700000005.0</b>"))
        << m_presenter.CurrentPopup()->Text().toStdString();
    KeepShot(*m_presenter.CurrentPopup(), "alert-popup");
    m_presenter.Tick(); // a cycle while a series shows changes nothing
    EXPECT_EQ(m_presenter.Waiting(), 2u);
    std::vector<std::string> arrShown {m_presenter.CurrentPopup()->AlertKey()};
    Close(*m_presenter.CurrentPopup());
    QTest::qWait(1);
    while (CAlertPopupDlg* pPopup = m_presenter.CurrentPopup()) {
        arrShown.push_back(pPopup->AlertKey());
        Close(*pPopup);
        QTest::qWait(1);
    }
    EXPECT_EQ(arrShown, (std::vector<std::string> {"1700000005.0", "1700000007.9", "1700000007.10"}));
    EXPECT_TRUE(Series(Close).empty()); // each shows once
}

TEST_F(AlertPopups, TheStopLinkEndsTheSeriesAndLaterAlertsShowAgain)
{
    Adopt(m_hub, {}, "/srv/a"); // no alerts at the first load: every later one is new
    Adopt(m_hub, {"1700000000.0", "1700000000.1", "1700000000.2"}, "/srv/a");
    EXPECT_EQ(Series([](CAlertPopupDlg& popup) { QTest::mouseClick(popup.StopLink(), Qt::LeftButton); }),
              std::vector<std::string> {"1700000000.0"});
    EXPECT_TRUE(Series(Close).empty()); // the rest of the series is passed over

    Adopt(m_hub, {"1700000000.0", "1700000000.1", "1700000000.2", "1700000001.0"}, "/srv/a");
    EXPECT_EQ(Series(Close), std::vector<std::string> {"1700000001.0"});
}

TEST_F(AlertPopups, NoPopUpWithoutViewAdvancedOrFromAnotherServersFirstLoad)
{
    Adopt(m_hub, {"1700000000.0"}, "/srv/a");
    EXPECT_TRUE(Series(Close).empty());
    Adopt(m_hub, {"1700000000.0", "1700000002.0"}, "/srv/a");
    m_options.bViewAdvanced = false;
    EXPECT_TRUE(Series(Close).empty());
    m_options.bViewAdvanced = true;
    m_options.bViewPopupAlerts = false;
    EXPECT_TRUE(Series(Close).empty());

    // A switch to another server: what it holds at its first load is old.
    m_options.bViewPopupAlerts = true;
    Adopt(m_hub, {"1700000003.0", "1700000004.0"}, "/srv/b");
    EXPECT_TRUE(Series(Close).empty());
    Adopt(m_hub, {"1700000003.0", "1700000004.0", "1700000004.1"}, "/srv/b");
    EXPECT_EQ(Series(Close), std::vector<std::string> {"1700000004.1"});
}

TEST_F(AlertPopups, AnAlertGoneBeforeItsTurnIsPassedOverAndTheNextShowsAtOnce)
{
    Adopt(m_hub, {}, "/srv/a");
    Adopt(m_hub, {"1700000000.0", "1700000000.1", "1700000000.2"}, "/srv/a");
    m_presenter.Tick();
    ASSERT_NE(m_presenter.CurrentPopup(), nullptr);
    EXPECT_EQ(m_presenter.CurrentPopup()->AlertKey(), "1700000000.0");
    // The second one goes from the hub while the first is on screen.
    Adopt(m_hub, {"1700000000.0", "1700000000.2"}, "/srv/a");
    QPointer<CAlertPopupDlg> pFirst(m_presenter.CurrentPopup());
    Close(*pFirst);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pFirst.isNull(); }, kWaitLimitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_presenter.CurrentPopup() != nullptr; }, kWaitLimitMs));
    EXPECT_EQ(m_presenter.CurrentPopup()->AlertKey(), "1700000000.2");
    EXPECT_EQ(m_presenter.Waiting(), 0u);
    Close(*m_presenter.CurrentPopup());

    // A pop-up of an alert that is gone has nothing to show.
    CAlertPopupDlg popup("1700000000.1", m_hub, {});
    EXPECT_FALSE(popup.IsFound());
}

TEST_F(AlertPopups, TheHelpWindowStaysUsablePastTheTimeOutAndThePopUpClosesAfterIt)
{
    m_options.nTimeoutSeconds = 1; // the shortest time-out the option takes
    QPointer<CAlertPopupDlg> pPopup(SettledPopup());
    ASSERT_TRUE(pPopup);

    // The real help window.
    QTest::mouseClick(pPopup->LearnMoreLink(), Qt::LeftButton);
    QPointer<CInformationDlg> pHelp = HelpWindow();
    ASSERT_TRUE(pHelp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pHelp && pHelp->isVisible(); }, kWaitLimitMs));
    EXPECT_EQ(pHelp->windowModality(), Qt::WindowModal); // over the pop-up only

    // Past the time-out the pop-up waits for the reader.
    QTest::qWait(2000);
    ASSERT_TRUE(pPopup);
    EXPECT_TRUE(pPopup->isVisible());
    EXPECT_TRUE(pPopup->IsSettled());
    ASSERT_TRUE(pHelp);
    EXPECT_TRUE(pHelp->isVisible());

    // Closed, the help window goes, and the pop-up's time-out goes on.
    QPushButton* pClose = CloseButtonOf(*pHelp);
    ASSERT_NE(pClose, nullptr);
    pClose->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pHelp.isNull(); }, kWaitLimitMs));
    EXPECT_TRUE(pPopup);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pPopup.isNull(); }, kWaitLimitMs));
    EXPECT_EQ(m_presenter.CurrentPopup(), nullptr);
}

// Records whether the window's page had loaded when the window was first
// shown.
class ShownLoaded : public QObject {
public:
    bool m_bLoaded = false;
    int m_nShownLoaded = -1; // -1 not shown yet, else 0 or 1
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show && m_nShownLoaded < 0)
            m_nShownLoaded = m_bLoaded;
        return false;
    }
};

TEST_F(AlertPopups, TheHelpWindowComesWithItsPageDrawnAndStandsAboveThePopUp)
{
    m_options.nTimeoutSeconds = 0; // open until closed
    QPointer<CAlertPopupDlg> pPopup(SettledPopup());
    ASSERT_TRUE(pPopup);
    ASSERT_TRUE(pPopup->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    QTest::mouseClick(pPopup->LearnMoreLink(), Qt::LeftButton);
    QPointer<CInformationDlg> pHelp = HelpWindow();
    ASSERT_TRUE(pHelp);
    ShownLoaded probe;
    QObject::connect(pHelp->View().page(), &QWebEnginePage::loadProgress, &probe,
                     [&probe](int nProgress) { probe.m_bLoaded = nProgress == 100; });
    pHelp->installEventFilter(&probe);
    // Not on screen while the browser engine starts and draws nothing.
    EXPECT_FALSE(pHelp->isVisible());
    EXPECT_TRUE(pPopup->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    ASSERT_TRUE(QTest::qWaitFor([&] { return pHelp && pHelp->isVisible(); }, kWaitLimitMs));
    EXPECT_EQ(probe.m_nShownLoaded, 1);
    // The pop-up stays, stepped back below it.
    ASSERT_TRUE(pPopup);
    EXPECT_TRUE(pPopup->isVisible());
    EXPECT_TRUE(pPopup->IsSettled());
    EXPECT_FALSE(pPopup->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(pHelp->windowModality(), Qt::WindowModal); // over the pop-up only

    // Closed, the pop-up is above everything again.
    QPushButton* pClose = CloseButtonOf(*pHelp);
    ASSERT_NE(pClose, nullptr);
    pClose->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pHelp.isNull(); }, kWaitLimitMs));
    ASSERT_TRUE(pPopup);
    EXPECT_TRUE(pPopup->isVisible());
    EXPECT_TRUE(pPopup->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    Close(*pPopup);
}

} // namespace
