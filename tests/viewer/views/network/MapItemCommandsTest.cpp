// The network view's item commands on the page over a real hub, clicked on
// the map as a user does: double-clicks down from a VLAN to an end node's
// page, the menus' entries (local commands through a recording script,
// the web page through a URL handler, telnet through a stub terminal, the
// port's page with its four graphs), points off the map and unknown types,
// and no wait cursor left after any of it. The shots (on Xvfb through
// map_item_commands_shots_test.sh): the device menu with two local
// commands, and "Port details".
#include "common/records/PortStatItem.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/UrlCatcher.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "tests/viewer/views/network/MapTestNetwork.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/config/ViewerSettings.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/dialogs/InformationDlg.h"
#include "viewer/dialogs/ReportDlg.h"
#include "viewer/views/network/NetworkViewWnd.h"
#include "tests/support/WaitLimit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace map_test;

namespace {

// One record per call of the page's m_fnShowPage hook, so the size of arrShown counts the windows
// that would have opened.
struct ShownPage {
    QString strTitle;
    std::string strPage, strAddress;
};

using NodeTest = std::function<bool(const CNetMapNode&)>;

// Copies the MAC into the returned test, which can therefore outlive the argument, as the steps
// table of the double-click test needs. The type is checked as well because a port's fields can
// carry its device's MAC.
NodeTest DeviceOf(const std::string& strMac)
{
    return [strMac](const CNetMapNode& n) { return IsDeviceType(n.m_nType) && n.Item().strMac == strMac; };
}
// Takes the whole port key, the device's MAC, a slash and the port, such as kA + "/2".
NodeTest PortOf(const std::string& strKey)
{
    return [strKey](const CNetMapNode& n) { return IsPortType(n.m_nType) && n.Item().strPortKey == strKey; };
}
// Compares the end node's own MAC; the type check keeps a device with the same MAC from passing.
NodeTest EndpointOf(const std::string& strMac)
{
    return [strMac](const CNetMapNode& n) { return IsEndpointType(n.m_nType) && n.Item().strMac == strMac; };
}
// The type check matters here too: a device's fields can carry the VLAN it is placed in.
NodeTest VlanOf(const std::string& strVlan)
{
    return [strVlan](const CNetMapNode& n) { return IsVlanType(n.m_nType) && n.Item().strVlan == strVlan; };
}

// Empty lines stay as empty strings, so a file holding "\nx\n" gives {"", "x"}, and the closing
// newline adds no extra element. A file that can't be opened gives an empty vector.
std::vector<std::string> ReadLines(const QString& strFile)
{
    std::ifstream in(strFile.toStdString());
    std::vector<std::string> arrLines;
    for (std::string strLine; std::getline(in, strLine);)
        arrLines.push_back(strLine);
    return arrLines;
}

// A script that writes its arguments one a line to strOut, whole at once.
QString WriteRecorder(const QString& strPath, const QString& strOut)
{
    {
        // The inner braces close the stream, so the whole script is on disk before it is made
        // executable and run.
        std::ofstream script(strPath.toStdString());
        // "$@" in quotes hands on each argument whole, with its spaces or empty, and printf '%s\n'
        // prints it without reading it as a format. The output goes to a .tmp file first and is
        // then renamed within the same folder, so whoever polls for strOut can't find it half
        // written.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << strOut.toStdString()
               << ".tmp'\nmv '" << strOut.toStdString() << ".tmp' '" << strOut.toStdString() << "'\n";
    }
    ::chmod(strPath.toLocal8Bit().constData(), 0755);
    return strPath;
}

// The page over SmallNetwork (A is "sw 1" at 10.0.0.5) with a port
// history of A's port 2 in its server folder, and a recording script;
// pages are taken, not shown, and menus choose m_strChoice.
struct CommandsFixture : NetworkPage {
    // Kept as a member so that a test can change the records later and call Adopt() again, as the
    // vanished port does.
    Network net = SmallNetwork();
    // strRecord is the file the script writes. Its mere existence means that a command has run.
    QString strRecorder, strRecord;
    std::vector<ShownPage> arrShown;
    // Compared with the entry's full text. "" matches no entry, which the chooser reports as a
    // dismissed menu.
    std::string strChoice;
    std::vector<std::string> arrMenu; // the last menu's entries
    // Counts the chooser's calls, dismissed menus included.
    int nMenus = 0;

    // The order counts: fnSetUp runs after the default records and settings but before Adopt() and
    // MakePage(), so the hub and the page start from the changed values. It may use net,
    // strRecorder and dir, but the page does not exist yet.
    explicit CommandsFixture(const std::function<void(CommandsFixture&, CViewerSettings&)>& fnSetUp = {})
    {
        // Set before the recorder is written, because the script has this path built into its
        // text.
        strRecord = dir.filePath("argv");
        strRecorder = WriteRecorder(dir.filePath("record"), strRecord);
        CDbItem& a = *net.devices.Lookup(kA);
        a.m_strName = "sw 1";
        a.m_strIpList = "10.0.0.5";
        net.doc.m_bScanVlans = 1;
        FixtureServer server;
        // Leaves just the samples added below in the history.
        server.m_portHistory.RemoveAll();
        // m_strTime falls by 300 each round, from 1797242400 at i = 0 to 1797239100 at i = 11, so
        // the latest sample goes in first.
        for (int i = 0; i < 12; ++i) {
            auto pSample = std::make_unique<CPortStatItem>();
            pSample->m_strTime = std::to_string(1797242400 - 300 * i);
            pSample->m_strSpeed = "10000000000";
            // The remainders spread the values so that the graphs have a shape: receive stays in
            // 20 to 69 (i = 1 gives 57, i = 2 gives 44) and transmit in 10 to 39 (i = 3 gives 13).
            // Broadcasts cycle through 0 to 3, and the sixth sample alone has errors.
            pSample->m_strRcvRate = std::to_string(20 + (i * 37) % 50);
            pSample->m_strXmtRate = std::to_string(10 + (i * 11) % 30);
            pSample->m_strBcastRate = std::to_string(i % 4);
            pSample->m_strErrRate = i == 5 ? "2" : "0";
            auto pSnapshot = std::make_unique<CMapStringToOb>();
            // Each snapshot maps port keys to samples, and the key must equal the map item's port
            // key. The map takes over the sample and the list then takes over the map, so neither
            // pointer may be used afterwards.
            pSnapshot->SetAt(kA + "/2", std::move(pSample));
            server.m_portHistory.AddTail(std::move(pSnapshot));
        }
        const QString strServer = dir.filePath("server");
        QDir().mkpath(strServer);
        // Written before the hub is pointed at the folder; LoadPortsHistory() in ShowAndBuild()
        // needs the samples there.
        server.WriteTo(strServer.toStdString());
        hub.SetServer(FixtureServer::OfflineTarget(strServer.toStdString()));

        CViewerSettings& settings = pStore->Edit();
        settings.m_strViewNetworkLayers = "1;2;3;4;";
        // Calling an empty std::function throws, and the default argument is empty.
        if (fnSetUp)
            fnSetUp(*this, settings);
        Adopt();
        MakePage();
        CMapItemCommands& commands = pPage->m_itemCommands;
        // The hooks hold a pointer to this fixture, so it must stay where it was built; the tests
        // make it in place and don't copy it.
        commands.m_pages.m_fnShowPage = [this](const QString& strTitle, const std::string& strPage,
                                               const std::string& strAddress) {
            arrShown.push_back({strTitle, strPage, strAddress});
        };
        // Stands in for opening the menu, so a right-click runs through without a popup. The
        // entries are copied as text, which stays readable once the menu is gone. Returning null
        // means that nothing was chosen.
        commands.m_fnChoose = [this](QMenu& menu, QPoint) -> QAction* {
            ++nMenus;
            arrMenu.clear();
            QAction* pChosen = nullptr;
            for (QAction* pAction : menu.actions()) {
                arrMenu.push_back(pAction->isSeparator() ? "-" : pAction->text().toStdString());
                if (!pAction->isSeparator() && pAction->text().toStdString() == strChoice)
                    pChosen = pAction;
            }
            return pChosen;
        };
    }
    // The hub takes the network's records as they stand now.
    void Adopt() { net.Into(hub); }

    // Shows the page, waits for its first map and loads the port history.
    bool ShowAndBuild() { return PageFixture::ShowAndBuild() && hub.LoadPortsHistory(); }
    // Where the map draws the first node that passes; null when none.
    QPoint PointOf(const NodeTest& fnWhich)
    {
        // Hit boxes come from drawing, so the map is drawn first; otherwise they could belong to
        // an earlier state.
        Map().RenderMap();
        for (const MapHitBox& box : Map().HitBoxes())
            if (fnWhich(*box.pNode))
                return box.rcLabel.isEmpty() ? box.rcPicture.center() : box.rcLabel.center();
        // A default QPoint is (0, 0), for which isNull() is true. The callers use that as "not on
        // the map".
        return {};
    }
    // A right-click on the node that chooses strEntry ("" dismisses).
    bool RightClick(const NodeTest& fnWhich, const std::string& strEntry)
    {
        const QPoint pt = PointOf(fnWhich);
        // False means that the node is not drawn, not that a menu failed to open; nMenus tells the
        // latter.
        if (pt.isNull())
            return false;
        // Must precede the click, since the chooser reads it while the click is being handled. The
        // tests look at arrMenu and arrShown straight after this call returns.
        strChoice = strEntry;
        QTest::mouseClick(&Map(), Qt::RightButton, {}, pt);
        return true;
    }
    // True says just that the click was sent. The new map comes later, so callers wait for it with
    // WaitRebuilds().
    bool DoubleClick(const NodeTest& fnWhich)
    {
        const QPoint pt = PointOf(fnWhich);
        if (pt.isNull())
            return false;
        QTest::mouseDClick(&Map(), Qt::LeftButton, {}, pt);
        return true;
    }
    // The arguments the recording script got; empty after 10 s without.
    std::vector<std::string> Recorded()
    {
        // The script is a process of its own, so its file appears some time after the click.
        // qWaitFor keeps the event loop running meanwhile.
        if (!QTest::qWaitFor([&] { return QFile::exists(strRecord); }, kWaitLimitMs))
            return {};
        std::vector<std::string> arrArgs = ReadLines(strRecord);
        // Without this the next call would find the old file at once and return the previous
        // command's arguments.
        QFile::remove(strRecord);
        return arrArgs;
    }
};

// overrideCursor() is null once each setOverrideCursor() has had its restoreOverrideCursor(), so
// one missing restore in an earlier step still shows here.
bool NoWaitCursor()
{
    return QApplication::overrideCursor() == nullptr;
}

} // namespace

TEST(MapItemCommands, LocalCommandsPutTheItemsFieldsInWholeArguments)
{
    // The inner f is the fixture still under construction, handed over by its constructor.
    CommandsFixture f([](CommandsFixture& f, CViewerSettings& s) {
        const std::string strScript = f.strRecorder.toStdString();
        // The text before the semicolon becomes the menu entry, the rest the command line. "Twice"
        // repeats $ip to see what becomes of the second one.
        s.m_arrDeviceCommands = {"Record;" + strScript + " $ip $name", "Twice;" + strScript + " $ip $ip $name"};
        s.m_arrNodeCommands = {"Record;" + strScript + " $ip $name"};
        // Quotes, a semicolon and an ampersand would split or end the command if a shell read it.
        // The name has to arrive as one argument.
        f.net.devices.Lookup(kB)->m_strName = R"(edge "b"; rm -rf / &)";
        f.net.devices.Lookup(kC)->m_strName.clear();
        f.net.Node("5254000000N4", "x&Ip=203.0.113.9", "Workstation", kA, "1");
    });
    ASSERT_TRUE(f.ShowAndBuild());

    ASSERT_TRUE(f.RightClick(DeviceOf(kA), "Record"));
    EXPECT_EQ(f.arrMenu.front(), "Record");
    EXPECT_EQ(f.Recorded(), (std::vector<std::string> {"10.0.0.5", "sw 1"}));
    ASSERT_TRUE(f.RightClick(DeviceOf(kA), "Twice"));
    EXPECT_EQ(f.Recorded(), (std::vector<std::string> {"10.0.0.5", "$ip", "sw 1"}));
    ASSERT_TRUE(f.RightClick(DeviceOf(kB), "Record"));
    EXPECT_EQ(f.Recorded(), (std::vector<std::string> {"10.0.0.2", R"(edge "b"; rm -rf / &)"}));
    ASSERT_TRUE(f.RightClick(EndpointOf("5254000000N4"), "Record"));
    EXPECT_EQ(f.arrMenu, (std::vector<std::string> {"Record", "-", "Node details"}));
    EXPECT_EQ(f.Recorded(), (std::vector<std::string> {"", "x&Ip=203.0.113.9"}));
    ASSERT_TRUE(f.RightClick(DeviceOf(kC), "Record"));
    // An empty field still yields an argument, so the ones after it would keep their positions.
    EXPECT_EQ(f.Recorded(), (std::vector<std::string> {"10.0.0.3", ""}));
    EXPECT_TRUE(NoWaitCursor());

    // Dismissed: nothing runs, and the cursor is back.
    ASSERT_TRUE(f.RightClick(DeviceOf(kA), ""));
    // There is no event to wait for when nothing should happen, so this gives a wrongly started
    // script time to leave its file.
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(f.strRecord));
    EXPECT_TRUE(NoWaitCursor());
    // Five chosen entries and the dismissal.
    EXPECT_EQ(f.nMenus, 6);
}

TEST(MapItemCommands, WebAndTelnetTakeAValidAddressOnly)
{
    CommandsFixture f([](CommandsFixture& f, CViewerSettings&) { f.net.devices.Lookup(kC)->m_strIpList.clear(); });
    ASSERT_TRUE(f.ShowAndBuild());
    CUrlCatcher catcher;
    ASSERT_TRUE(f.RightClick(DeviceOf(kA), "Device web connection"));
    // Asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(catcher.m_arrUrls.size(), 1);
    EXPECT_EQ(catcher.m_arrUrls[0].toString(), "http://10.0.0.5/");

    // The terminal the viewer's settings name, a stub that records.
    qputenv("XDG_CONFIG_HOME", f.dir.filePath("config").toUtf8());
    {
        // The braces end the QSettings object, whose destructor writes pending changes, so the
        // terminal entry is on disk before the menu command needs it.
        QSettings store(ViewerSettingsPath(), QSettings::IniFormat);
        store.setValue("Views/Terminal", f.strRecorder);
    }
    ASSERT_TRUE(f.RightClick(DeviceOf(kA), "Device telnet connection"));
    // The terminal gets the program and the address as two separate arguments.
    EXPECT_EQ(f.Recorded(), (std::vector<std::string> {"telnet", "10.0.0.5"}));

    // C has no address: neither opens.
    ASSERT_TRUE(f.RightClick(DeviceOf(kC), "Device web connection"));
    ASSERT_TRUE(f.RightClick(DeviceOf(kC), "Device telnet connection"));
    QTest::qWait(300);
    EXPECT_EQ(catcher.m_arrUrls.size(), 1);
    EXPECT_FALSE(QFile::exists(f.strRecord));
    // Two menus for A and two for C. C's menus did open, so the unchanged URL count is not the
    // result of missed clicks.
    EXPECT_EQ(f.nMenus, 4);
    EXPECT_TRUE(NoWaitCursor());
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(MapItemCommands, DoubleClicksExploreDownToAnEndNodesPage)
{
    CommandsFixture f([](CommandsFixture&, CViewerSettings& s) {
        // Each map must draw the node that the next step clicks, or DoubleClick() finds no point.
        // The suffixes 0, 2 and 3 match the levels expected in the steps table.
        s.m_strViewNetworkLayers = "0;1;2;";
        s.m_strViewNetworkLayers0 = "1;2;3;";
        s.m_strViewNetworkLayers2 = "3;4;";
        s.m_strViewNetworkLayers3 = "4;";
    });
    CNetworkViewWnd& page = f.Page();
    ASSERT_TRUE(f.ShowAndBuild());
    const struct {
        NodeTest fnWhich;
        int nLevel;
        // The explore key expected after the click. A device reached inside a VLAN has that VLAN
        // added, hence kB + "@20" and not kB alone.
        std::string strKey;
    } steps[] = {{VlanOf("20"), 0, "20"}, {DeviceOf(kB), 2, kB + "@20"}, {PortOf(kB + "/2"), 3, kB + "/2"}};
    for (const auto& step : steps) {
        // Read before the click, so that a rebuild finishing during the click still counts towards
        // n + 1.
        const int n = page.m_nRebuilds;
        ASSERT_TRUE(f.DoubleClick(step.fnWhich)) << step.strKey;
        ASSERT_TRUE(f.WaitRebuilds(n + 1)) << step.strKey;
        EXPECT_EQ(page.Level(), step.nLevel);
        EXPECT_EQ(page.GetExploreKey(), step.strKey);
        EXPECT_TRUE(NoWaitCursor()) << step.strKey;
    }
    ASSERT_TRUE(f.DoubleClick(EndpointOf("5254000000N3")));
    ASSERT_EQ(f.arrShown.size(), 1u);
    EXPECT_EQ(f.arrShown[0].strTitle, "Node Information");
    EXPECT_NE(f.arrShown[0].strPage.find("printer-3"), std::string::npos);
    // An end node opens a page and does not explore, so the level stays at the port's 3.
    EXPECT_EQ(page.Level(), 3);
    EXPECT_TRUE(page.IsIdle());
    EXPECT_TRUE(NoWaitCursor());

    // Points off the map, and types without a kind, do nothing.
    CMapItemCommands& commands = page.m_itemCommands;
    const int n = page.m_nRebuilds;
    // With a valid node in focus, the point outside the map is the one reason left for doing
    // nothing.
    f.Map().m_pFocusNode = f.Map().m_pRoot.get(); // the port
    // Three pixels left of the map's edge. The handlers take global positions, hence
    // mapToGlobal().
    const QPoint ptOff = f.Map().mapToGlobal(QPoint(-3, 10));
    commands.OnDoubleClick(ptOff);
    commands.OnRightClick(ptOff);
    const QPoint ptOn = f.Map().mapToGlobal(QPoint(10, 10));
    for (int nType : {NMT_ROOT, NMT_COUNT, NMT_NONE}) {
        CNetMapNode odd("Mac=0000000000B2", "odd", "10.0.0.9", 0, 0, 0, nType, nullptr);
        NetMapItemFields fields;
        // The MAC of a real device, so that a handler going by the fields and not by the type
        // would find something to open.
        fields.strMac = kB;
        odd.SetItem(fields);
        f.Map().m_pFocusNode = &odd;
        commands.OnDoubleClick(ptOn);
        commands.OnRightClick(ptOn);
        // The odd node dies at the end of this round, and the focus must not keep pointing at it.
        f.Map().m_pFocusNode = f.Map().m_pRoot.get();
    }
    QTest::qWait(100);
    EXPECT_EQ(f.nMenus, 0);
    EXPECT_EQ(page.m_nRebuilds, n);
    EXPECT_TRUE(page.IsIdle());
    EXPECT_EQ(f.arrShown.size(), 1u);
    EXPECT_TRUE(NoWaitCursor());
}

TEST(MapItemCommands, PortAndDeviceEntriesOpenTheirPages)
{
    CommandsFixture f;
    CNetworkViewWnd& page = f.Page();
    ASSERT_TRUE(f.ShowAndBuild());
    const std::string strPort = kA + "/2";
    ASSERT_TRUE(f.RightClick(PortOf(strPort), "Port details"));
    ASSERT_EQ(f.arrShown.size(), 1u);
    EXPECT_EQ(f.arrShown[0].strTitle, "Port details");
    // A port has no address of its own here; the window gets that of its device A.
    EXPECT_EQ(f.arrShown[0].strAddress, "10.0.0.5");
    for (const char* pszTitle :
         {"Port utilization history", "Port usage history", "Port broadcasts history", "Port errors history"})
        EXPECT_NE(f.arrShown[0].strPage.find(std::string("<br><b>") + pszTitle + "</b><br>\r\n"), std::string::npos)
            << pszTitle;

    // Changed without a rebuild: the next click has to follow the setting as it stands then.
    f.pStore->Edit().m_bViewHistoryPorts = 0;
    ASSERT_TRUE(f.RightClick(PortOf(strPort), "Port details"));
    ASSERT_EQ(f.arrShown.size(), 2u);
    // "history</b>" ends all four graph titles, so its absence rules out each of them.
    EXPECT_EQ(f.arrShown[1].strPage.find("history</b>"), std::string::npos);
    EXPECT_EQ(f.arrShown[1].strPage.find("<script"), std::string::npos);

    // Gone from the hub while the map still shows it: the window opens on
    // the page's end alone.
    f.net.ports.RemoveKey(strPort);
    // Refreshes the hub but not the map, so the port can still be clicked although its record is
    // gone.
    f.Adopt();
    ASSERT_TRUE(f.RightClick(PortOf(strPort), "Port details"));
    ASSERT_EQ(f.arrShown.size(), 3u);
    EXPECT_EQ(f.arrShown[2].strPage, "\r\n</body>");
    EXPECT_EQ(f.arrShown[2].strAddress, "");

    ASSERT_TRUE(f.RightClick(DeviceOf(kB), "Device details"));
    ASSERT_EQ(f.arrShown.size(), 4u);
    EXPECT_EQ(f.arrShown[3].strTitle, "Device details");
    EXPECT_EQ(f.arrShown[3].strAddress, "10.0.0.2");
    EXPECT_NE(f.arrShown[3].strPage.find("edge-b"), std::string::npos);
    // These two open a report window of their own and do not go through the page hook, so the
    // window is looked up among the application's top-level widgets.
    for (const char* pszEntry : {"Device ports", "Device connectivity"}) {
        ASSERT_TRUE(f.RightClick(DeviceOf(kB), pszEntry));
        CReportDlg* pReport = nullptr;
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<CReportDlg*>(pWidget); p && p->isVisible())
                pReport = p;
        ASSERT_NE(pReport, nullptr) << pszEntry;
        bool bTitled = false;
        for (const QLabel* pLabel : pReport->findChildren<QLabel*>())
            bTitled = bTitled || pLabel->text() == pszEntry;
        EXPECT_TRUE(bTitled) << pszEntry;
        // Removed at once, or the next round could take this report for its own.
        delete pReport;
    }
    EXPECT_TRUE(NoWaitCursor());

    // Explore from the menu; not when the map was rebuilt while the menu
    // was open: its item is gone, and the focus may be another's.
    page.m_itemCommands.m_fnChoose = [&f](QMenu& menu, QPoint) -> QAction* {
        // The rebuild is finished inside the chooser, while the right-click is still waiting for
        // its answer. The node that was clicked is replaced by then.
        const int n = f.Page().m_nRebuilds;
        f.Page().RebuildMap();
        if (!f.WaitRebuilds(n + 1) || f.PointOf(PortOf(kA + "/3")).isNull())
            return nullptr;
        // Puts port 3 in focus on the new map. If the command went by the focus after the menu
        // closed, it would explore port 3 though port 1 was clicked.
        for (const MapHitBox& box : f.Map().HitBoxes())
            if (PortOf(kA + "/3")(*box.pNode))
                f.Map().m_pFocusNode = box.pNode;
        // Explore is the last entry in a port's menu when the port is not the one explored.
        return menu.actions().back();
    };
    ASSERT_TRUE(f.RightClick(PortOf(kA + "/1"), ""));
    EXPECT_TRUE(f.WaitRebuilds(page.m_nRebuilds));
    // Still the starting level, so neither port 1 nor port 3 was explored.
    EXPECT_EQ(page.Level(), -1);
    // The same entry without the rebuild. It now explores port 1, which shows that the refusal
    // above came from the rebuild. This chooser ignores strChoice, hence the "" in the click.
    page.m_itemCommands.m_fnChoose = [](QMenu& menu, QPoint) { return menu.actions().back(); };
    const int n = page.m_nRebuilds;
    ASSERT_TRUE(f.RightClick(PortOf(kA + "/1"), ""));
    ASSERT_TRUE(f.WaitRebuilds(n + 1));
    EXPECT_EQ(page.Level(), 3);
    EXPECT_EQ(page.GetExploreKey(), kA + "/1");
    EXPECT_TRUE(NoWaitCursor());
}

TEST(MapItemCommandsShots, DeviceMenuAndPortDetails)
{
    CommandsFixture f([](CommandsFixture&, CViewerSettings& s) {
        s.m_strViewNetworkLayers = "1;2;3;";
        s.m_arrDeviceCommands = {"Ping;ping $ip", "Lookup;nslookup $name"};
    });
    CNetworkViewWnd& page = f.Page();
    page.setWindowTitle("Network View");
    page.m_itemCommands.m_fnChoose = nullptr; // the menus open for real
    ASSERT_TRUE(f.ShowAndBuild());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, kWaitLimitMs));
    QTest::qWait(100);
    const QString strPlatform = QGuiApplication::platformName();

    // The device menu, shot while open, then dismissed.
    bool bMenu = false;
    // A real menu holds up the right-click until it closes, so the second function has to do its
    // work while the first has not yet returned.
    EXPECT_TRUE(WhilePopup([&] { ASSERT_TRUE(f.RightClick(DeviceOf(kA), "")); },
                           [&](QWidget& popup) {
                               auto* pMenu = qobject_cast<QMenu*>(&popup);
                               if (!pMenu)
                                   return;
                               EXPECT_EQ(pMenu->actions().value(0)->text(), "Ping");
                               KeepScreenShot(page, "map-item-device-menu-" + strPlatform);
                               bMenu = true;
                           }));
    // Catches the case where no QMenu appeared and the checks inside were skipped.
    EXPECT_TRUE(bMenu);

    // "Port details" chosen from the port's menu, shown once its charts
    // have drawn.
    bool bPage = false;
    // Replaces the fixture's hook, so this page is really shown and arrShown stays empty. An
    // assertion that fails in here leaves just the lambda, and bPage then stays false.
    page.m_itemCommands.m_pages.m_fnShowPage = [&](const QString& strTitle, const std::string& strPage,
                                                   const std::string& strAddress) {
        CInformationDlg dlg(strTitle, strPage, strAddress, strAddress);
        // Connected before show() and before events are processed, so that the end of loading is
        // not missed.
        QSignalSpy loaded(&dlg.View(), &QWebEngineView::loadFinished);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
        ASSERT_TRUE(loaded.wait(kWaitLimitMs));
        // loadFinished reports the loaded page, not the drawn charts, so they get some extra time.
        QTest::qWait(800);
        KeepScreenShot(dlg, "map-item-port-details-" + strPlatform);
        bPage = true;
    };
    EXPECT_TRUE(WhilePopup([&] { ASSERT_TRUE(f.RightClick(PortOf(kA + "/2"), "")); },
                           [&](QWidget& popup) {
                               auto* pMenu = qobject_cast<QMenu*>(&popup);
                               if (!pMenu)
                                   return;
                               // "Port details" is the port menu's first entry. Return on the
                               // active entry triggers it as a user's key would, and this also
                               // closes the menu.
                               pMenu->setActiveAction(pMenu->actions().value(0));
                               QTest::keyClick(pMenu, Qt::Key_Return);
                           }));
    EXPECT_TRUE(bPage);
    EXPECT_TRUE(NoWaitCursor());
}
