#include <gtest/gtest.h>

#include <memory>

#include "common/settings/ZandrelDoc.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/nodes/NodeReport.h"

namespace {

class NodeReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frm.m_fnNow = [this] { return m_nNow; };
    }

    CDbItem* Node(const char* pszMac) { return m_frm.m_pmapNodes->Lookup(pszMac); }

    CZandrelFrm m_frm;
    CZandrelDoc m_doc;
    int64_t m_nNow = 1000;
};

TEST_F(NodeReportTest, OnlyTwelveCharacterMacsAreKept)
{
    ReportNode(m_frm, m_doc, "0050c2aabbcc", "10.0.0.5");
    for (const char* psz :
         {"000000000000", "ffffffffffff", "00:50:c2:aa:bb:cd", "0050C2AABB", "", "0050c2aabbgz", "0050C2AABB\xC3\xA9"})
        ReportNode(m_frm, m_doc, psz, "10.0.0.6");
    ASSERT_EQ(m_frm.m_pmapNodes->GetCount(), 1u);
    const CDbItem* pNode = Node("0050C2AABBCC");
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(pNode->m_strNodeMac, "0050C2AABBCC");
    EXPECT_EQ(pNode->m_strNodeIp, "10.0.0.5");
    EXPECT_EQ(pNode->m_strNodeFirstSeen, "1000");
    EXPECT_EQ(pNode->m_strNodeLastSeen, "1000");

    m_nNow = 1060;
    ReportNode(m_frm, m_doc, "0050C2AABBCC", "10.0.0.7");
    EXPECT_EQ(pNode->m_strNodeIp, "10.0.0.7");
    EXPECT_EQ(pNode->m_strNodeFirstSeen, "1000");
    EXPECT_EQ(pNode->m_strNodeLastSeen, "1060");
}

TEST_F(NodeReportTest, ExcludedNodesAreMarkedOnceAndTakenBack)
{
    ReportNode(m_frm, m_doc, "0050C2123456", "10.0.0.5");
    m_doc.m_bNodesExcludeList = 1;
    m_doc.m_arrNodeExcludeMacs = {"0050C2******"};
    // A new excluded node is not added.
    ReportNode(m_frm, m_doc, "0050C2999999", "10.0.0.9");
    EXPECT_EQ(Node("0050C2999999"), nullptr);

    m_nNow = 1100;
    ReportNode(m_frm, m_doc, "0050C2123456", "10.0.0.6");
    CDbItem* pNode = Node("0050C2123456");
    EXPECT_EQ(pNode->m_bNodeRemoved, 1);
    EXPECT_EQ(pNode->m_strNodeIp, "10.0.0.5");
    EXPECT_EQ(pNode->m_strNodeLastSeen, "1000");
    m_nNow = 1200;
    ReportNode(m_frm, m_doc, "0050C2123456", "10.0.0.7");
    EXPECT_EQ(pNode->m_strNodeLastSeen, "1000");

    // No longer excluded: taken back with a new first-seen time.
    m_doc.m_bNodesExcludeList = 0;
    m_nNow = 1300;
    ReportNode(m_frm, m_doc, "0050C2123456", "10.0.0.8");
    EXPECT_EQ(pNode->m_bNodeRemoved, 0);
    EXPECT_EQ(pNode->m_strNodeFirstSeen, "1300");
    EXPECT_EQ(pNode->m_strNodeIp, "10.0.0.8");
}

// A node on device A's port 1 with one MAC there, reported again.
TEST_F(NodeReportTest, NodeSettlesOnThePortWithFewestMacs)
{
    struct {
        const char* pszName;
        const char* pszDevice;
        const char* pszPort;
        int64_t nCount;
        const char* pszWantDevice;
        const char* pszWantPort;
        const char* pszWantCount;
    } const cases[] = {
        {"more MACs on another device", "BBBBBBBBBBBB", "9", 5, "AAAAAAAAAAAA", "1", "1"},
        {"as few MACs on another device", "BBBBBBBBBBBB", "9", 1, "BBBBBBBBBBBB", "9", "1"},
        {"more MACs on the same device", "AAAAAAAAAAAA", "7", 7, "AAAAAAAAAAAA", "7", "7"},
    };
    for (const auto& c : cases) {
        CZandrelFrm frm;
        int64_t nNow = 1000;
        frm.m_fnNow = [&nNow] { return nNow; };
        ReportNodeLocation(frm, m_doc, "AAAAAAAAAAAA", "00163e000001", "1", 1);
        nNow = 2000;
        ReportNodeLocation(frm, m_doc, c.pszDevice, "00163E000001", c.pszPort, c.nCount);
        const CDbItem* pNode = frm.m_pmapNodes->Lookup("00163E000001");
        ASSERT_NE(pNode, nullptr);
        EXPECT_EQ(pNode->m_strNodeDevice, c.pszWantDevice) << c.pszName;
        EXPECT_EQ(pNode->m_strNodeIfIndex, c.pszWantPort) << c.pszName;
        EXPECT_EQ(pNode->m_strNodeConnection, c.pszWantCount) << c.pszName;
        EXPECT_EQ(pNode->m_strNodeLastSeen, "2000") << c.pszName;
        EXPECT_EQ(pNode->m_strNodeFirstSeen, "1000") << c.pszName;
    }
}

TEST_F(NodeReportTest, LocationOfAnExcludedMac)
{
    ReportNodeLocation(m_frm, m_doc, "AAAAAAAAAAAA", "00163E000001", "1", 1);
    m_doc.m_bNodesExcludeList = 1;
    m_doc.m_arrNodeExcludeMacs = {"00163E"};
    ReportNodeLocation(m_frm, m_doc, "AAAAAAAAAAAA", "00163E000002", "1", 1);
    EXPECT_EQ(Node("00163E000002"), nullptr);
    ReportNodeLocation(m_frm, m_doc, "BBBBBBBBBBBB", "00163E000001", "2", 1);
    EXPECT_EQ(Node("00163E000001")->m_bNodeRemoved, 1);
    EXPECT_EQ(Node("00163E000001")->m_strNodeDevice, "AAAAAAAAAAAA");
}

// A device with room for three nodes, one of them already its own: new
// nodes and nodes from elsewhere come to it while places are left; then a
// new node is left out and a node elsewhere stays where it is (only seen
// again), while the device's own nodes still follow its reports.
TEST_F(NodeReportTest, DeviceTakesNodesOnlyWhileItHasRoom)
{
    ReportNodeLocation(m_frm, m_doc, "AAAAAAAAAAAA", "00163E000001", "1", 1);
    ReportNodeLocation(m_frm, m_doc, "BBBBBBBBBBBB", "00163E0000B1", "5", 9);
    ReportNodeLocation(m_frm, m_doc, "BBBBBBBBBBBB", "00163E0000B2", "5", 9);
    ReportNode(m_frm, m_doc, "00163E0000C1", "10.0.0.9"); // known by address only

    CNodeRoom room("AAAAAAAAAAAA", 3);
    m_nNow = 2000;
    const struct {
        const char* pszMac;
        const char* pszWantDevice; // nullptr: left out
        const char* pszWantPort;
        const char* pszWantLastSeen;
    } reports[] = {
        {"00163E000002", "AAAAAAAAAAAA", "2", "2000"}, // new: the second place
        {"00163E0000B1", "AAAAAAAAAAAA", "2", "2000"}, // from B (9 MACs there): the third
        {"00163E000003", nullptr, nullptr, nullptr},   // new, no place left
        {"00163E0000B2", "BBBBBBBBBBBB", "5", "2000"}, // stays on B, seen again
        {"00163E0000C1", "", "", "2000"},              // stays unplaced, seen again
        {"00163E000001", "AAAAAAAAAAAA", "2", "2000"}, // the device's own: follows the report
    };
    for (const auto& r : reports)
        ReportNodeLocation(m_frm, m_doc, "AAAAAAAAAAAA", r.pszMac, "2", 1, &room);
    for (const auto& r : reports) {
        const CDbItem* pNode = Node(r.pszMac);
        if (r.pszWantDevice == nullptr) {
            EXPECT_EQ(pNode, nullptr) << r.pszMac;
            continue;
        }
        ASSERT_NE(pNode, nullptr) << r.pszMac;
        EXPECT_EQ(pNode->m_strNodeDevice, r.pszWantDevice) << r.pszMac;
        EXPECT_EQ(pNode->m_strNodeIfIndex, r.pszWantPort) << r.pszMac;
        EXPECT_EQ(pNode->m_strNodeLastSeen, r.pszWantLastSeen) << r.pszMac;
    }
    EXPECT_TRUE(room.IsFull());

    // A later scan's room counts the device's nodes afresh: still none free.
    CNodeRoom later("AAAAAAAAAAAA", 3);
    ReportNodeLocation(m_frm, m_doc, "AAAAAAAAAAAA", "00163E000004", "2", 1, &later);
    EXPECT_EQ(Node("00163E000004"), nullptr);
    EXPECT_TRUE(later.IsFull());
    CNodeRoom roomy("AAAAAAAAAAAA", 4);
    ReportNodeLocation(m_frm, m_doc, "AAAAAAAAAAAA", "00163E000004", "2", 1, &roomy);
    EXPECT_NE(Node("00163E000004"), nullptr);
    EXPECT_FALSE(roomy.IsFull());
}

// A source whose nodes no device holds (a router's ARP table) brings at
// most its room's new nodes; nodes known before, or brought earlier, are
// seen again whatever the room, and take no place.
TEST_F(NodeReportTest, SourceBringsNewNodesOnlyWhileItHasRoom)
{
    ReportNode(m_frm, m_doc, "00163E000001", "10.0.0.1");
    CNodeRoom room = CNodeRoom::ForNewNodes(2);
    m_nNow = 2000;
    const struct {
        const char* pszMac;
        const char* pszIp;
        bool bPlaced;        // what ReportNode says
        const char* pszWant; // the node's address afterwards; nullptr: no node
    } reports[] = {
        {"00163E000002", "10.0.0.2", true, "10.0.0.2"},   // new: the first place
        {"00163E000001", "10.0.0.11", true, "10.0.0.11"}, // known before: no place
        {"00163E000002", "10.0.0.12", true, "10.0.0.12"}, // brought earlier: no place
        {"00163E000003", "10.0.0.3", true, "10.0.0.3"},   // new: the second place
        {"00163E000004", "10.0.0.4", false, nullptr},     // new, no place left
        {"00163E000001", "10.0.0.21", true, "10.0.0.21"}, // known: seen again
        {"00163E00000G", "10.0.0.5", true, nullptr},      // no node's MAC: nothing to place
    };
    for (const auto& r : reports) {
        EXPECT_EQ(ReportNode(m_frm, m_doc, r.pszMac, r.pszIp, &room), r.bPlaced) << r.pszMac << " " << r.pszIp;
        const CDbItem* pNode = Node(r.pszMac);
        if (r.pszWant == nullptr) {
            EXPECT_EQ(pNode, nullptr) << r.pszMac;
            continue;
        }
        ASSERT_NE(pNode, nullptr) << r.pszMac;
        EXPECT_EQ(pNode->m_strNodeIp, r.pszWant) << r.pszMac;
        EXPECT_EQ(pNode->m_strNodeLastSeen, "2000") << r.pszMac;
    }
    EXPECT_EQ(m_frm.m_pmapNodes->GetCount(), 3u);
    EXPECT_TRUE(room.IsFull());
}

} // namespace
