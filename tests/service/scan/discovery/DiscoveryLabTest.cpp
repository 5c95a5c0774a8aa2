// Switch discovery and availability against the disc-* agents of the lab:
// switches on one LAN, one answering from its second address, one with an
// all-zero bridge address, routers without the bridge MIB (one whose
// interfaces share a MAC, one whose interfaces differ), an SNMPv3-only switch
// and an SNMPv3-only host without the bridge MIB.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "common/records/AlertItem.h"
#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/discovery/ScanSwitchesActivity.h"
#include "service/scan/discovery/ScanSwitchesThread.h"
#include "tests/support/LabSession.h"

namespace {

const char* const kAgents = "disc-router,disc-router2,disc-sw1,disc-sw2,disc-twoaddr,disc-zero";

std::unique_ptr<CLabSession> g_pLab;
std::string g_strWhyNot;

int LabScript(const std::string& strArgs)
{
    int rc = std::system(("bash '" + CLabSession::SourceDir() + "/tests/service/scan/discovery/discovery_lab.sh' "
                          + strArgs + " >/dev/null 2>&1")
                             .c_str());
    return rc;
}

struct Expected {
    const char* pszMac;
    const char* pszIpList;
    const char* pszSysName;
    int bSwitch;
    const char* pszCommunity;
};

// What one pass finds: every switch keyed by its bridge address, the
// all-zero-bridge switch by its interface's MAC, the router through its
// interfaces. Neither the router whose interfaces differ nor the SNMPv3 host
// without the bridge MIB is a device.
const Expected kDevices[] = {
    {"0016E3050B00", "10.77.5.11", "disc-sw1", 1, "public"},
    {"0016E3050C00", "10.77.5.12", "disc-sw2", 1, "public"},
    {"0016E3050D00", "10.77.5.13;10.77.5.14;", "disc-twoaddr", 1, "public"},
    {"0016E3050F02", "10.77.5.15", "disc-zero", 1, "public"},
    {"0016E3050101", "10.77.5.1", "disc-router", 0, "public"},
    {"0016E3051400", "10.77.5.20", "disc-v3", 1, "SNMP/V3"},
};

class DiscoveryLab : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_pLab = CLabSession::Start(kAgents, g_strWhyNot);
        if (g_pLab && LabScript("extras " + g_pLab->Id()) != 0) {
            g_strWhyNot = "the discovery lab's extras did not start";
            g_pLab.reset();
        }
    }
    static void TearDownTestSuite() { g_pLab.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pLab, g_strWhyNot);
        m_strDir = std::filesystem::temp_directory_path() / ("zandrel-discovery-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_strDir);
        m_frm.m_strProgramFolder = m_strDir;
        m_doc.m_strVersion = kZandrelVersion;
        // Short waits, and a second try for agents slowed by a busy machine.
        m_doc.m_nSnmpTimeout = 300;
        m_doc.m_nSnmpRetries = 1;
        m_doc.m_bSnmpPublic = 1;
        m_doc.m_bSnmpV3 = 1;
        m_doc.m_nSnmpV3Model = 3;
        m_doc.m_nSnmpV3Level = 3;
        m_doc.m_nSnmpV3AuthProtocol = 3;
        m_doc.m_nSnmpV3PrivProtocol = 4;
        m_doc.m_strSnmpV3User = "zandrel";
        m_doc.m_strSnmpV3AuthPassword = "zandrel-auth";
        m_doc.m_strSnmpV3PrivPassword = "zandrel-priv";
        m_doc.m_bDevicesFromNetworks = 1;
        m_doc.m_arrDiscoveryNetworks = {"10.77.5.0/255.255.255.0"};
        m_doc.m_bDevicesFromRouters = 1;
        m_doc.m_arrRouters = {"10.77.5.1/STAND ALONE", "10.77.5.2/STAND ALONE"};
        m_doc.m_bAlertsScan = 1;
        m_doc.m_bAlertDeviceDiscover = 1;
        m_doc.m_bAlertDeviceUp = 1;
        m_doc.m_bAlertDeviceDown = 1;
        m_frm.SetDoc(std::make_shared<const CZandrelDoc>(m_doc));
        m_pSnmp = std::make_unique<CSnmpRequester>([this] { return m_frm.GetDoc(); }, m_strDir);
        m_discovery.m_ctx.m_pHost = &m_frm;
        m_discovery.m_ctx.m_pSnmp = m_pSnmp.get();
        m_activity.m_ctx.m_pHost = &m_frm;
    }

    void TearDown() override
    {
        if (!m_strDir.empty())
            std::filesystem::remove_all(m_strDir);
    }

    // Alert type and values by source, in the order they were raised.
    std::multimap<std::string, std::string> Alerts()
    {
        std::map<std::pair<int64_t, int64_t>, const CAlertItem*> mapByKey;
        for (auto [strKey, pAlert] : *m_frm.m_pmapAlerts) {
            size_t nDot = strKey.find('.');
            mapByKey[{std::stoll(std::string(strKey.substr(0, nDot))),
                      std::stoll(std::string(strKey.substr(nDot + 1)))}] = pAlert;
        }
        std::multimap<std::string, std::string> map;
        for (auto [key, pAlert] : mapByKey)
            map.emplace(pAlert->m_strSource,
                        pAlert->m_strType + " " + pAlert->m_strBefore + ">" + pAlert->m_strCurrent);
        return map;
    }

    std::string m_strDir;
    CZandrelDoc m_doc;
    CZandrelFrm m_frm;
    std::unique_ptr<CSnmpRequester> m_pSnmp;
    CScanSwitchesThread m_discovery;
    CScanSwitchesActivity m_activity;
};

TEST_F(DiscoveryLab, OnePassFindsEverySwitch)
{
    m_discovery.RunPass();
    EXPECT_EQ(m_frm.m_pmapDevices->GetCount(), std::size(kDevices));
    for (const auto& want : kDevices) {
        const CDbItem* pDevice = m_frm.m_pmapDevices->Lookup(want.pszMac);
        ASSERT_NE(pDevice, nullptr) << want.pszMac;
        EXPECT_EQ(pDevice->m_strMac, want.pszMac);
        EXPECT_EQ(pDevice->m_strIpList, want.pszIpList) << want.pszMac;
        EXPECT_EQ(pDevice->m_strSysName, want.pszSysName) << want.pszMac;
        EXPECT_EQ(pDevice->m_bSwitch, want.bSwitch) << want.pszMac;
        EXPECT_EQ(pDevice->m_strCommunity, want.pszCommunity) << want.pszMac;
        EXPECT_EQ(pDevice->m_bActive, 1) << want.pszMac;
        EXPECT_EQ(pDevice->m_strAvailability, "100") << want.pszMac;
        EXPECT_EQ(pDevice->m_strSysObjectId, "1.3.6.1.4.1.8072.3.2.10") << want.pszMac;
        EXPECT_EQ(Alerts().count(want.pszMac), 1u) << want.pszMac;
        EXPECT_EQ(Alerts().find(want.pszMac)->second, "Device Discover >") << want.pszMac;
    }
    EXPECT_EQ(m_frm.m_pmapAlerts->GetCount(), std::size(kDevices));

    // A second pass finds the same devices and raises nothing new.
    m_discovery.RunPass();
    EXPECT_EQ(m_frm.m_pmapDevices->GetCount(), std::size(kDevices));
    EXPECT_EQ(m_frm.m_pmapAlerts->GetCount(), std::size(kDevices));
}

TEST_F(DiscoveryLab, AvailabilityFollowsALossyLink)
{
    m_discovery.RunPass();
    ASSERT_EQ(m_frm.m_pmapDevices->GetCount(), std::size(kDevices));
    const CDbItem* pSw2 = m_frm.m_pmapDevices->Lookup("0016E3050C00");
    const CDbItem* pTwo = m_frm.m_pmapDevices->Lookup("0016E3050D00");

    m_activity.RunPass();
    for (auto [strKey, pDevice] : *m_frm.m_pmapDevices)
        EXPECT_EQ(pDevice->m_bActive, 1) << strKey;
    // The probe of 10.77.5.13 was answered from 10.77.5.14 and counted for
    // 10.77.5.13: the address stays.
    EXPECT_EQ(pTwo->m_strIpList, "10.77.5.13;10.77.5.14;");

    ASSERT_EQ(LabScript("loss " + g_pLab->Id() + " 10.77.5.12 on"), 0);
    m_activity.RunPass();
    EXPECT_EQ(pSw2->m_bActive, 0);
    m_activity.RunPass();
    EXPECT_EQ(pSw2->m_bActive, 0);
    ASSERT_EQ(LabScript("loss " + g_pLab->Id() + " 10.77.5.12 off"), 0);
    m_activity.RunPass();
    EXPECT_EQ(pSw2->m_bActive, 1);

    auto alerts = Alerts();
    auto [first, last] = alerts.equal_range("0016E3050C00");
    std::vector<std::string> arrSw2;
    for (auto it = first; it != last; ++it)
        arrSw2.push_back(it->second);
    EXPECT_EQ(arrSw2, (std::vector<std::string> {"Device Discover >", "Device State up>down", "Device State down>up"}));
    // No other device changed state.
    EXPECT_EQ(alerts.size(), std::size(kDevices) + 2);
}

} // namespace
