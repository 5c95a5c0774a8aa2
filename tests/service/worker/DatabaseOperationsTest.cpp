// The database update operations, the ageing before a save (strictly past
// the keep days for devices and nodes, at or past for alerts) and the
// start-up purges (at or past for all).
#include "DataFilesFixture.h"

namespace {

constexpr int64_t kDay = 86400;

} // namespace

using DatabaseOperations = DataFilesFixture;

TEST_F(DatabaseOperations, InsertKeepsTheRecordThatIsThere)
{
    CDbItem* pFirst = m_pFrm->AddDevice("0000AA000001", Device("0000AA000001", 1));
    CDbItem* pAgain = m_pFrm->AddDevice("0000AA000001", Device("0000AA000001", 2));
    EXPECT_EQ(pAgain, pFirst);
    EXPECT_EQ(pFirst->m_strLastSeen, "1");
    EXPECT_EQ(m_pFrm->AddPort("P/1", Port("P", "1")), m_pFrm->AddPort("P/1", Port("P", "1")));
    EXPECT_EQ(m_pFrm->AddNode("N", Node("N", 1)), m_pFrm->AddNode("N", Node("N", 2)));
}

TEST_F(DatabaseOperations, AvailabilityCountsTheOutage)
{
    const int64_t T = 1765000000;
    struct Case {
        const char* pszName;
        bool bUp;
        int64_t nTime; // strTime, and the clock for a down update
        const char* pszAvailability;
        const char* pszDownTime;
    };
    const Case cases[] = {
        {"up again after 100 s silent", true, T + 200, "50.000", "100"},
        {"still down, running outage", false, T + 150, "66.667", "0"},
    };
    for (const Case& c : cases) {
        auto pDevice = Device("0000AA000001", T + 100);
        pDevice->m_strFirstSeen = std::to_string(T);
        pDevice->m_strDownTime = "0";
        pDevice->m_strAvailability = "keep";
        m_nNow = c.nTime;
        m_pFrm->UpdateDeviceAvailability(pDevice.get(), c.bUp, std::to_string(c.nTime), "10.0.0.1");
        EXPECT_EQ(pDevice->m_strAvailability, c.pszAvailability) << c.pszName;
        EXPECT_EQ(pDevice->m_strDownTime, c.pszDownTime) << c.pszName;
        EXPECT_EQ(pDevice->m_bActive, c.bUp ? 1 : 0) << c.pszName;
        EXPECT_EQ(pDevice->m_strLastSeen, std::to_string(c.bUp ? c.nTime : T + 150)) << c.pszName;
        EXPECT_EQ(pDevice->m_strIpList, "10.0.0.1") << c.pszName;
    }
    // Elapsed time 0 leaves the shown availability as it was.
    auto pDevice = Device("0000AA000001", T);
    pDevice->m_strFirstSeen = std::to_string(T);
    pDevice->m_strAvailability = "100";
    pDevice->m_bActive = 1;
    m_pFrm->UpdateDeviceAvailability(pDevice.get(), true, std::to_string(T), "");
    EXPECT_EQ(pDevice->m_strAvailability, "100");
}

TEST_F(DatabaseOperations, UpdateNodeMarksAndRestartsFirstSeen)
{
    CDbItem* pNode = m_pFrm->AddNode("N", Node("N", 100, "D", "3"));
    pNode->m_strNodeFirstSeen = "50";
    m_pFrm->UpdateNode(pNode, true, "", "", "", "", "");
    EXPECT_EQ(pNode->m_bNodeRemoved, 1);
    EXPECT_EQ(pNode->m_strNodeFirstSeen, "50");
    EXPECT_EQ(pNode->m_strNodeDevice, "D");
    m_pFrm->UpdateNode(pNode, false, "200", "10.0.0.5", "E", "", "");
    EXPECT_EQ(pNode->m_bNodeRemoved, 0);
    EXPECT_EQ(pNode->m_strNodeFirstSeen, "200");
    EXPECT_EQ(pNode->m_strNodeLastSeen, "200");
    EXPECT_EQ(pNode->m_strNodeIp, "10.0.0.5");
    EXPECT_EQ(pNode->m_strNodeDevice, "E");
    EXPECT_EQ(pNode->m_strNodeIfIndex, "3");
    m_pFrm->UpdateNode(pNode, false, "150", "", "", "", "");
    EXPECT_EQ(pNode->m_strNodeLastSeen, "200");
}

// Ageing at save time (marks) and the purge at start-up (drops), around the
// keep-days edge.
TEST_F(DatabaseOperations, AgeingAndPurgeEdges)
{
    struct Case {
        int nKeepDays;
        int64_t nAge;       // now minus last seen (or the alert's second)
        bool bMarkedDevice; // strictly past
        bool bMarkedAlert;  // at or past
        bool bPurged;       // at or past
    };
    const Case cases[] = {
        {1, kDay - 1, false, false, false},
        {1, kDay, false, true, true},
        {1, kDay + 1, true, true, true},
        {0, 100 * kDay, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string strCase = std::to_string(c.nKeepDays) + " days, age " + std::to_string(c.nAge);
        m_doc.m_nDevicesKeepDays = m_doc.m_nNodesKeepDays = m_doc.m_nAlertsKeepDays = c.nKeepDays;
        auto pFrm = NewWorker();
        const int64_t nSeen = m_nNow - c.nAge;
        pFrm->AddDevice("D", Device("D", nSeen));
        pFrm->AddNode("N", Node("N", nSeen));
        pFrm->m_pmapAlerts->SetAt(std::to_string(nSeen) + ".0", std::make_unique<CAlertItem>());
        pFrm->SaveDatabase();
        pFrm->SaveAlerts();
        EXPECT_EQ(pFrm->m_pmapDevices->Lookup("D")->m_bRemoved, c.bMarkedDevice ? 1 : 0) << strCase;
        EXPECT_EQ(pFrm->m_pmapNodes->Lookup("N")->m_bNodeRemoved, c.bMarkedDevice ? 1 : 0) << strCase;
        EXPECT_EQ(pFrm->m_pmapAlerts->begin().Value()->m_bRemoved, c.bMarkedAlert ? 1 : 0) << strCase;

        // A fresh start on the same records, before they were marked.
        auto pStart = NewWorker();
        pStart->AddDevice("D", Device("D", nSeen));
        pStart->AddNode("N", Node("N", nSeen));
        pStart->m_pmapAlerts->SetAt(std::to_string(nSeen) + ".0", std::make_unique<CAlertItem>());
        pStart->PurgeDevices();
        pStart->PurgeNodes();
        pStart->PurgeAlerts();
        EXPECT_EQ(pStart->m_pmapDevices->GetCount(), c.bPurged ? 0u : 1u) << strCase;
        EXPECT_EQ(pStart->m_pmapNodes->GetCount(), c.bPurged ? 0u : 1u) << strCase;
        EXPECT_EQ(pStart->m_pmapAlerts->GetCount(), c.bPurged ? 0u : 1u) << strCase;
    }
}

// With keep days 0 the save still marks the ports of removed devices and
// unlocates the nodes on removed ports, and the file it writes holds the
// marks.
TEST_F(DatabaseOperations, SaveMarksPortsOfRemovedDevicesAndUnlocatesTheirNodes)
{
    m_pFrm->AddDevice("D", Device("D", 1))->m_bRemoved = 1;
    m_pFrm->AddDevice("E", Device("E", 1));
    m_pFrm->AddPort("D/1", Port("D", "1"));
    m_pFrm->AddPort("E/1", Port("E", "1"));
    m_pFrm->AddNode("N1", Node("N1", 1, "D", "1"));
    m_pFrm->AddNode("N2", Node("N2", 1, "E", "1"));
    m_pFrm->SaveDatabase();
    EXPECT_EQ(m_pFrm->m_pmapPorts->Lookup("D/1")->m_bPortRemoved, 1);
    EXPECT_EQ(m_pFrm->m_pmapPorts->Lookup("E/1")->m_bPortRemoved, 0);
    EXPECT_EQ(m_pFrm->m_pmapNodes->Lookup("N1")->m_strNodeDevice, "");
    EXPECT_EQ(m_pFrm->m_pmapNodes->Lookup("N1")->m_strNodeConnection, "");
    EXPECT_EQ(m_pFrm->m_pmapNodes->Lookup("N2")->m_strNodeDevice, "E");
    EXPECT_EQ(m_pFrm->m_pmapNodes->Lookup("N1")->m_bNodeRemoved, 0);

    auto pLoaded = NewWorker();
    pLoaded->LoadDatabase();
    ASSERT_EQ(pLoaded->m_pmapNodes->GetCount(), 2u);
    EXPECT_EQ(pLoaded->m_pmapPorts->Lookup("D/1")->m_bPortRemoved, 1);
    EXPECT_EQ(pLoaded->m_pmapPorts->Lookup("E/1")->m_bPortRemoved, 0);
    EXPECT_EQ(pLoaded->m_pmapNodes->Lookup("N1")->m_strNodeDevice, "");
    EXPECT_EQ(pLoaded->m_pmapNodes->Lookup("N2")->m_strNodeDevice, "E");
}

// The start-up steps in their order: marked records go, stale routes go,
// ports of gone devices go and the rest are indexed by MAC, nodes on gone
// ports lose their location.
TEST_F(DatabaseOperations, StartUpHousekeeping)
{
    m_pFrm->AddDevice("D", Device("D", m_nNow))->m_bRemoved = 1;
    m_pFrm->AddDevice("E", Device("E", m_nNow));
    m_pFrm->AddPort("D/1", Port("D", "1", "MAC-D1"));
    m_pFrm->AddPort("E/1", Port("E", "1", "MAC-E1"));
    m_pFrm->AddPort("E/2", Port("E", "2", "MAC-E2"))->m_bPortRemoved = 1;
    m_pFrm->AddPort("E/3", Port("E", "3", ""));
    m_pFrm->AddPort("E/4", Port("E", "4", ""));
    m_pFrm->AddNode("N1", Node("N1", m_nNow, "D", "1"));
    m_pFrm->AddNode("N2", Node("N2", m_nNow, "E", "1"));
    m_pFrm->AddNode("N3", Node("N3", m_nNow))->m_bNodeRemoved = 1;
    m_pFrm->m_pmapRoutes->SetAt("R/1", std::make_unique<CRouteItem>())->m_bStale = 1;
    m_pFrm->m_pmapRoutes->SetAt("R/2", std::make_unique<CRouteItem>());
    m_pFrm->m_pmapAlerts->SetAt("1.0", std::make_unique<CAlertItem>())->m_bRemoved = 1;
    m_pFrm->m_pmapAlerts->SetAt("1.1", std::make_unique<CAlertItem>());

    m_pFrm->PurgeDevices();
    m_pFrm->PurgeRoutes();
    m_pFrm->IndexPorts();
    m_pFrm->PurgeNodes();
    m_pFrm->PurgeAlerts();

    EXPECT_EQ(m_pFrm->m_pmapDevices->GetCount(), 1u);
    EXPECT_NE(m_pFrm->m_pmapRoutes->Lookup("R/2"), nullptr);
    EXPECT_EQ(m_pFrm->m_pmapRoutes->GetCount(), 1u);
    EXPECT_EQ(m_pFrm->m_pmapPorts->GetCount(), 3u); // E/1, E/3, E/4
    // The two ports without an address share the empty key.
    const CPortMacSet& byMac = *m_pFrm->m_pmapPortsByMac;
    EXPECT_EQ(byMac.Size(), 2u);
    EXPECT_TRUE(byMac.Contains("MAC-E1"));
    EXPECT_TRUE(byMac.Contains(""));
    EXPECT_FALSE(byMac.Contains("MAC-D1")); // its device is gone
    EXPECT_FALSE(byMac.Contains("MAC-E2")); // removed
    EXPECT_EQ(m_pFrm->m_pmapNodes->GetCount(), 2u);
    EXPECT_EQ(m_pFrm->m_pmapNodes->Lookup("N1")->m_strNodeDevice, "");
    EXPECT_EQ(m_pFrm->m_pmapNodes->Lookup("N1")->m_strNodeIfIndex, "");
    EXPECT_EQ(m_pFrm->m_pmapNodes->Lookup("N2")->m_strNodeDevice, "E");
    EXPECT_EQ(m_pFrm->m_pmapAlerts->GetCount(), 1u);
}
