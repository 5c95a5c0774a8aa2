// Labels: daemon
// The Devices and Nodes areas and the scan options sheets against the real
// service, started by the test in its own network namespace: each area's
// Save and each sheet's OK reach the service's settings, and the monitor's
// scan options links open these pages, whose OK reaches it too.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/CommandRouter.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/monitor/summary/ScanOptionsPanel.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/ScanOptionsSheet.h"
#include "viewer/settings/kit/SettingsAccountPage.h"
#include "viewer/settings/devices/SettingsDevicesConnections.h"
#include "viewer/settings/devices/SettingsDevicesPerformance.h"
#include "viewer/settings/kit/SettingsNetworkListPage.h"
#include "viewer/settings/nodes/SettingsNodesLocal.h"
#include "viewer/settings/nodes/SettingsNodesRouters.h"
#include "viewer/settings/SettingsPageTable.h"
#include "viewer/settings/kit/SettingsSheets.h"
#include "viewer/settings/kit/SettingsTextListPage.h"
#include "viewer/settings/SettingsTypesOptions.h"
#include "viewer/settings/SettingsVlansNames.h"
#include "viewer/settings/SettingsWnd.h"
#include "viewer/widgets/IpAddressEdit.h"

#include "common/records/ArchiveClasses.h"
#include "common/settings/ZandrelDoc.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Key of the device that the connection row below works on; the entry made from it ends in a bare
// slash.
const std::string kActive = FixtureServer::kSmallActive;

// Selecting the old text first makes the typed text replace it. Real key events are used rather
// than setText(), so validators and input filters act on each character.
void Type(QLineEdit* pEdit, const QString& strText)
{
    pEdit->setFocus();
    pEdit->selectAll();
    QTest::keyClicks(pEdit, strText);
}

// An address typed field by field, as a user types the numbers between the
// dots.
void Type(CIpAddressEdit* pEdit, const QString& strText)
{
    // Cleared first because the fields are typed into without selecting. Parts past the fourth are
    // dropped, and with fewer than four the remaining fields stay blank.
    pEdit->Clear();
    const QStringList arrParts = strText.split('.');
    for (int i = 0; i < arrParts.size() && i < 4; ++i)
        QTest::keyClicks(pEdit->Field(i), arrParts[i]);
}

// Members are built in the order declared and destroyed in reverse, so the hub goes before the
// daemon it was pointed at, and m_context, which is built from m_hub, must stay below it.
class DevicesNodesDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        FixtureServer fixture;
        fixture.BuildSmallNetwork();
        // Must be set before the daemon starts from this fixture. The last test expects exactly
        // this list after an OK on the user names sheet.
        fixture.m_settings.m_arrUsersExclude = {"svc*"};
        // A plain return from SetUp does not stop the test body from running, so each test checks
        // m_pDaemon again before it touches anything.
        if (!(m_pDaemon = CTestDaemon::StartedForTest(&fixture)))
            return;
        m_hub.SetServer(m_pDaemon->Target());
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // half-loaded hub. The server has to be set before either load.
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        ASSERT_TRUE(m_hub.LoadDatabase().bLoaded);
    }

    // A sheet of the table with its pages, every page shown once.
    std::unique_ptr<CSettingsSheet> Sheet(const SheetSpec& spec)
    {
        // Empty slots in the table's page array are skipped, so a page's index in the sheet counts
        // just the filled slots.
        std::vector<std::unique_ptr<CSettingsPage>> arrPages;
        for (const char* pszClass : spec.arrPages) {
            if (pszClass) {
                // Names the class in the failure, since a null page alone would not tell which
                // table entry is wrong.
                EXPECT_NE(FindSettingsPage(pszClass), nullptr) << pszClass;
                arrPages.push_back(MakeSettingsPage(pszClass, m_context));
            }
        }
        auto pSheet = std::make_unique<CSettingsSheet>("", std::move(arrPages), spec.target, m_context);
        pSheet->show();
        // Going from the last tab to the first shows each page and leaves the sheet on page 0. The
        // sheet remembers which pages were shown, see WasShown() in the last test.
        for (int i = pSheet->PageCount() - 1; i >= 0; --i)
            pSheet->m_pTabs->setCurrentIndex(i);
        return pSheet;
    }

    // Static, so that the captureless lambdas in the tests can call it. It has to use EXPECT
    // because ASSERT needs a function that returns void; the index must therefore name a page of
    // type T, as the result is dereferenced either way.
    template <class T>
    static T& PageOf(CSettingsSheet& sheet, int nIndex)
    {
        auto* pPage = dynamic_cast<T*>(sheet.Page(nIndex));
        EXPECT_NE(pPage, nullptr);
        return *pPage;
    }

    std::unique_ptr<CTestDaemon> m_pDaemon;
    CDataHub m_hub;
    // Text ids of the messages in the order they were raised; the callback below records them here
    // in place of a message box.
    std::vector<unsigned> m_arrMessages;
    SettingsContext m_context {
        m_hub, {}, [this](QMessageBox::Icon, unsigned nText) { m_arrMessages.push_back(nText); }};
};

TEST_F(DevicesNodesDaemon, BothAreasSaveAndEverySheetsOkReachTheService)
{
    if (!m_pDaemon)
        return;
    CSettingsWnd wnd(
        SettingsContext {m_hub, {}, [this](QMessageBox::Icon, unsigned n) { m_arrMessages.push_back(n); }});
    wnd.resize(1000, 650);
    wnd.show();
    // Each row holds the index of the area button, the id of a check box in that area and the
    // settings field the box drives. The int32_t field is reached through a pointer to member, so
    // one loop body serves both areas.
    for (const auto& [nArea, nBox, pField] : {std::tuple {3, 1143, &CZandrelDoc::m_bDevicesFromNetworks},
                                              std::tuple {4, 1182, &CZandrelDoc::m_bNodesFromFiles}}) {
        QTest::mouseClick(wnd.m_arrAreaButtons[size_t(nArea)], Qt::LeftButton);
        // Taken after the click, because ShownPanel() depends on which area is open.
        CSettingsAreaPanel& panel = *wnd.ShownPanel();
        const bool bWas = panel.Box(nBox)->isChecked();
        // A check box reacts on its indicator and label only, so a click in the middle of a wide
        // box could miss. Six pixels from the left edge at half height lands on the indicator.
        QTest::mouseClick(panel.Box(nBox), Qt::LeftButton, {}, QPoint(6, panel.Box(nBox)->height() / 2));
        QTest::mouseClick(&wnd.m_btnSave, Qt::LeftButton);
        // The wanted value is the opposite of what was shown, so the check does not depend on the
        // default: a ticked box must be stored as 0, an unticked one as 1.
        const int32_t nWant = bWas ? 0 : 1;
        const CZandrelDoc saved =
            m_pDaemon->ServiceSettings([&](const CZandrelDoc& doc) { return doc.*pField == nWant; });
        EXPECT_EQ(saved.*pField, nWant) << "area " << nArea;
    }
    // One message for each of the two saves. The list is then cleared so that the end of the test
    // can demand that the sheets raised none.
    EXPECT_EQ(m_arrMessages, (std::vector<unsigned> {IDS_SETTINGS_SAVED, IDS_SETTINGS_SAVED}));
    m_arrMessages.clear();

    using A = SettingsArea;
    // The area is part of the lookup because opener ids repeat: 1262 and 1180 occur under both
    // Devices and Nodes. All rows run against the same daemon, one after another, and each checks
    // settings that no other row writes.
    const struct {
        A area;
        int nOpener;
        std::function<void(CSettingsSheet&)> fnWork;
        // Used twice for each row: as the condition handed to ServiceSettings() and as the check
        // on the document it returns.
        std::function<bool(const CZandrelDoc&)> fnSaved;
    } kSheets[] = {
        {A::Devices, 1262,
         [](CSettingsSheet& s) {
             auto& p = PageOf<CSettingsNetworkListPage>(s, 0);
             Type(p.m_pAddress, "172.16.0.0");
             Type(p.m_pMask, "255.255.0.0");
             EXPECT_TRUE(p.Add());
         },
         [](const CZandrelDoc& d) {
             return d.m_arrDiscoveryNetworks == std::vector<std::string> {"172.16.0.0/255.255.0.0"};
         }},
        {A::Devices, 1224,
         [](CSettingsSheet& s) { PageOf<CSettingsDevicesPerformance>(s, 0).m_arrThreads[1]->setValue(9); },
         [](const CZandrelDoc& d) { return d.m_nMacScanThreads == 9 && d.m_nPortScanThreads >= 1; }},
        {A::Devices, 1272,
         [](CSettingsSheet& s) {
             // The list is replaced directly, past the editor, so the page has to be told by hand
             // that it was modified.
             auto& p = PageOf<CSettingsDevicesConnections>(s, 0);
             p.m_arrConnections = {kActive + "/"};
             p.SetModified();
         },
         [](const CZandrelDoc& d) { return d.m_arrPermanentConnections == std::vector<std::string> {kActive + "/"}; }},
        {A::Devices, 1180,
         [](CSettingsSheet& s) {
             // The vendor page is the second tab. The row goes straight into the list widget, past
             // the edit and its Add button, and OK must still store it.
             auto& vendors = PageOf<CSettingsTextListPage>(s, 1);
             vendors.m_pList->addTopLevelItem(new QTreeWidgetItem(QStringList {"1.3.6.1.4.1.9"}));
         },
         [](const CZandrelDoc& d) { return d.m_arrExcludedVendors == std::vector<std::string> {"1.3.6.1.4.1.9"}; }},
        {A::Nodes, 1262, [](CSettingsSheet& s) { PageOf<CSettingsNodesLocal>(s, 0).SetDefault(); },
         [](const CZandrelDoc& d) { return d.m_bNodesFromArpTable == 1 && d.m_bNodesFromLocalSubnets == 1; }},
        {A::Nodes, 1263,
         [](CSettingsSheet& s) {
             // The type is left at its default, which is why the stored entry ends in "/SEED
             // ROOT".
             auto& p = PageOf<CSettingsNodesRouters>(s, 0);
             Type(p.m_pAddress, "10.9.0.1");
             EXPECT_TRUE(p.Add());
         },
         [](const CZandrelDoc& d) { return d.m_arrRouters == std::vector<std::string> {"10.9.0.1/SEED ROOT"}; }},
        {A::Nodes, 1286,
         [](CSettingsSheet& s) {
             // The domain is typed although the check below ignores it: the page accepts a named
             // account only when user, domain and password are all filled.
             auto& account = PageOf<CSettingsAccountPage>(s, 1);
             account.m_pSpecific->click();
             Type(account.m_pUser, "dhcp");
             Type(account.m_pDomain, "CORP");
             Type(account.m_pPassword, "pw");
         },
         [](const CZandrelDoc& d) { return d.m_strDhcpUser == "dhcp" && d.m_strDhcpPassword == "pw"; }},
        {A::Nodes, 1181,
         [](CSettingsSheet& s) {
             auto& p = PageOf<CSettingsTextListPage>(s, 0);
             Type(p.m_pEdit, "/srv/nodes.txt");
             EXPECT_TRUE(p.Add());
         },
         [](const CZandrelDoc& d) { return d.m_arrNodeFiles == std::vector<std::string> {"/srv/nodes.txt"}; }},
        {A::Nodes, 1282,
         [](CSettingsSheet& s) {
             // Typed in lower case and stored in upper case: "00e0********" becomes
             // "00E0********". The pattern needs its full twelve characters.
             auto& p = PageOf<CSettingsTextListPage>(s, 1);
             Type(p.m_pEdit, "00e0********");
             EXPECT_TRUE(p.Add());
         },
         [](const CZandrelDoc& d) { return d.m_arrNodeUnmanageMacs == std::vector<std::string> {"00E0********"}; }},
        {A::Nodes, 1180,
         [](CSettingsSheet& s) {
             auto& p = PageOf<CSettingsNetworkListPage>(s, 0);
             Type(p.m_pAddress, "10.7.0.0");
             EXPECT_TRUE(p.Add());
         },
         [](const CZandrelDoc& d) {
             return d.m_arrNodeExcludeNetworks == std::vector<std::string> {"10.7.0.0/255.255.255.0"};
         }},
    };
    for (const auto& c : kSheets) {
        const SheetSpec* pSpec = FindSheet(c.area, c.nOpener);
        ASSERT_NE(pSpec, nullptr);
        // Adds the sheet's caption to any failure in this round, since all rows share the same
        // lines.
        SCOPED_TRACE(LoadString(pSpec->nCaption));
        auto pSheet = Sheet(*pSpec);
        c.fnWork(*pSheet);
        QTest::mouseClick(pSheet->m_btnOk, Qt::LeftButton);
        // Shows that the click on OK closed the sheet and was not refused by one of its pages.
        EXPECT_EQ(pSheet->result(), QDialog::Accepted);
        EXPECT_TRUE(c.fnSaved(m_pDaemon->ServiceSettings(c.fnSaved)));
    }
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(DevicesNodesDaemon, ScanOptionsLinksOpenThesePagesWhoseOkReachesTheService)
{
    if (!m_pDaemon)
        return;
    CCommandRouter router {[](unsigned) { return true; }};
    const MonitorSummaryContext monitor {m_hub, router, [] { return std::string(); }, {}, {}, {}};
    CScanOptionsPanel panel(monitor, nullptr);
    // Opens the sheet with the fixture's context, so messages raised in it land in m_arrMessages.
    panel.m_fnOpenSettingsSheet = [this](unsigned nCaption, QWidget* pParent) {
        RunScanOptionsSheet(nCaption, m_context, pParent);
    };
    // Turns work on a sheet into work on whatever modal window is up, and ends it with OK so that
    // the modal call can return. fnWork is captured by value because the returned lambda outlives
    // this parameter.
    const auto inSheet = [](const std::function<void(CSettingsSheet&)>& fnWork) {
        return [fnWork](QWidget& modal) {
            auto* pSheet = qobject_cast<CSettingsSheet*>(&modal);
            ASSERT_NE(pSheet, nullptr);
            fnWork(*pSheet);
            QTest::mouseClick(pSheet->m_btnOk, Qt::LeftButton);
        };
    };

    ASSERT_TRUE(WhileModal([&] { panel.OnTypesOptions(); }, inSheet([](CSettingsSheet& s) {
                               EXPECT_EQ(s.windowTitle(), "Types Options");
                               PageOf<CSettingsTypesOptions>(s, 0).SetAll(true);
                           })));
    CZandrelDoc saved = m_pDaemon->ServiceSettings([](const CZandrelDoc& d) { return d.m_bTypesRouters == 1; });
    // The four flags hold 0 or 1, so a sum of 4 proves all are set, not just the routers flag used
    // as the condition.
    EXPECT_EQ(saved.m_bTypesServers + saved.m_bTypesWorkstations + saved.m_bTypesPrinters + saved.m_bTypesRouters, 4);

    ASSERT_TRUE(WhileModal([&] { panel.OnVlansOptions(); }, inSheet([](CSettingsSheet& s) {
                               EXPECT_EQ(s.windowTitle(), "Vlans Options");
                               auto& p = PageOf<CSettingsVlansNames>(s, 0);
                               // Names are switched on before one is added; with ids in use the
                               // page stores an empty list.
                               p.m_pUseNames->click();
                               Type(p.m_pId, "10");
                               Type(p.m_pName, "Sales");
                               EXPECT_TRUE(p.Add());
                           })));
    saved = m_pDaemon->ServiceSettings([](const CZandrelDoc& d) { return !d.m_arrVlanNames.empty(); });
    EXPECT_EQ(saved.m_arrVlanNames, std::vector<std::string> {"10;Sales"});

    // Only Log On shown: the exclude list stays as it was.
    ASSERT_TRUE(WhileModal([&] { panel.OnUsernamesOptions(); }, inSheet([](CSettingsSheet& s) {
                               EXPECT_EQ(s.windowTitle(), "Usernames Options");
                               // Unlike Sheet() above, the link leaves the second tab unopened,
                               // and the test relies on that.
                               EXPECT_FALSE(s.WasShown(1));
                               auto& p = PageOf<CSettingsAccountPage>(s, 0);
                               p.m_pSpecific->click();
                               Type(p.m_pUser, "scan");
                               Type(p.m_pDomain, "CORP");
                               Type(p.m_pPassword, "pw");
                           })));
    saved = m_pDaemon->ServiceSettings([](const CZandrelDoc& d) { return d.m_strUsersScanUser == "scan"; });
    EXPECT_EQ(saved.m_strUsersScanDomain, "CORP");
    EXPECT_EQ(saved.m_arrUsersExclude, std::vector<std::string> {"svc*"});
    EXPECT_TRUE(m_arrMessages.empty());
}

} // namespace
