// Uplinks and downlinks on the lab's tree: two routers linked by their
// routes (router 1 on its interface 1 to router 2's interface 1), switch 1
// on router 1's interface 2 and switch 2 below switch 1, switch 3 on router
// 2's interface 2 and switch 4 below switch 3, every switch on its port 1
// and its child on port 2. The ports, forwarding-table and IP scanners fill
// the database from the agents; one pass of the resolver must then give
// every device the links of the wiring.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/topology/ScanDownlinksThread.h"
#include "service/scan/forwarding/ScanIpThread.h"
#include "service/scan/forwarding/ScanMacThread.h"
#include "service/scan/interfaces/ScanPortsThread.h"
#include "tests/support/LabSession.h"
#include "tests/support/TestWorker.h"

namespace {

std::unique_ptr<CLabSession> g_pLab;
std::string g_strWhyNot;

const std::string kRouter1 = "0016E30E0101"; // keyed by its first interface
const std::string kRouter2 = "0016E30E0201";
const std::string kSwitch1 = "0016E30E1100"; // keyed by the bridge address
const std::string kSwitch2 = "0016E30E1200";
const std::string kSwitch3 = "0016E30E1300";
const std::string kSwitch4 = "0016E30E1400";

class DownlinksLab : public ::testing::Test, protected ztest::CTestWorker {
protected:
    DownlinksLab()
        : ztest::CTestWorker(1000, 1)
    {
    }

    static void SetUpTestSuite()
    {
        g_pLab = CLabSession::Start("tree-r1,tree-r2,tree-sw1,tree-sw2,tree-sw3,tree-sw4", g_strWhyNot);
    }
    static void TearDownTestSuite() { g_pLab.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pLab, g_strWhyNot);
        m_doc.m_bScanPorts = m_doc.m_bScanMac = m_doc.m_bScanIp = 1;
        m_doc.m_bNodesFromGateway = 0;
        m_doc.m_bNodesFromRouters = 0;
        ApplyDoc();
        for (const auto& [strMac, strIp] : {std::pair {kRouter1, "10.77.14.1"},
                                            {kRouter2, "10.77.14.2"},
                                            {kSwitch1, "10.77.14.11"},
                                            {kSwitch2, "10.77.14.12"},
                                            {kSwitch3, "10.77.14.13"},
                                            {kSwitch4, "10.77.14.14"}})
            AddDevice(strMac, strIp);
    }
};

TEST_F(DownlinksLab, EveryDeviceLinkedAsWiredAfterOnePass)
{
    CScanPortsThread ports;
    ports.m_ctx.m_pHost = &m_frm;
    ports.m_ctx.m_pSnmp = m_pSnmp.get();
    ports.RunPass();
    ASSERT_EQ(m_frm.m_pmapPorts->GetCount(), 4u * 4 + 2 * 2);

    CScanMacThread mac;
    mac.m_ctx.m_pHost = &m_frm;
    mac.m_ctx.m_pSnmp = m_pSnmp.get();
    mac.RunPass();
    // Switch 2 learnt switch 1's port and bridge addresses and router 1's
    // interface on its port 1.
    const CDbItem* pUp2 = m_frm.m_pmapPorts->Lookup(kSwitch2 + "/1");
    ASSERT_NE(pUp2, nullptr);
    EXPECT_EQ(pUp2->m_strPortMacCount, "3");

    CScanIpThread ip;
    ip.m_ctx.m_pHost = &m_frm;
    ip.m_ctx.m_pSnmp = m_pSnmp.get();
    ip.RunPass();
    EXPECT_NE(m_frm.m_pmapRoutes->Lookup("10.77.14.2/0.0.0.0"), nullptr);

    CScanDownlinksThread downlinks;
    downlinks.m_ctx.m_pHost = &m_frm;
    downlinks.RunPass();

    const struct {
        const std::string& strDevice;
        std::string strUplink;
        std::string strDownlink;
    } wiring[] = {
        {kRouter1, "", ""},
        {kRouter2, kRouter2 + "/1", kRouter1 + "/1"},
        {kSwitch1, kSwitch1 + "/1", kRouter1 + "/2"},
        {kSwitch2, kSwitch2 + "/1", kSwitch1 + "/2"},
        {kSwitch3, kSwitch3 + "/1", kRouter2 + "/2"},
        {kSwitch4, kSwitch4 + "/1", kSwitch3 + "/2"},
    };
    std::lock_guard lock(m_frm.m_csDatabase);
    for (const auto& w : wiring) {
        const CDbItem* p = m_frm.m_pmapDevices->Lookup(w.strDevice);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_strUplinkPort, w.strUplink) << w.strDevice;
        EXPECT_EQ(p->m_strDownlinkPort, w.strDownlink) << w.strDevice;
    }
}

} // namespace
