// Scan-now of one switch and the checks of one address, against lab agents:
// the progress each reports in its scans file, a silent device and address,
// a switch listed first at an address of its own table that is not reached,
// and the MAC an address scan finds for monitored agents keyed in different
// ways (bridge address, interface of the address table, router interfaces).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/records/AlertItem.h"
#include "common/records/DbItem.h"
#include "common/records/ScanDeviceItem.h"
#include "common/records/ScanSwitchItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/discovery/ScanDeviceThread.h"
#include "service/scan/discovery/ScanNowThread.h"
#include "service/scan/discovery/ScanSwitchesActivity.h"
#include "tests/support/LabSession.h"

namespace {

using namespace std::chrono_literals;

const std::string kSwitch = "0016E3000100"; // lab-switch
const std::string kSwitchIp = "10.77.2.1";
const std::string kDeadIp = "10.77.9.9";

std::unique_ptr<CLabSession> g_pLab;
std::string g_strWhyNot;

class ScanRequestsLab : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_pLab = CLabSession::Start("lab-switch,disc-router,disc-zero,dlink-dgs3100", g_strWhyNot);
    }
    static void TearDownTestSuite() { g_pLab.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pLab, g_strWhyNot);
        m_strDir = std::filesystem::temp_directory_path() / ("zandrel-scanreq-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_strDir);
        m_frm.m_strProgramFolder = m_strDir;
        m_doc.SetFirstRunValues();
        m_doc.m_nSnmpTimeout = 300;
        m_doc.m_nSnmpRetries = 0;
        m_doc.m_bSnmpPublic = 1;
        m_doc.m_bSnmpCommunities = 0;
        m_doc.m_bSnmpV3 = 0;
        m_doc.m_bDevicesExcludeList = 0;
        m_doc.m_bDevicesFromGateway = m_doc.m_bDevicesFromLocalNetworks = m_doc.m_bDevicesFromRouters = 0;
        m_doc.m_bDevicesFromNetworks = 1;
        m_doc.m_arrDiscoveryNetworks = {"10.77.0.0/255.255.0.0"};
        m_pSnmp = std::make_unique<CSnmpRequester>([this] { return m_frm.GetDoc(); }, m_strDir);
    }

    void TearDown() override
    {
        if (!m_strDir.empty())
            std::filesystem::remove_all(m_strDir);
    }

    void AddDevice(const std::string& strMac, const std::string& strIpList)
    {
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = strMac;
        p->m_strIpList = strIpList;
        p->m_strCommunity = "public";
        p->m_strSysObjectId = "1.3.6.1.4.1.8072.3.2.10";
        p->m_bActive = 1;
        m_frm.AddDevice(strMac, std::move(p));
    }

    // Runs a scan-now of the device as the hand-off starts it and returns
    // the distinct progress states seen while it ran, the last one after it
    // ended.
    std::vector<std::pair<int, int>> ScanNow(const std::string& strMac)
    {
        m_doc.m_arrScanNowRequests = {strMac};
        m_frm.SetDoc(std::make_shared<const CZandrelDoc>(m_doc));
        m_frm.m_pmapSwitchScans->SetAt(strMac, std::make_unique<CScanSwitchItem>());
        CScanNowThread thread;
        thread.m_strDevice = strMac;
        thread.m_ctx.m_pHost = &m_frm;
        thread.m_ctx.m_pSnmp = m_pSnmp.get();
        std::vector<std::pair<int, int>> arrSeen;
        auto sample = [&] {
            std::lock_guard lock(m_frm.m_csSwitchScans);
            const CScanSwitchItem* p = m_frm.m_pmapSwitchScans->Lookup(strMac);
            std::pair<int, int> state {p->m_bDone, p->m_nStep};
            if (arrSeen.empty() || arrSeen.back() != state)
                arrSeen.push_back(state);
        };
        thread.Start();
        while (!thread.HasEnded()) {
            sample();
            std::this_thread::sleep_for(1ms);
        }
        thread.Join();
        sample();
        return arrSeen;
    }

    struct DeviceScan {
        int bDone = -1;
        int nStep = -1;
        std::string strMac;
    };

    DeviceScan ScanAddress(const std::string& strAddress)
    {
        m_doc.m_arrScanDeviceRequests = {strAddress};
        m_frm.SetDoc(std::make_shared<const CZandrelDoc>(m_doc));
        m_frm.m_pmapDeviceScans->SetAt(strAddress, std::make_unique<CScanDeviceItem>());
        CScanDeviceThread thread;
        thread.m_strAddress = strAddress;
        thread.m_ctx.m_pHost = &m_frm;
        thread.m_ctx.m_pSnmp = m_pSnmp.get();
        thread.m_pause = 0ms;
        thread.Start();
        thread.Join();
        // What the viewer reads: the device scans file.
        CZandrelFrm reader;
        reader.m_strProgramFolder = m_strDir;
        reader.LoadDeviceScans();
        const CScanDeviceItem* p = reader.m_pmapDeviceScans->Lookup(strAddress);
        return p ? DeviceScan {p->m_bDone, p->m_nStep, p->m_strMac} : DeviceScan();
    }

    std::string m_strDir;
    CZandrelDoc m_doc;
    CZandrelFrm m_frm;
    std::unique_ptr<CSnmpRequester> m_pSnmp;
};

// Each state seen is one of the expected ones, in their order.
void ExpectInOrder(const std::vector<std::pair<int, int>>& arrSeen, const std::vector<std::pair<int, int>>& arrWant)
{
    size_t i = 0;
    for (const auto& state : arrSeen) {
        while (i < arrWant.size() && arrWant[i] != state)
            ++i;
        EXPECT_LT(i, arrWant.size()) << "unexpected or out-of-order state " << state.first << "," << state.second;
    }
}

TEST_F(ScanRequestsLab, ScanNowPollsTheSwitchAndEndsDone)
{
    AddDevice(kSwitch, kSwitchIp);
    auto arrSeen = ScanNow(kSwitch);
    ASSERT_FALSE(arrSeen.empty());
    ExpectInOrder(arrSeen, {{0, 0}, {0, 1}, {0, 2}, {1, 0}});
    EXPECT_EQ(arrSeen.back(), std::make_pair(1, 0));

    const CDbItem* pDevice = m_frm.m_pmapDevices->Lookup(kSwitch);
    EXPECT_EQ(pDevice->m_bActive, 1);
    EXPECT_FALSE(pDevice->m_strLastSeen.empty());
    size_t nPorts = 0;
    for (const auto& [strKey, pPort] : *m_frm.m_pmapPorts)
        nPorts += pPort->m_strPortDevice == kSwitch ? 1 : 0;
    EXPECT_GT(nPorts, 0u);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(m_strDir) / "Zandrel.db"));

    // The viewer sees the end in the switch scans file.
    CZandrelFrm reader;
    reader.m_strProgramFolder = m_strDir;
    reader.LoadSwitchScans();
    const CScanSwitchItem* pItem = reader.m_pmapSwitchScans->Lookup(kSwitch);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->m_bDone, 1);
    EXPECT_EQ(pItem->m_nStep, 0);
}

TEST_F(ScanRequestsLab, ScanNowOfASilentDeviceEndsWithoutAnswer)
{
    AddDevice(kSwitch, kDeadIp);
    auto arrSeen = ScanNow(kSwitch);
    ASSERT_FALSE(arrSeen.empty());
    EXPECT_EQ(arrSeen.back(), std::make_pair(1, -1));
    for (const auto& state : arrSeen)
        EXPECT_TRUE(state == std::make_pair(0, 0) || state == std::make_pair(1, -1)) << state.second;
    EXPECT_EQ(m_frm.m_pmapDevices->Lookup(kSwitch)->m_bActive, 0);
    EXPECT_EQ(m_frm.m_pmapPorts->GetCount(), 0u);
}

// The recorded DGS-3100 answers at 10.77.1.5 only; its own address table
// lists 10.50.20.200, which no agent of the lab answers, and a discovery of
// an older version put that address first.
TEST_F(ScanRequestsLab, ScanNowReachesASwitchOnAnotherOfItsAddresses)
{
    const std::string kDgs = "1CAFF7E4BC78";
    m_doc.m_nSnmpTimeout = 100;
    m_doc.m_bAlertsScan = m_doc.m_bAlertDeviceUp = m_doc.m_bAlertDeviceDown = 1;
    AddDevice(kDgs, "10.50.20.200;10.77.1.5;");
    auto arrSeen = ScanNow(kDgs);
    ASSERT_FALSE(arrSeen.empty());
    ExpectInOrder(arrSeen, {{0, 0}, {0, 1}, {0, 2}, {1, 0}});
    EXPECT_EQ(arrSeen.back(), std::make_pair(1, 0));
    const CDbItem* pDevice = m_frm.m_pmapDevices->Lookup(kDgs);
    EXPECT_EQ(pDevice->m_bActive, 1);
    EXPECT_FALSE(pDevice->m_strLastSeen.empty());
    // The address it answered on leads its list, so the scanners use it and
    // an alert names it.
    EXPECT_EQ(pDevice->m_strIpList, "10.77.1.5;10.50.20.200;");
    m_frm.RaiseAlert(0, "State", "Device Discover", kDgs, "", "");
    ASSERT_EQ(m_frm.m_pmapAlerts->GetCount(), 1u);
    for (auto [strKey, pAlert] : *m_frm.m_pmapAlerts)
        EXPECT_EQ(pAlert->m_strIp, "10.77.1.5");

    // The availability pass that follows sees the switch up all along: no
    // "Device State" alert. The silent address stays: the switch lists it as
    // its own, and the list keeps steady over more scans and passes.
    CScanSwitchesActivity activity;
    activity.m_ctx.m_pHost = &m_frm;
    activity.RunPass();
    EXPECT_EQ(pDevice->m_bActive, 1);
    EXPECT_EQ(pDevice->m_strIpList, "10.77.1.5;10.50.20.200;");
    EXPECT_EQ(ScanNow(kDgs).back(), std::make_pair(1, 0));
    activity.RunPass();
    EXPECT_EQ(pDevice->m_strIpList, "10.77.1.5;10.50.20.200;");
    for (auto [strKey, pAlert] : *m_frm.m_pmapAlerts)
        EXPECT_NE(pAlert->m_strType, "Device State") << pAlert->m_strBefore << ">" << pAlert->m_strCurrent;
}

TEST_F(ScanRequestsLab, ScanNowWithoutTheDeviceEndsWithoutAnswer)
{
    EXPECT_EQ(ScanNow(kSwitch).back(), std::make_pair(1, -1));
}

TEST_F(ScanRequestsLab, AddressScans)
{
    struct Case {
        const char* pszAddress;
        bool bInScope;  // the discovery networks cover the lab
        bool bExcluded; // the address is in the excluded networks
        int nStep;
        const char* pszMac;
    };
    const Case cases[] = {
        {"10.77.2.1", true, false, 5, "0016E3000100"},  // bridge address
        {"10.77.5.15", true, false, 5, "0016E3050F02"}, // zero bridge address: the address table's interface
        {"10.77.5.1", true, false, 5, "0016E3050101"},  // a router without the bridge group
        {"10.77.2.1", false, false, 3, "0016E3000100"}, // outside every discovery option
        {"10.77.2.1", true, true, 2, "0016E3000100"},   // excluded
        {"10.77.9.9", true, false, 0, ""},              // silent
    };
    AddDevice("0016E3000100", "10.77.2.1");
    AddDevice("0016E3050F02", "10.77.5.15");
    AddDevice("0016E3050101", "10.77.5.1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszAddress + std::string(c.bInScope ? "" : " out of scope") + (c.bExcluded ? " excluded" : ""));
        m_doc.m_bDevicesFromNetworks = c.bInScope ? 1 : 0;
        m_doc.m_bDevicesExcludeList = c.bExcluded ? 1 : 0;
        m_doc.m_arrExcludedNetworks = {"10.77.2.0/255.255.255.0"};
        m_frm.m_pmapDeviceScans->RemoveAll();
        const DeviceScan scan = ScanAddress(c.pszAddress);
        EXPECT_EQ(scan.bDone, 1);
        EXPECT_EQ(scan.nStep, c.nStep);
        EXPECT_EQ(scan.strMac, c.pszMac);
    }
}

} // namespace
