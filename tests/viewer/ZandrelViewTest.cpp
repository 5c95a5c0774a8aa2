// The main view: the switch table from the Summary page and from a
// sub-page, pages shown again, tab buttons hidden by the user's rights, the
// header band's pixels, Update Now, Run a Scan Now's failure, Help (and a
// page it cannot open) and the jump into the devices monitor.
#include "tests/viewer/support/AreaPages.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/utils/LookKit.h"
#include "viewer/ZandrelApp.h"
#include "viewer/ZandrelView.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/views/network/NetworkViewWnd.h"
#include "tests/support/WaitLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folders.IsValid());
        ASSERT_TRUE(m_app.Construct(m_folders.AppOptions()));
        m_pView = std::make_unique<CZandrelView>(m_app);
        m_pView->m_fnMessage = [this](QMessageBox::Icon, unsigned nText, QMessageBox::StandardButtons) {
            m_arrMessages.push_back(nText);
            return m_answer;
        };
        m_pView->resize(1024, 600);
        m_pView->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pView.get(), kWaitLimitMs));
        ASSERT_EQ(m_app.Router().Route(ID_SUMMARY), CCommandRouter::Result::Done);
    }

    void SetUsers(std::vector<std::string> arrUsers)
    {
        auto pDoc = std::make_shared<CZandrelDoc>(*m_app.Hub().CopySettings());
        pDoc->m_arrAccessUsers = std::move(arrUsers);
        m_app.Hub().SetSettings(std::move(pDoc));
    }

    CViewerFolders m_folders;
    CZandrelApp m_app;
    std::unique_ptr<CZandrelView> m_pView;
    std::vector<unsigned> m_arrMessages;
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;
};

struct SwitchRow {
    unsigned nCommand;
    int nPage;           // index in Pages()
    int nIcon;           // a sub-page's is its summary page's
    unsigned nTitle;     // as is its title
    int nTabs;           // visible tab bar, -1 none
    const char* pszBack; // back button text on a sub-page
    unsigned nMode;      // the page's mode, 0 none
};

const SwitchRow kRows[] = {
    {ID_SUMMARY, 0, 0, ID_TITLE_SUMMARY, -1, nullptr, 0},
    {ID_MONITOR, 1, 1, ID_TITLE_MONITOR, 0, nullptr, 0},
    {ID_DEVICES_MONITOR, 2, 1, ID_TITLE_MONITOR, -1, "Back to Monitor Summary", ID_DEVICES_MONITOR},
    {ID_NODES_MONITOR, 2, 1, ID_TITLE_MONITOR, -1, "Back to Monitor Summary", ID_NODES_MONITOR},
    {ID_VIEWS, 3, 2, ID_TITLE_VIEWS, 1, nullptr, 0},
    {ID_NETWORK_VIEW, 4, 2, ID_TITLE_VIEWS, -1, "Back to Views Summary", 0},
    {ID_PERFORMANCE_VIEW, 5, 2, ID_TITLE_VIEWS, -1, "Back to Views Summary", 0},
    {ID_REPORTS, 6, 3, ID_TITLE_REPORTS, 2, nullptr, 0},
    {ID_BUILTIN_REPORTS, 7, 3, ID_TITLE_REPORTS, -1, "Back to Reports Summary", ID_BUILTIN_REPORTS},
    {ID_USER_DEFINE_REPORTS, 7, 3, ID_TITLE_REPORTS, -1, "Back to Reports Summary", ID_USER_DEFINE_REPORTS},
    {ID_ALERTS, 8, 4, ID_TITLE_ALERTS, 3, nullptr, 0},
    {ID_STATE_ALERTS, 9, 4, ID_TITLE_ALERTS, -1, "Back to Alerts Summary", ID_STATE_ALERTS},
    {ID_THRESHOLD_ALERTS, 9, 4, ID_TITLE_ALERTS, -1, "Back to Alerts Summary", ID_THRESHOLD_ALERTS},
    {ID_SETTINGS, 10, 5, ID_TITLE_SETTINGS, -1, nullptr, 0},
};

unsigned BackCommandOf(unsigned nCommand)
{
    switch (nCommand) {
    case ID_DEVICES_MONITOR:
    case ID_NODES_MONITOR:
        return ID_MONITOR;
    case ID_NETWORK_VIEW:
    case ID_PERFORMANCE_VIEW:
        return ID_VIEWS;
    case ID_BUILTIN_REPORTS:
    case ID_USER_DEFINE_REPORTS:
        return ID_REPORTS;
    default:
        return ID_ALERTS;
    }
}

TEST_F(MainView, EverySwitchCommandLeadsToItsRowFromSummaryAndFromASubPage)
{
    CZandrelView& view = *m_pView;
    // Start states: the Summary page (icon 0), and the state alerts page
    // reached from the Alerts summary (icon 4, a sub-page).
    const std::vector<std::vector<unsigned>> arrStarts = {{ID_SUMMARY}, {ID_ALERTS, ID_STATE_ALERTS}};
    for (const auto& arrStart : arrStarts) {
        for (const SwitchRow& row : kRows) {
            for (unsigned n : arrStart)
                ASSERT_EQ(m_app.Router().Route(n), CCommandRouter::Result::Done);
            SCOPED_TRACE(testing::Message() << "from " << arrStart.back() << " to " << row.nCommand);
            ASSERT_EQ(m_app.Router().Route(row.nCommand), CCommandRouter::Result::Done);

            std::vector<QWidget*> arrVisible;
            for (QWidget* pPage : view.Pages()) {
                if (!pPage->isHidden())
                    arrVisible.push_back(pPage);
            }
            ASSERT_EQ(arrVisible.size(), 1u);
            EXPECT_EQ(arrVisible[0], view.Pages()[size_t(row.nPage)]);
            EXPECT_EQ(view.m_nPageIcon, row.nIcon);
            EXPECT_EQ(view.m_nTitleCommand, row.nTitle);
            EXPECT_EQ(view.m_bSubPage, row.pszBack != nullptr);
            EXPECT_EQ(!view.m_wndBackBar.isHidden(), row.pszBack != nullptr);
            if (row.pszBack) {
                EXPECT_EQ(view.m_wndBackBar.ButtonAt(0).strText.toStdString(), row.pszBack);
                EXPECT_EQ(view.m_wndBackBar.ButtonAt(0).nCommand, BackCommandOf(row.nCommand));
            }
            const std::vector<CFlatToolBarCtrl*> arrTabs = view.TabBars();
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(!arrTabs[size_t(i)]->isHidden(), i == row.nTabs) << "tab bar " << i;
            if (row.nMode == ID_DEVICES_MONITOR || row.nMode == ID_NODES_MONITOR) {
                EXPECT_EQ(MonitorPageOf(view).m_nPageMode, row.nMode);
            } else if (row.nMode == ID_STATE_ALERTS || row.nMode == ID_THRESHOLD_ALERTS) {
                EXPECT_EQ(AlertsPageOf(view).m_nPageMode, row.nMode);
            } else if (row.nMode) {
                EXPECT_EQ(static_cast<CLeastPage*>(arrVisible[0])->m_nPageMode, row.nMode);
            }
        }
    }

    // The back button leads to its summary page and leaves sub-page mode.
    m_app.Router().Route(ID_SUMMARY);
    m_app.Router().Route(ID_DEVICES_MONITOR);
    EXPECT_EQ(view.m_nTitleCommand, unsigned(ID_TITLE_MONITOR));
    const QRect rcBack = view.m_wndBackBar.ButtonRect(0);
    QTest::mouseClick(&view.m_wndBackBar, Qt::LeftButton, {}, rcBack.center());
    EXPECT_FALSE(view.m_pMonitorSummary->isHidden());
    EXPECT_FALSE(view.m_bSubPage);
    EXPECT_EQ(view.m_nTitleCommand, unsigned(ID_TITLE_MONITOR));
}

class ShowCounter : public QObject {
public:
    int m_nShows = 0;
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        m_nShows += pEvent->type() == QEvent::Show;
        return false;
    }
};

TEST_F(MainView, ThePageShownChosenAgainIsHiddenAndShownSoItRefreshes)
{
    CZandrelView& view = *m_pView;
    m_app.Router().Route(ID_VIEWS);
    ShowCounter shows;
    view.m_pViewsSummary->installEventFilter(&shows);
    m_app.Router().Route(ID_VIEWS);
    EXPECT_EQ(shows.m_nShows, 1);
    EXPECT_FALSE(view.m_pViewsSummary->isHidden());
}

TEST_F(MainView, NetworkViewIsThePageOfItsCommandAndBuildsItsMapWhenShown)
{
    CZandrelView& view = *m_pView;
    ASSERT_EQ(m_app.Router().Route(ID_VIEWS), CCommandRouter::Result::Done);
    ASSERT_EQ(m_app.Router().Route(ID_NETWORK_VIEW), CCommandRouter::Result::Done);
    auto* pPage = dynamic_cast<CNetworkViewWnd*>(view.VisiblePage());
    ASSERT_NE(pPage, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([pPage] { return pPage->m_nRebuilds == 1 && pPage->IsIdle(); }, kWaitLimitMs));
    EXPECT_EQ(pPage->m_wndTitle.text(), "Network View");
    // Leaving the page stops its timer and frees its map.
    m_app.Router().Route(ID_VIEWS);
    EXPECT_FALSE(pPage->m_tmRefresh.isActive());
    EXPECT_EQ(pPage->m_wndMap.m_pRoot, nullptr);
}

TEST_F(MainView, AUserWithoutATokenLosesItsTabAndTheRouterRefusesIt)
{
    CZandrelView& view = *m_pView;
    m_app.Router().Route(ID_VIEWS);
    EXPECT_FALSE(view.m_wndViewsTabs.ButtonAt(0).bHidden); // an empty users list hides nothing

    SetUsers({"Everyone/All users;Performance View;Devices Monitor;"});
    m_app.Router().Route(ID_VIEWS);
    EXPECT_TRUE(view.m_wndViewsTabs.ButtonAt(0).bHidden);  // Network View
    EXPECT_FALSE(view.m_wndViewsTabs.ButtonAt(1).bHidden); // Performance View
    EXPECT_TRUE(view.m_wndViewsTabs.ButtonRect(0).isEmpty());
    EXPECT_EQ(m_app.Router().Route(ID_NETWORK_VIEW), CCommandRouter::Result::Refused);
    EXPECT_FALSE(view.m_pViewsSummary->isHidden());
    // A click where the hidden button stood reaches the one left.
    QSignalSpy sent(&view.m_wndViewsTabs, &CFlatToolBarCtrl::commandSent);
    const QRect rcShown = view.m_wndViewsTabs.ButtonRect(1);
    EXPECT_EQ(rcShown.top(), 0);
    QTest::mouseClick(&view.m_wndViewsTabs, Qt::LeftButton, {}, rcShown.center());
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(0).toUInt(), unsigned(ID_PERFORMANCE_VIEW));
    EXPECT_FALSE(view.m_pPerformanceView->isHidden());

    // The jump into the devices monitor is refused the same way.
    SetUsers({"Everyone/All users;Nodes Monitor;"});
    view.ShowDeviceInMonitor("00:00:00:00:00:01");
    EXPECT_TRUE(MonitorPageOf(view).isHidden());
    EXPECT_TRUE(MonitorPageOf(view).m_strSelectText.empty());
}

TEST_F(MainView, TheHeaderBandIsPaintedByTheIntegerFormula)
{
    CZandrelView& view = *m_pView;
    m_app.Router().Route(ID_MONITOR);
    const QImage image = GrabImage(view);
    const int w = view.width();
    for (int x : {4, 300, 700, w - 230}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(QColor(image.pixel(x, 12)), look::GradientColour(look::kBandLeft, look::kBandRight, x, w));
        EXPECT_EQ(QColor(image.pixel(x, 2)), look::GradientColour(look::kGradientTop, look::kGradientBottom, x, w));
        EXPECT_EQ(QColor(image.pixel(x, 80)), QColor(135, 135, 135));
        EXPECT_EQ(QColor(image.pixel(x, 5)), QColor(135, 135, 135));
    }
    // The rounded corners: column 0 ends the band at 77, light below it.
    EXPECT_EQ(QColor(image.pixel(0, 77)), QColor(135, 135, 135));
    EXPECT_EQ(QColor(image.pixel(0, 79)), look::GradientColour(look::kGradientTop, look::kGradientBottom, 0, w));
    // The beads left of "Take Me To:".
    EXPECT_EQ(QColor(image.pixel(w - 213, 20)), QColor(look::kHeaderBead[0][0]));
    EXPECT_EQ(QColor(image.pixel(w - 211, 22 + 7 * 7)), QColor(look::kHeaderBead[2][2]));
    EXPECT_EQ(look::GradientChannel(0, 100, 1023, 1024), 99); // truncated, never rounded
    KeepShot(view, "main-view-monitor");
}

// Counts the shows of the widget it watches.
TEST_F(MainView, UpdateNowReshowsTheVisiblePageButNeverSettings)
{
    CZandrelView& view = *m_pView;
    QSignalSpy reloaded(&view, &CZandrelView::dataReloaded);
    m_app.Router().Route(ID_VIEWS);
    ShowCounter viewsShows;
    view.m_pViewsSummary->installEventFilter(&viewsShows);
    m_app.Router().Route(ID_UPDATE_NOW);
    ASSERT_TRUE(reloaded.wait(kWaitLimitMs));
    EXPECT_EQ(viewsShows.m_nShows, 1);

    m_app.Router().Route(ID_SETTINGS);
    ShowCounter shows;
    view.m_pSettings->installEventFilter(&shows);
    m_app.Router().Route(ID_UPDATE_NOW);
    ASSERT_TRUE(reloaded.wait(kWaitLimitMs));
    EXPECT_EQ(shows.m_nShows, 0);
    EXPECT_FALSE(view.m_pSettings->isHidden());
}

TEST_F(MainView, RunAScanNowAsksFirstAndSaysWhenTheServiceDoesNotComeUp)
{
    CZandrelView& view = *m_pView;
    QSignalSpy finished(&view, &CZandrelView::scanFinished);
    m_answer = QMessageBox::No;
    m_app.Router().Route(ID_RUN_SCAN_NOW);
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SCAN_NOW_CONFIRM});
    EXPECT_FALSE(view.IsScanRunning());

    // A server of another computer: the request fails at once.
    m_answer = QMessageBox::Yes;
    // No service runs here and the one started does not come up.
    m_app.Router().Route(ID_RUN_SCAN_NOW);
    ASSERT_TRUE(finished.wait(kWaitLimitMs));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_EQ(m_arrMessages, (std::vector<unsigned> {IDS_SCAN_NOW_CONFIRM, IDS_SCAN_NOW_CONFIRM}));
    QMessageBox* pBox = m_pView->findChild<QMessageBox*>();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->text().toStdString(), LoadString(IDS_SCAN_NOW_FAILED));
    pBox->close();
    EXPECT_FALSE(view.m_wndSummary.isHidden());
}

TEST_F(MainView, HelpOpensThePlainPageShippedBesideTheProgram)
{
    std::vector<QUrl> arrOpened;
    m_pView->m_fnOpenUrl = [&](const QUrl& url) {
        arrOpened.push_back(url);
        return true;
    };
    m_app.m_strViewerFolder = m_folders.Path("nowhere").toStdString();
    m_app.Router().Route(ID_VIEWER_HELP);
    EXPECT_TRUE(arrOpened.empty()); // a missing page is not opened (it is told)

    const QString strProgramFolder = QString(ZANDREL_BINARY_DIR) + "/viewer";
    m_app.m_strViewerFolder = strProgramFolder.toStdString();
    m_app.Router().Route(ID_VIEWER_HELP);
    ASSERT_EQ(arrOpened.size(), 1u);
    EXPECT_EQ(arrOpened[0], QUrl::fromLocalFile(strProgramFolder + "/help/Welcome.html"));
    QFile page(arrOpened[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("Welcome to Zandrel"));
    EXPECT_FALSE(html.contains("<script")); // a plain page

    // Installed, the page is in the data folder beside the program's.
    const QString strPrefix = m_folders.Path("prefix");
    ASSERT_TRUE(QDir().mkpath(strPrefix + "/bin") && QDir().mkpath(strPrefix + "/share/zandrel/help"));
    ASSERT_TRUE(QFile::copy(page.fileName(), strPrefix + "/share/zandrel/help/Welcome.html"));
    EXPECT_EQ(CZandrelView::HelpPage((strPrefix + "/bin").toStdString()),
              QFileInfo(strPrefix + "/share/zandrel/help/Welcome.html").absoluteFilePath());
}

// Help through the real opener, xdg-open found on the PATH: a page that is
// missing, an opener that cannot start, and one that ends with a failure
// (no browser shows the page, or the one there refuses to run, as a browser
// run as root does) each say which file could not be opened; an opener
// that succeeds says nothing.
TEST_F(MainView, HelpThatCannotOpenItsPageSaysWhichFile)
{
    const QString strProgramFolder = QString(ZANDREL_BINARY_DIR) + "/viewer";
    const QString strPage = CZandrelView::HelpPage(strProgramFolder.toStdString());
    ASSERT_FALSE(strPage.isEmpty());
    const QString strOpened = m_folders.Path("opened");
    const auto WriteOpener = [&](const char* pszFolder, const QString& strBody) {
        const QString strFolder = m_folders.Path(pszFolder);
        QDir().mkpath(strFolder);
        QFile opener(strFolder + "/xdg-open");
        return opener.open(QIODevice::WriteOnly) && opener.write(("#!/bin/sh\n" + strBody + "\n").toUtf8()) > 0
            && opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    ASSERT_TRUE(WriteOpener("opens", "echo \"$1\" >'" + strOpened + "'"));
    ASSERT_TRUE(WriteOpener("fails", "exit 3"));
    ASSERT_TRUE(QDir().mkpath(m_folders.Path("empty")));

    const struct {
        const char* pszCase;
        QString strViewerFolder;
        const char* pszPath; // the folder of the PATH
        QString strTold;     // the file the message names; none when empty
    } kCases[] = {
        {"missing page", m_folders.Path("nowhere"), "opens", m_folders.Path("nowhere") + "/help/Welcome.html"},
        {"no opener", strProgramFolder, "empty", strPage},
        {"opener fails", strProgramFolder, "fails", strPage},
        {"opener opens", strProgramFolder, "opens", QString()},
    };
    const QByteArray path = qgetenv("PATH");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        QFile::remove(strOpened);
        qputenv("PATH", m_folders.Path(c.pszPath).toUtf8());
        m_app.m_strViewerFolder = c.strViewerFolder.toStdString();
        m_app.Router().Route(ID_VIEWER_HELP);
        qputenv("PATH", path);
        // The opener has ended once the view holds it no more.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_pView->findChild<QProcess*>() == nullptr; }, kWaitLimitMs));
        QTest::qWait(10);
        QMessageBox* pBox = m_pView->findChild<QMessageBox*>();
        if (c.strTold.isEmpty()) {
            EXPECT_EQ(pBox, nullptr);
            QFile opened(strOpened);
            ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
            EXPECT_EQ(opened.readAll().trimmed(), QUrl::fromLocalFile(strPage).toEncoded());
            continue;
        }
        ASSERT_NE(pBox, nullptr);
        EXPECT_TRUE(pBox->text().contains("\"" + c.strTold + "\"")) << pBox->text().toStdString();
        EXPECT_EQ(pBox->icon(), QMessageBox::Warning);
        delete pBox;
    }
}

TEST_F(MainView, ShowDeviceInMonitorListsEveryDeviceAndSelectsTheOne)
{
    CZandrelView& view = *m_pView;
    MonitorPageOf(view).m_wndDevicesHeader.m_nFilterCommand = ID_FILTER_ACTIVE_DEVICES;
    m_app.Router().Route(ID_SUMMARY);
    view.ShowDeviceInMonitor("00:00:00:00:00:02");
    EXPECT_FALSE(MonitorPageOf(view).isHidden());
    EXPECT_EQ(MonitorPageOf(view).m_nPageMode, unsigned(ID_DEVICES_MONITOR));
    EXPECT_EQ(MonitorPageOf(view).m_wndDevicesHeader.m_nFilterCommand, unsigned(ID_FILTER_ALL_DEVICES));
    EXPECT_TRUE(view.m_bSubPage);
    EXPECT_EQ(view.m_nTitleCommand, unsigned(ID_TITLE_MONITOR));
}

} // namespace
