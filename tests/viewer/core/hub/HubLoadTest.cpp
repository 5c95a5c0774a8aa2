// The hub's loads and the reload threads over a fixture server folder: one
// filter for every path, damaged and missing files, the removals and their
// one settings change, the find lists, the hand-over of a load to a page.
#include "tests/common/settings/SettingsFolders.h"
#include "tests/viewer/support/FixtureServer.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/core/hub/SnapshotRelease.h"
#include "tests/support/WaitLimit.h"
#include "common/datafiles/DataFileDigest.h"
#include "platform/AtomicFile.h"
#include "platform/ControlProtocol.h"
#include "platform/accounts/ControlServer.h"

#include <QThreadPool>
#include <atomic>
#include <filesystem>
#include <functional>

#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const std::string kActive = FixtureServer::kSmallActive;
const std::string kDown = FixtureServer::kSmallDown;
const std::string kUnmanaged = FixtureServer::kSmallUnmanaged;

template <class T>
std::vector<std::string> Dump(const CObMap<T>& map)
{
    std::vector<std::string> arr;
    for (const auto& [strKey, pItem] : map) {
        std::ostringstream out;
        pItem->Dump(out);
        arr.push_back(std::string(strKey) + "\n" + out.str());
    }
    std::sort(arr.begin(), arr.end());
    return arr;
}

std::vector<std::string> Keys(const CObMap<CDbItem>& map)
{
    std::vector<std::string> arr;
    for (const auto& [strKey, pItem] : map)
        arr.emplace_back(strKey);
    std::sort(arr.begin(), arr.end());
    return arr;
}

class HubLoad : public SettingsFolders {
protected:
    void SetUp() override
    {
        SettingsFolders::SetUp();
        m_server.BuildSmallNetwork();
        m_server.WriteTo(m_strState);
        m_target.strServerPath = m_strState;
        m_target.strHandOffFolder = m_strHandOff;
        m_target.strControlSocket = m_strRoot + "/control";
        m_target.strVersion = kZandrelVersion;
        m_target.retryWait = 1ms;
    }

    // A hub connected to the fixture folder with its settings read.
    void Connect(CDataHub& hub)
    {
        hub.SetServer(m_target);
        ASSERT_TRUE(ReloadHubSettings(hub));
    }

    void ConnectAndLoad(CDataHub& hub)
    {
        ASSERT_NO_FATAL_FAILURE(Connect(hub));
        ASSERT_TRUE(hub.LoadDatabase({1, 1ms}).bLoaded);
        ASSERT_TRUE(hub.LoadAlertsLog({1, 1ms}));
    }

    FixtureServer m_server;
    ViewerSettingsTarget m_target;
};

TEST_F(HubLoad, TheHubsLoadAndOneCycleOfEachThreadGiveTheSameData)
{
    CDataHub loaded;
    Connect(loaded);
    loaded.SetIgnoredDevices({kActive, kDown, "gone"});
    const DatabaseLoad load = loaded.LoadDatabase({1, 1ms});
    ASSERT_TRUE(load.bLoaded);
    ASSERT_TRUE(loaded.LoadAlertsLog({1, 1ms}));
    // The active device leaves the ignore list; the down one stays.
    EXPECT_EQ(load.arrUnignored, std::vector<std::string> {kActive});
    EXPECT_EQ(loaded.IgnoredDevices(), (std::vector<std::string> {kDown, "gone"}));

    const HubCounters counters = loaded.Counters();
    EXPECT_EQ(counters.nTotalDevices, 3u);
    EXPECT_EQ(counters.nActiveDevices, 1u);
    EXPECT_EQ(counters.nInactiveDevices, 1u);
    EXPECT_EQ(counters.nInactiveNotIgnored, 1u); // the unmanaged device; the down one is ignored
    EXPECT_EQ(counters.nTotalNodes, 3u);
    EXPECT_EQ(counters.nDirectNodes, 1u);
    EXPECT_EQ(counters.nIndirectNodes, 1u);
    EXPECT_EQ(counters.nUnlocatedNodes, 1u);
    EXPECT_EQ(counters.nAlerts, 3);
    EXPECT_EQ(counters.nStateAlerts, 1);
    EXPECT_EQ(counters.nThresholdAlerts, 1);
    EXPECT_DOUBLE_EQ(counters.dMeanAvailability, 66.667);

    const auto pPorts = loaded.CopyPorts();
    EXPECT_EQ(
        Keys(pPorts->m_map),
        (std::vector<std::string> {kActive + "/1", kActive + "/2", kActive + "/3", kDown + "/1", kUnmanaged + "/1"}));
    EXPECT_EQ(Keys(loaded.CopyNodes()->m_map), (std::vector<std::string> {"N-DIRECT", "N-INDIRECT", "N-UNLOCATED"}));
    // Rates of ports that are down or not managed read "0", broadcasts too.
    for (const auto& [strKey, pPort] : pPorts->m_map) {
        SCOPED_TRACE(strKey);
        const bool bShowsRates = strKey == kActive + "/1";
        EXPECT_EQ(pPort->m_bPortUp, strKey == kActive + "/1" || strKey == kActive + "/3"); // the other devices are down
        for (const std::string_view strRate :
             {pPort->m_strRcvRate.View(), pPort->m_strXmtRate.View(), pPort->m_strErrRate.View(),
              pPort->m_strMaxRcvRate.View(), pPort->m_strMaxXmtRate.View(), pPort->m_strMaxErrRate.View()})
            EXPECT_EQ(strRate, bShowsRates ? strRate : "0");
        EXPECT_EQ(pPort->m_strRcvRate, bShowsRates ? "12" : "0");
        EXPECT_EQ(pPort->m_strBcastRate, bShowsRates ? "5" : "0");
        EXPECT_EQ(pPort->m_strMaxBcastRate, bShowsRates ? "9" : "0");
    }
    EXPECT_DOUBLE_EQ(counters.dUsageSum, 30);

    // The threads, one cycle each, into a hub of their own.
    CDataHub threaded;
    Connect(threaded);
    threaded.SetIgnoredDevices({kActive, kDown, "gone"});
    std::mutex csPosted;
    std::vector<FindLists> arrPosted;
    std::vector<std::vector<std::string>> arrUnignored;
    int nTaken = 0;
    CZandrelDb db(threaded,
                  {[&](FindLists lists) {
                       std::lock_guard lock(csPosted);
                       arrPosted.push_back(std::move(lists));
                   },
                   [&](std::vector<std::string> arr) {
                       std::lock_guard lock(csPosted);
                       arrUnignored.push_back(std::move(arr));
                   },
                   [&] {
                       std::lock_guard lock(csPosted);
                       ++nTaken;
                   },
                   {}});
    // The log thread tells both of its hand-overs.
    std::atomic<int> nLogDatabase {0};
    std::atomic<int> nLogAlerts {0};
    ReloadCallbacks logCallbacks;
    logCallbacks.fnDatabaseTaken = [&] { ++nLogDatabase; };
    logCallbacks.fnAlertsTaken = [&] { ++nLogAlerts; };
    CZandrelLog log(threaded, std::move(logCallbacks));
    log.Start(100ms);
    ASSERT_TRUE(log.Thread().WaitForCycles(1, kWaitLimit));
    log.Stop();
    // The log thread read the database too (there were new alerts).
    EXPECT_EQ(Dump(threaded.CopyNodes()->m_map), Dump(loaded.CopyNodes()->m_map));
    EXPECT_EQ(Dump(threaded.CopyPorts()->m_map), Dump(loaded.CopyPorts()->m_map));
    EXPECT_EQ(nLogDatabase, 1); // later cycles find no new alerts
    EXPECT_GE(nLogAlerts, 1);
    db.Start(100ms);
    ASSERT_TRUE(db.Thread().WaitForCycles(1, kWaitLimit));
    db.Stop();
    // A stop does not wait out the period: ten minutes here.
    db.Start(std::chrono::minutes(10));
    const auto tStop = std::chrono::steady_clock::now();
    db.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - tStop, std::chrono::minutes(5));

    EXPECT_EQ(Dump(threaded.CopyDevices()->m_map), Dump(loaded.CopyDevices()->m_map));
    EXPECT_EQ(Dump(threaded.CopyPorts()->m_map), Dump(loaded.CopyPorts()->m_map));
    EXPECT_EQ(Dump(threaded.CopyNodes()->m_map), Dump(loaded.CopyNodes()->m_map));
    EXPECT_EQ(Dump(threaded.CopyAlerts()->m_map), Dump(loaded.CopyAlerts()->m_map));
    const HubCounters threadCounters = threaded.Counters();
    EXPECT_EQ(std::memcmp(&threadCounters, &counters, sizeof counters), 0);
    ASSERT_EQ(arrPosted.size(), 1u);
    ASSERT_TRUE(arrPosted[0].pFind && arrPosted[0].pDevices && load.findLists.pFind && load.findLists.pDevices);
    EXPECT_EQ(*arrPosted[0].pFind, *load.findLists.pFind);
    EXPECT_EQ(*arrPosted[0].pDevices, *load.findLists.pDevices);
    EXPECT_EQ(arrUnignored, std::vector<std::vector<std::string>> {{kActive}});
    EXPECT_EQ(nTaken, 1); // the hub took what the cycle read
    EXPECT_EQ(threaded.IgnoredDevices(), loaded.IgnoredDevices());
}

TEST_F(HubLoad, APageTakesTheNextLoadAndItsLastHoldOnTheOldDataIsLetGoOffTheGuiThread)
{
    CDataHub hub;
    ASSERT_NO_FATAL_FAILURE(ConnectAndLoad(hub));
    // What a page shows, held on the GUI thread (the test's).
    auto pShownDevices = hub.CopyDevices();
    auto pShownPorts = hub.CopyPorts();
    auto pShownNodes = hub.CopyNodes();
    const std::weak_ptr<const HubDevices> pOldDevices = pShownDevices;
    const std::weak_ptr<const HubPorts> pOldPorts = pShownPorts;
    const std::weak_ptr<const HubNodes> pOldNodes = pShownNodes;

    // The service lost a node; the load thread lets go of what it replaced.
    ASSERT_TRUE(m_server.m_database.m_mapNodes.RemoveKey("N-DIRECT"));
    m_server.WriteTo(m_strState);
    DatabaseLoad load = hub.LoadDatabase({1, 1ms});
    ASSERT_TRUE(load.bLoaded);
    EXPECT_EQ(load.arrReplaced.size(), 3u);
    std::thread([arrReplaced = std::exchange(load.arrReplaced, {})]() mutable { arrReplaced.clear(); }).join();
    EXPECT_FALSE(pOldNodes.expired()); // the page still shows it

    pShownDevices = hub.CopyDevices();
    pShownPorts = hub.CopyPorts();
    pShownNodes = hub.CopyNodes();
    EXPECT_TRUE(pOldDevices.expired());
    EXPECT_TRUE(pOldPorts.expired());
    EXPECT_TRUE(pOldNodes.expired());
    EXPECT_EQ(Keys(pShownNodes->m_map), (std::vector<std::string> {"N-INDIRECT", "N-UNLOCATED"}));
    EXPECT_EQ(hub.Counters().nDirectNodes, 0u);
    EXPECT_EQ(pShownDevices->Total(), 3u);
    EXPECT_EQ(pShownPorts->Total(), 5u);

    // Whatever a load or a reload thread hands over is freed that way: a
    // page's last hold never frees a network on the GUI thread.
    const auto fnFreedOffGuiThread = [](const auto& pSnapshot) {
        return std::get_deleter<SnapshotRelease>(pSnapshot) != nullptr;
    };
    EXPECT_TRUE(fnFreedOffGuiThread(pShownDevices));
    EXPECT_TRUE(fnFreedOffGuiThread(pShownPorts));
    EXPECT_TRUE(fnFreedOffGuiThread(pShownNodes));
    EXPECT_TRUE(fnFreedOffGuiThread(hub.CopyAlerts()));
    ASSERT_TRUE(hub.LoadPortsHistory());
    EXPECT_TRUE(fnFreedOffGuiThread(hub.CopyPortsHistory()));
    CZandrelDb db(hub, {});
    ASSERT_TRUE(db.RunCycle());
    EXPECT_NE(hub.CopyNodes(), pShownNodes);
    EXPECT_TRUE(fnFreedOffGuiThread(hub.CopyDevices()));
    EXPECT_TRUE(fnFreedOffGuiThread(hub.CopyPorts()));
    EXPECT_TRUE(fnFreedOffGuiThread(hub.CopyNodes()));
    CZandrelLog log(hub);
    ASSERT_TRUE(log.RunCycle());
    EXPECT_TRUE(fnFreedOffGuiThread(hub.CopyAlerts()));
    pShownDevices.reset();
    pShownPorts.reset();
    pShownNodes.reset();
    QThreadPool::globalInstance()->waitForDone();
}

TEST_F(HubLoad, FindListsHoldTheUsableTextsOfTheData)
{
    CDataHub hub;
    Connect(hub);
    const DatabaseLoad load = hub.LoadDatabase({1, 1ms});
    ASSERT_TRUE(load.findLists.pFind && load.findLists.pDevices);
    const std::vector<std::string> arrFind = load.findLists.pFind->Strings();
    // Every address of a list ending in ";", the name, the MAC; aliases;
    // node MACs, addresses and names.
    for (const char* psz :
         {"10.0.0.2", "10.0.0.22", "edge", "00:00:00:00:00:02", "uplink 1", "N-DIRECT", "10.0.1.1", "host-N-DIRECT"}) {
        EXPECT_TRUE(std::binary_search(arrFind.begin(), arrFind.end(), psz)) << psz;
    }
    EXPECT_FALSE(std::binary_search(arrFind.begin(), arrFind.end(), "N-REMOVED"));
    EXPECT_EQ(load.findLists.pDevices->Strings(),
              (std::vector<std::string> {"00:00:00:00:00:01", "00:00:00:00:00:02", "00:00:00:00:00:03", "10.0.0.1",
                                         "10.0.0.2", "10.0.0.22", "10.0.0.3", "core", "edge", "lab"}));

    CObMap<CDbItem> map;
    auto pDevice = std::make_unique<CDbItem>();
    pDevice->m_strMac = " leading blank";
    pDevice->m_strSysName = "sysname";
    pDevice->m_strIpList = "192.0.2.1";
    map.SetAt("x", std::move(pDevice));
    const auto pDevices = MakeHubDevices(std::move(map), CZandrelDoc());
    EXPECT_EQ(FindTexts(pDevices.get(), nullptr, nullptr).Strings(),
              (std::vector<std::string> {"192.0.2.1", "sysname"}));

    // The list is in byte order, once each: texts alike in their first 16
    // bytes, one the start of another, bytes past 0x7F, texts twice (one of
    // 16 bytes), a zero byte inside a text.
    CObMap<CDbItem> nodes;
    int nNode = 0;
    for (const std::string& str : std::initializer_list<std::string> {
             "zeta", "host-1234567890ab-2", "Z\xc3\xbcrich-ap", "host-1234567890ab", "a\xc3\xa9", "10.0.0.9",
             "host-1234567890a", "Zeta", "host-1234567890ab-10",
             "a\x7f"
             "b",
             "10.0.0.10", "zeta", "host-1234567890a", std::string("10.0.0.9\0", 9)}) {
        auto pNode = std::make_unique<CDbItem>();
        pNode->m_strNodeName = str;
        nodes.SetAt(std::to_string(++nNode), std::move(pNode));
    }
    const auto pNodes = MakeHubNodes(std::move(nodes));
    EXPECT_EQ(
        FindTexts(nullptr, nullptr, pNodes.get()).Strings(),
        (std::vector<std::string> {"10.0.0.10", "10.0.0.9", std::string("10.0.0.9\0", 9), "Zeta", "Z\xc3\xbcrich-ap",
                                   "a\x7f"
                                   "b",
                                   "a\xc3\xa9", "host-1234567890a", "host-1234567890ab", "host-1234567890ab-10",
                                   "host-1234567890ab-2", "zeta"}));
}

// A find list keeps its texts in one block: each text is found in its place,
// a text not in the list (one that is part of another, one between two) is
// not, and two lists are equal only with the same texts, not the same bytes
// cut apart elsewhere.
TEST(FindTextList, FindsItsTextsAndComparesTextByText)
{
    const std::string strZero("b\0", 2);
    const FindTextList list(std::vector<std::string> {"", "a", "ab", "b", strZero, "host-1234567890abcdef"});
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[4], strZero);
    EXPECT_EQ(list.Strings(), (std::vector<std::string> {"", "a", "ab", "b", strZero, "host-1234567890abcdef"}));
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.Find(list[i]), i) << i;
    for (const char* psz : {"aa", "abc", "c", "host-1234567890abcde", "0"})
        EXPECT_EQ(list.Find(psz), FindTextList::npos) << psz;
    EXPECT_EQ(FindTextList().Find(""), FindTextList::npos);

    EXPECT_EQ(list, FindTextList(list.Strings()));
    EXPECT_NE(FindTextList(std::vector<std::string> {"ab", "c"}), FindTextList(std::vector<std::string> {"a", "bc"}));
    EXPECT_NE(FindTextList(std::vector<std::string> {"a"}), FindTextList(std::vector<std::string> {"a", ""}));
}

TEST_F(HubLoad, ADamagedDatabaseKeepsTheDataAMissingOneEmptiesIt)
{
    CDataHub hub;
    ASSERT_NO_FATAL_FAILURE(ConnectAndLoad(hub));
    const auto pDevices = hub.CopyDevices();
    const auto pAlerts = hub.CopyAlerts();

    for (const char* pszName : {"Zandrel.db", "Zandrel.log"}) {
        const std::string strPath = m_strState + "/" + pszName;
        ASSERT_EQ(truncate(strPath.c_str(), 40), 0);
    }
    EXPECT_FALSE(hub.LoadDatabase({2, 1ms}).bLoaded);
    EXPECT_FALSE(hub.LoadAlertsLog({2, 1ms}));
    CZandrelDb db(hub, {});
    EXPECT_FALSE(db.RunCycle());
    CZandrelLog log(hub);
    EXPECT_FALSE(log.RunCycle());
    EXPECT_EQ(hub.CopyDevices(), pDevices);
    EXPECT_EQ(hub.CopyAlerts(), pAlerts);
    EXPECT_EQ(hub.Counters().nTotalNodes, 3u);

    for (const char* pszName : {"Zandrel.db", "Zandrel.log"})
        std::filesystem::remove(m_strState + "/" + pszName);
    const DatabaseLoad load = hub.LoadDatabase({2, 1ms});
    EXPECT_TRUE(load.bLoaded);
    ASSERT_TRUE(load.findLists.pFind);
    EXPECT_TRUE(load.findLists.pFind->empty());
    EXPECT_TRUE(hub.LoadAlertsLog({2, 1ms}));
    const HubCounters counters = hub.Counters();
    EXPECT_EQ(counters.nTotalDevices + counters.nTotalPorts + counters.nTotalNodes, 0u);
    EXPECT_EQ(counters.nAlerts, 0);
}

// What a read of the database finds, with and without the digest the
// service writes beside it, and what the hub then tells of the file: a
// byte changed inside a text reads as well as the one saved, and only the
// digest shows it.
TEST_F(HubLoad, AFileIsDamagedWhenItCannotBeReadWholeOrDiffersFromItsDigest)
{
    const std::string strPath = m_strState + "/Zandrel.db";
    std::string strWhole;
    ASSERT_EQ(zfile::ReadWhole(strPath, strWhole), 0);
    const DataFileContent whole = ContentOf(strWhole, HashChunks(strWhole));
    std::string strChanged = strWhole;
    const size_t nAt = strChanged.find("N-DIRECT");
    ASSERT_NE(nAt, std::string::npos);
    strChanged[nAt + 2] = 'd';
    const DataFileContent other = ContentOf("other", HashChunks("other"));
    const auto WithDigest = [&](const std::string& strBytes, std::vector<DataFileContent> arrContents) {
        ASSERT_EQ(zfile::WriteAtomic(strPath, strBytes), 0);
        ASSERT_EQ(WriteDigest(strPath, {std::move(arrContents)}), 0);
    };
    const struct {
        const char* pszName;
        std::function<void()> fnMake;
        FileRead read;
    } kCases[] = {
        {"whole, no digest", [&] { std::filesystem::remove(strPath + ".sum"); }, FileRead::Read},
        {"whole, as its digest says", [&] { WithDigest(strWhole, {whole}); }, FileRead::Read},
        {"whole, as saved before the digest's newest",
         [&] {
             WithDigest(strWhole, {other, whole});
         },
         FileRead::Read},
        {"cut at half, no digest",
         [&] {
             std::filesystem::remove(strPath + ".sum");
             ASSERT_EQ(zfile::WriteAtomic(strPath, strWhole.substr(0, strWhole.size() / 2)), 0);
         },
         FileRead::Damaged},
        {"cut at half, with its digest", [&] { WithDigest(strWhole.substr(0, strWhole.size() / 2), {whole}); },
         FileRead::Damaged},
        {"a letter changed, no digest",
         [&] {
             std::filesystem::remove(strPath + ".sum");
             ASSERT_EQ(zfile::WriteAtomic(strPath, strChanged), 0);
         },
         FileRead::Read},
        {"a letter changed, with its digest", [&] { WithDigest(strChanged, {whole}); }, FileRead::Damaged},
        // The digest never outranks a file that reads whole.
        {"whole, beside a digest with a digit of a hash changed",
         [&] {
             WithDigest(strWhole, {whole});
             std::string strSum;
             ASSERT_EQ(zfile::ReadWhole(strPath + ".sum", strSum), 0);
             const size_t nDigit = strSum.find(' ', strSum.find('\n') + 1) + 3;
             strSum[nDigit] = strSum[nDigit] == '7' ? '8' : '7';
             ASSERT_EQ(zfile::WriteAtomic(strPath + ".sum", strSum), 0);
         },
         FileRead::Read},
        {"whole, of a size its digest never named (put back)", [&] { WithDigest(strWhole, {other}); }, FileRead::Read},
        {"not a file",
         [&] {
             std::filesystem::remove(strPath);
             std::filesystem::remove(strPath + ".sum");
             std::filesystem::create_directory(strPath);
         },
         FileRead::Failed},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_NO_FATAL_FAILURE(c.fnMake());
        CDatabaseFile database;
        EXPECT_EQ(ReadDatabaseFile(m_strState, database), c.read);
        CDataHub hub;
        ASSERT_NO_FATAL_FAILURE(Connect(hub));
        EXPECT_EQ(hub.LoadDatabase({1, 1ms}).bLoaded, c.read == FileRead::Read);
        const auto arrTroubles = hub.FileTroubles();
        if (c.read == FileRead::Read)
            EXPECT_TRUE(arrTroubles.empty());
        else
            EXPECT_EQ(arrTroubles, (std::vector<std::pair<std::string, FileRead>> {{"Zandrel.db", c.read}}));
    }
    std::filesystem::remove(strPath);
}

TEST(FileTroubleText, SaysInPlainWordsWhatIsShown)
{
    EXPECT_EQ(FileTroubleText("Zandrel.db", FileRead::Damaged),
              "The data file Zandrel.db is damaged: the devices, ports and nodes shown may be incomplete or out of "
              "date.");
    EXPECT_EQ(FileTroubleText("Zandrel.log", FileRead::Failed),
              "The data file Zandrel.log cannot be read: the alerts shown may be incomplete or out of date.");
}

TEST_F(HubLoad, RemovalsChangeTheHubOnlyWhenTheServiceTookTheSettings)
{
    CDataHub hub;
    ASSERT_NO_FATAL_FAILURE(ConnectAndLoad(hub));
    const auto pDevices = hub.CopyDevices();
    const auto pNodes = hub.CopyNodes();
    const auto pAlerts = hub.CopyAlerts();

    // No service listens: nothing changes.
    EXPECT_EQ(hub.RemoveDevices({kActive}), std::nullopt);
    EXPECT_EQ(hub.RemoveNodes({"N-DIRECT"}), std::nullopt);
    EXPECT_EQ(hub.RemoveAlerts({"1700000100.0"}), std::nullopt);
    EXPECT_FALSE(hub.ClearThresholdAlerts());
    EXPECT_EQ(hub.CopyDevices(), pDevices);
    EXPECT_EQ(hub.CopyNodes(), pNodes);
    EXPECT_EQ(hub.CopyAlerts(), pAlerts);
    // A change reported as failed leaves no hand-off for a later read or
    // the service's next start.
    EXPECT_FALSE(std::filesystem::exists(HandOff()));
    // Absent keys ask nothing.
    EXPECT_EQ(hub.RemoveDevices({"nobody"}), std::vector<std::string> {});

    std::atomic<int> nSaves {0};
    zctl::CControlServer service;
    ASSERT_EQ(service.Start(m_target.strControlSocket,
                            [&](uint32_t) {
                                ++nSaves;
                                return uint32_t(zctl::kAccepted);
                            }),
              0);
    ASSERT_EQ(hub.RemoveDevices({kUnmanaged}), std::vector<std::string> {kUnmanaged});
    EXPECT_EQ(nSaves, 1);
    CZandrelDoc handed;
    handed.Load(Read(HandOff()));
    EXPECT_EQ(handed.m_arrRemovedDevices, std::vector<std::string> {kUnmanaged});
    EXPECT_TRUE(handed.m_arrUnmanagedDevices.empty());
    EXPECT_EQ(hub.CopySettings()->m_arrRemovedDevices, handed.m_arrRemovedDevices);
    // An unmanaged device leaves the active and inactive counts as they were.
    HubCounters counters = hub.Counters();
    EXPECT_EQ(counters.nTotalDevices, 2u);
    EXPECT_EQ(counters.nActiveDevices, 1u);
    EXPECT_EQ(counters.nInactiveDevices, 1u);
    EXPECT_EQ(pDevices->Total(), 3u);

    ASSERT_EQ(hub.RemoveDevices({kActive}), std::vector<std::string> {kActive});
    EXPECT_EQ(Keys(hub.CopyPorts()->m_map), std::vector<std::string> {kDown + "/1"});
    for (const auto& [strKey, pNode] : hub.CopyNodes()->m_map) {
        EXPECT_TRUE(pNode->m_strNodeDevice.empty()) << strKey;
        EXPECT_TRUE(pNode->m_strNodeConnection.empty()) << strKey;
    }
    counters = hub.Counters();
    EXPECT_EQ(counters.nActiveDevices, 0u);
    EXPECT_EQ(counters.nTotalNodes, 3u);
    EXPECT_EQ(counters.nUnlocatedNodes, 3u);

    ASSERT_EQ(hub.RemoveNodes({"N-DIRECT"}), std::vector<std::string> {"N-DIRECT"});
    EXPECT_EQ(hub.Counters().nTotalNodes, 2u);
    // The test alert is neither state nor threshold.
    ASSERT_TRUE(hub.ClearStateAlerts());
    counters = hub.Counters();
    EXPECT_EQ(counters.nAlerts, 2);
    EXPECT_EQ(counters.nStateAlerts, 0);
    EXPECT_EQ(counters.nThresholdAlerts, 1);
    ASSERT_EQ(hub.RemoveAlerts({"1700000100.1"}), std::vector<std::string> {"1700000100.1"});
    EXPECT_EQ(hub.Counters().nThresholdAlerts, 0);
    EXPECT_EQ(nSaves, 5);
    handed.Load(Read(HandOff()));
    EXPECT_EQ(handed.m_arrRemovedAlerts, (std::vector<std::string> {"1700000100.0", "1700000100.1"}));
    EXPECT_EQ(handed.m_arrRemovedNodes, std::vector<std::string> {"N-DIRECT"});
    service.Stop();

    // The alerts hand-over after the removals is refused and told to no
    // page; the next one is taken and told.
    int nAlertsTaken = 0;
    ReloadCallbacks callbacks;
    callbacks.fnAlertsTaken = [&] { ++nAlertsTaken; };
    CZandrelLog log(hub, std::move(callbacks));
    ASSERT_TRUE(log.RunCycle());
    EXPECT_EQ(nAlertsTaken, 0);
    ASSERT_TRUE(log.RunCycle());
    EXPECT_EQ(nAlertsTaken, 1);
}

} // namespace
