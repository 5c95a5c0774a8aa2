// The alias and VLAN scanners against the lab: three makes with their own
// alias and VLAN tables (a slot-and-port chassis, a chassis switch with
// per-VLAN bridge tables, a switch naming ports in ifDescr with VLAN id
// lists), and two real recordings (ifAlias, port VLAN ids).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/interfaces/ScanAliasThread.h"
#include "service/scan/interfaces/ScanVlansThread.h"
#include "tests/support/LabSession.h"
#include "tests/support/TestWorker.h"

namespace {

std::unique_ptr<CLabSession> g_pLab;
std::string g_strWhyNot;

const std::string kSlot = "0081000000A1";
const std::string kChassis = "0009000000A2";
const std::string kDescr = "2272000000A3";
const std::string kRecorded = "0011000000A4"; // the 2510G recording
const std::string kStack = "0043000000A5";    // the 4200 recording
const std::string kUnmanaged = "0011000000B1";
const std::string kDown = "0011000000B2";

class AliasVlansLab : public ::testing::Test, protected ztest::CTestWorker {
protected:
    AliasVlansLab()
        : ztest::CTestWorker(1000, 1)
    {
    }

    static void SetUpTestSuite()
    {
        g_pLab = CLabSession::Start("lab-alias-slot,lab-alias-chassis,lab-alias-descr,procurve-2510g,3com_4200",
                                    g_strWhyNot);
    }
    static void TearDownTestSuite() { g_pLab.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pLab, g_strWhyNot);
        m_doc.m_bScanPorts = 1;
        m_doc.m_bScanVlans = 1;
        m_doc.m_arrVlanNames = {"1;DEFAULT_VLAN", "10;Sales"};
        m_doc.m_arrUnmanagedDevices = {kUnmanaged};
        ApplyDoc();

        AddDevice(kSlot, "10.77.2.20", "1.3.6.1.4.1.81.17.1.1.5", {1025, 2051});
        AddDevice(kChassis, "10.77.2.21", "1.3.6.1.4.1.9.5.18", {3, 4, 5});
        AddDevice(kDescr, "10.77.2.22", "1.3.6.1.4.1.2272.30", {1, 2, 3, 4});
        AddDevice(kRecorded, "10.77.1.4", "1.3.6.1.4.1.11.2.3.7.11.88", {1, 2});
        AddDevice(kStack, "10.77.1.1", "1.3.6.1.4.1.43.10.27.4.1.2.11", {101});
        // The same agent as the recording, but unmanaged or down: never read.
        AddDevice(kUnmanaged, "10.77.1.4", "1.3.6.1.4.1.11.2.3.7.11.88", {1});
        AddDevice(kDown, "10.77.1.4", "1.3.6.1.4.1.11.2.3.7.11.88", {1})->m_bActive = 0;
    }

    // A device with its ports; every port starts with the texts "old".
    CDbItem* AddDevice(const std::string& strMac, const std::string& strAddress, const std::string& strSysObjectId,
                       std::initializer_list<int> arrIfIndexes)
    {
        for (int n : arrIfIndexes) {
            auto pPort = std::make_unique<CDbItem>();
            pPort->m_strPortDevice = strMac;
            pPort->m_strPortIfIndex = std::to_string(n);
            pPort->m_strPortAlias = pPort->m_strPortDescr = pPort->m_strPortVlans = "old";
            m_frm.AddPort(strMac + "/" + std::to_string(n), std::move(pPort));
        }
        return CTestWorker::AddDevice(strMac, strAddress, "public", strSysObjectId);
    }

    const CDbItem& Port(const std::string& strMac, int nIfIndex)
    {
        const CDbItem* p = m_frm.m_pmapPorts->Lookup(strMac + "/" + std::to_string(nIfIndex));
        EXPECT_NE(p, nullptr);
        static const CDbItem empty;
        return p ? *p : empty;
    }
};

TEST_F(AliasVlansLab, AliasesAndNamesByMake)
{
    CScanAliasThread thread;
    thread.m_ctx.m_pHost = &m_frm;
    thread.m_ctx.m_pSnmp = m_pSnmp.get();
    thread.RunPass();

    struct Expect {
        const std::string& strMac;
        int nIfIndex;
        const char* pszAlias;
        const char* pszDescr;
    } expects[] = {
        // The interface number packs slot and port; an empty ifName leaves ifDescr.
        {kSlot, 1025, "Slot: 1 Port: 1", "old"},
        {kSlot, 2051, "Slot: 2 Port: 3", "2/3"},
        // The chassis port table, not the port table its prefix also matches;
        // a port missing from the table keeps its alias.
        {kChassis, 3, "Gi1/3", "old"},
        {kChassis, 4, "Gi1/4", "old"},
        {kChassis, 5, "old", "old"},
        // The name after " Name " in ifDescr; none empties the alias.
        {kDescr, 1, "core uplink", "1/1"},
        {kDescr, 2, "", "1/2"},
        {kDescr, 3, "printers", "old"},
        // ifAlias and ifName of the recordings; the 4200 has empty ifNames.
        {kRecorded, 1, "Router", "1"},
        {kRecorded, 2, "Sonicwall", "2"},
        {kStack, 101, "RMON Port 01 on unit 1", "old"},
        // Unmanaged and down devices are not read.
        {kUnmanaged, 1, "old", "old"},
        {kDown, 1, "old", "old"},
    };
    for (const Expect& e : expects) {
        const CDbItem& port = Port(e.strMac, e.nIfIndex);
        EXPECT_EQ(port.m_strPortAlias, e.pszAlias) << e.strMac << "/" << e.nIfIndex;
        EXPECT_EQ(port.m_strPortDescr, e.pszDescr) << e.strMac << "/" << e.nIfIndex;
    }

    // The port scanner switched off: no pass.
    m_doc.m_bScanPorts = 0;
    m_frm.SetDoc(std::make_shared<const CZandrelDoc>(m_doc));
    m_frm.m_pmapPorts->Lookup(kSlot + "/2051")->m_strPortAlias = "set by hand";
    thread.RunPass();
    EXPECT_EQ(Port(kSlot, 2051).m_strPortAlias, "set by hand");
}

TEST_F(AliasVlansLab, VlansByMakeWithNames)
{
    CScanVlansThread thread;
    thread.m_ctx.m_pHost = &m_frm;
    thread.m_ctx.m_pSnmp = m_pSnmp.get();
    thread.RunPass();

    struct Expect {
        const std::string& strMac;
        int nIfIndex;
        const char* pszVlans;
    } expects[] = {
        // Slot and port: the VLAN of port 2/3 is 30; port 1/1's is 0 (none).
        {kSlot, 2051, "30"},
        {kSlot, 1025, "old"},
        // Port VLAN ids under the plain community, then the bridge tables
        // under public@30 and public@10 that the per-port VLAN column names.
        {kChassis, 3, "Sales"},
        {kChassis, 4, "Sales;30"},
        {kChassis, 5, "110;Sales"},
        // VLAN id lists: 000A0014, 0001, 0000 (none), 0A0D (read as digits).
        {kDescr, 1, "Sales;20"},
        {kDescr, 2, "DEFAULT_VLAN"},
        {kDescr, 3, "old"},
        {kDescr, 4, "2573"},
        // Recordings: port VLAN ids; the 4200 leaves out the bridge port
        // column and indexes its ifIndex column by bridge port.
        {kRecorded, 1, "DEFAULT_VLAN"},
        {kStack, 101, "223"},
        {kUnmanaged, 1, "old"},
        {kDown, 1, "old"},
    };
    for (const Expect& e : expects)
        EXPECT_EQ(Port(e.strMac, e.nIfIndex).m_strPortVlans, e.pszVlans) << e.strMac << "/" << e.nIfIndex;

    const ScannerStatus status = m_frm.m_scanStatus.Get(ScanGroup::Vlans);
    EXPECT_EQ(status[0], "Waiting");
    EXPECT_FALSE(status[2].empty());
    EXPECT_FALSE(status[3].empty());
}

} // namespace
