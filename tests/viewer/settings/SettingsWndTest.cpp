// The settings window without a service: the area buttons gated by the
// user's tokens, the window opened from the router whatever the Access
// token, the links that live only while their box is ticked, the sheet
// table, pictures of the six areas, and the note of a number typed out of
// its range.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/ZandrelApp.h"
#include "viewer/ZandrelView.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/core/identity/UserPermissions.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsNumberBox.h"
#include "viewer/settings/kit/SettingsSheets.h"
#include "viewer/settings/SettingsWnd.h"
#include "viewer/widgets/LinkLabel.h"
#include "viewer/widgets/PageScroller.h"

#include "common/records/ArchiveClasses.h"
#include "tests/support/WaitLimit.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window on a server folder with no service behind it.
class SettingsWnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        ASSERT_TRUE(m_dir.isValid());
        m_fixture.m_settings.m_bAlertsScan = 1;
        m_fixture.m_settings.m_bEmailAlerts = 0;
        WriteServer();
        m_pWnd = std::make_unique<CSettingsWnd>(SettingsContext {
            m_hub, [this] { return GetUserPermissions(m_hub.CopySettings()->m_arrAccessUsers, LocalIdentity {}); },
            [this](QMessageBox::Icon, unsigned nText) { m_arrMessages.push_back(nText); }});
        m_pWnd->resize(1000, 650);
    }

    void WriteServer()
    {
        m_fixture.WriteTo(m_dir.path().toStdString());
        m_hub.SetServer(FixtureServer::OfflineTarget(m_dir.path().toStdString()));
        ASSERT_TRUE(ReloadHubSettings(m_hub));
    }

    std::vector<bool> Enabled() const
    {
        std::vector<bool> arr;
        for (QToolButton* pButton : m_pWnd->m_arrAreaButtons)
            arr.push_back(pButton->isEnabled());
        return arr;
    }

    QTemporaryDir m_dir;
    FixtureServer m_fixture;
    CDataHub m_hub;
    std::unique_ptr<CSettingsWnd> m_pWnd;
    std::vector<unsigned> m_arrMessages;
};

TEST_F(SettingsWnd, AreaButtonsFollowTheTokensOnlyWithAUsersList)
{
    const char* kAllButSnmp = "Everyone/any;Access Settings;Devices Settings;Nodes Settings;Alerts Settings;";
    const struct {
        const char* pszCase;
        std::vector<std::string> arrUsers;
        std::vector<bool> arrEnabled; // Local, Access, Snmp, Devices, Nodes, Alerts
    } kCases[] = {
        {"lacking Snmp Settings;", {kAllButSnmp}, {true, true, false, true, true, true}},
        {"the token without its ;", {"Everyone/any;Snmp Settings"}, {true, false, false, false, false, false}},
        {"an empty list keeps the buttons", {}, {true, false, false, false, false, false}},
        {"every token",
         {"Everyone/any;Access Settings;Snmp Settings;Devices Settings;Nodes Settings;Alerts Settings;"},
         {true, true, true, true, true, true}},
        {"no matching entry nor guest", {"nobody-here/x;Snmp Settings;"}, {true, false, false, false, false, false}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        m_fixture.m_settings.m_arrAccessUsers = c.arrUsers;
        WriteServer();
        m_pWnd->hide();
        m_pWnd->show();
        EXPECT_EQ(Enabled(), c.arrEnabled);
        EXPECT_EQ(m_pWnd->ShownPanel()->Area(), SettingsArea::Local);
        EXPECT_TRUE(m_pWnd->m_arrAreaButtons[0]->isChecked());
    }
    // A greyed area cannot be chosen.
    m_pWnd->OnSettingsArea(ID_SETTINGS_SNMP);
    EXPECT_EQ(m_pWnd->ShownPanel()->Area(), SettingsArea::Local);
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(SettingsWnd, LinksLiveOnlyWhileTheirBoxIsTickedAndOpenTheirSheet)
{
    m_pWnd->show();
    m_pWnd->OnSettingsArea(ID_SETTINGS_ALERTS);
    CSettingsAreaPanel& alerts = *m_pWnd->ShownPanel();
    ASSERT_EQ(alerts.Area(), SettingsArea::Alerts);
    std::vector<unsigned> arrOpened;
    alerts.m_fnOpenSheet = [&](const SheetSpec& sheet) { arrOpened.push_back(sheet.nCaption); };

    EXPECT_TRUE(alerts.IsLive(1050));
    EXPECT_FALSE(alerts.IsLive(1045));
    QTest::mouseClick(alerts.Link(1050), Qt::LeftButton);
    alerts.Link(1045)->click(); // a dead link does nothing
    EXPECT_EQ(arrOpened, std::vector<unsigned> {IDS_ALERTS_OPTIONS});

    // Ticking brings the link to life and enables Save; showing the panel
    // again puts the held settings back and disables Save.
    EXPECT_FALSE(m_pWnd->m_btnSave.isEnabled());
    QTest::mouseClick(alerts.Box(1004), Qt::LeftButton);
    EXPECT_TRUE(alerts.IsLive(1045));
    EXPECT_TRUE(m_pWnd->m_btnSave.isEnabled());
    QTest::mouseClick(alerts.Link(1045), Qt::LeftButton);
    EXPECT_EQ(arrOpened, (std::vector<unsigned> {IDS_ALERTS_OPTIONS, IDS_EMAIL_OPTIONS}));
    m_pWnd->OnSettingsArea(ID_SETTINGS_ALERTS);
    EXPECT_FALSE(alerts.Box(1004)->isChecked());
    EXPECT_FALSE(alerts.IsLive(1045));
    EXPECT_FALSE(m_pWnd->m_btnSave.isEnabled());

    // Save with a server whose service cannot be reached: the service is not running, Save
    // still ready for another try.
    QTest::mouseClick(alerts.Box(1004), Qt::LeftButton);
    QTest::mouseClick(&m_pWnd->m_btnSave, Qt::LeftButton);
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVE_SERVICE_STOPPED});
    EXPECT_TRUE(m_pWnd->m_btnSave.isEnabled());
}

TEST_F(SettingsWnd, EveryLinkOfAPanelOpensASheetOfTheTable)
{
    EXPECT_EQ(SettingsSheets().size(), 26u);
    for (const SheetSpec& sheet : SettingsSheets()) {
        SCOPED_TRACE(sheet.nCaption);
        EXPECT_TRUE(sheet.arrPages[0]);
        EXPECT_TRUE(sheet.nCaption == 0 || !LoadString(sheet.nCaption).empty());
    }
    int nLinks = 0;
    for (CSettingsAreaPanel* pPanel : m_pWnd->m_arrPanels) {
        for (CLinkLabel* pLink : pPanel->findChildren<CLinkLabel*>()) {
            SCOPED_TRACE(pLink->text().toStdString());
            EXPECT_TRUE(FindSheet(pPanel->Area(), pLink->objectName().toInt()));
            ++nLinks;
        }
    }
    EXPECT_EQ(nLinks, 6 + 4 + 6 + 2 + 2 + 1); // Alerts, Devices, Nodes, Snmp, Access, Local
    const SheetSpec* pDhcp = FindSheet(SettingsArea::Nodes, 1286);
    ASSERT_TRUE(pDhcp);
    EXPECT_EQ(LoadString(pDhcp->nCaption), "DHCP Options");
}

TEST_F(SettingsWnd, PicturesOfTheSixAreas)
{
    m_fixture.m_settings.m_nDevicesScanMinutes = 60;
    m_fixture.m_settings.m_nNodesKeepDays = 30;
    WriteServer();
    m_pWnd->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWnd.get(), kWaitLimitMs));
    const char* kNames[] = {"local", "access", "snmp", "devices", "nodes", "alerts"};
    for (int i = 0; i < CSettingsWnd::kAreas; ++i) {
        QTest::mouseClick(m_pWnd->m_arrAreaButtons[size_t(i)], Qt::LeftButton);
        QTest::qWait(50);
        const QString strShot =
            KeepShot(*m_pWnd, QString("settings-%1-%2").arg(kNames[i], QGuiApplication::platformName()));
        EXPECT_FALSE(strShot.isEmpty());
    }
}

// The window as the main view shows it at the size the viewer opens at on
// a 1024 x 768 screen (four fifths of it: 819 pixels wide): no area needs a
// horizontal scroll bar, and no control runs under the vertical one or is
// cut by its place; long texts are on more lines.
TEST_F(SettingsWnd, EveryAreaFitsItsWidthAtTheOpeningSize)
{
    WriteServer();
    m_pWnd->resize(819, 500);
    m_pWnd->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWnd.get(), kWaitLimitMs));
    const char* kNames[] = {"local", "access", "snmp", "devices", "nodes", "alerts"};
    for (int i = 0; i < CSettingsWnd::kAreas; ++i) {
        SCOPED_TRACE(kNames[i]);
        QTest::mouseClick(m_pWnd->m_arrAreaButtons[size_t(i)], Qt::LeftButton);
        QTest::qWait(20);
        auto* pScroller = qobject_cast<CPageScroller*>(m_pWnd->findChild<QStackedWidget*>()->currentWidget());
        ASSERT_NE(pScroller, nullptr);
        EXPECT_FALSE(pScroller->horizontalScrollBar()->isVisible());
        const int nViewport = pScroller->viewport()->width();
        for (QWidget* pControl : pScroller->Page()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (pControl->isHidden())
                continue;
            EXPECT_LE(pControl->geometry().right(), nViewport - 1) << pControl->metaObject()->className();
            // A one-line text is as wide as its text.
            if (auto* pLabel = qobject_cast<QLabel*>(pControl); pLabel && !pLabel->wordWrap()) {
                EXPECT_GE(pLabel->width(), pLabel->fontMetrics().horizontalAdvance(pLabel->text()))
                    << pLabel->text().toStdString();
            }
            if (auto* pBox = qobject_cast<QCheckBox*>(pControl)) {
                EXPECT_GE(pBox->width(), pBox->sizeHint().width()) << pBox->text().toStdString();
            }
        }
        KeepShot(*m_pWnd, QString("settings-819-%1").arg(kNames[i]));
    }
}

// The window in the main view: Options > Settings opens it for a user
// without "Access Settings;", whose Access area is greyed.
TEST(SettingsInView, OpensWithoutTheAccessTokenWithAccessGreyed)
{
    CViewerFolders folders;
    ASSERT_TRUE(folders.IsValid());
    CZandrelApp app;
    ASSERT_TRUE(app.Construct(folders.AppOptions()));
    CZandrelView view(app);
    view.m_fnMessage = [](QMessageBox::Icon, unsigned, QMessageBox::StandardButtons) { return QMessageBox::Ok; };
    view.resize(1024, 700);
    view.show();
    auto pDoc = std::make_shared<CZandrelDoc>(*app.Hub().CopySettings());
    pDoc->m_arrAccessUsers = {"Everyone/any;Snmp Settings;Devices Settings;Nodes Settings;Alerts Settings;"};
    app.Hub().SetSettings(std::move(pDoc));

    EXPECT_TRUE(app.Router().IsAllowed(ID_SETTINGS));
    ASSERT_EQ(app.Router().Route(ID_SETTINGS), CCommandRouter::Result::Done);
    auto* pSettings = dynamic_cast<CSettingsWnd*>(view.m_pSettings.get());
    ASSERT_TRUE(pSettings);
    EXPECT_EQ(view.VisiblePage(), pSettings);
    EXPECT_EQ(pSettings->geometry(), QRect(0, 81, 1024, 700 - 75));
    EXPECT_FALSE(pSettings->m_arrAreaButtons[1]->isEnabled());
    EXPECT_TRUE(pSettings->m_arrAreaButtons[2]->isEnabled());
    EXPECT_EQ(pSettings->ShownPanel()->Area(), SettingsArea::Local);
}

} // namespace

// A number typed beyond its range is brought in when the edit ends, and the
// note that says so shows at the field once the key that ended it is
// handled: for Enter, and for Tab, whose focus move would take down a tip
// raised during it.
TEST(SettingsNumberBox, TheNoteShowsWhetherEnterOrTabEndsTheEdit)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        QWidget page;
        auto* pNumber = new CSettingsNumberBox(&page);
        pNumber->setRange(1, 100);
        auto* pNext = new QSpinBox(&page);
        pNext->move(0, 40);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page, kWaitLimitMs));
        QToolTip::hideText();
        pNumber->setFocus();
        pNumber->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(pNumber, "500");
        QTest::keyClick(pNumber, key);
        EXPECT_EQ(pNumber->value(), 100);
        EXPECT_EQ(pNext->hasFocus(), key == Qt::Key_Tab);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(QToolTip::isVisible()) << "key " << key;
        EXPECT_EQ(QToolTip::text(), pNumber->Note());
        EXPECT_TRUE(pNumber->Note().contains("500")) << pNumber->Note().toStdString();
    }
}
