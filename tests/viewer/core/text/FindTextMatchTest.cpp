// A find text names a record only by a whole value: a whole address entry,
// a name in any letter case or its first label.
#include "viewer/core/text/FindTextMatch.h"

#include <gtest/gtest.h>

namespace {

// Checks the find matchers as tables of a text and the expected answer, first the one for an
// address list, then those for device, port and node records. A value has to match whole, with
// letter case ignored, and the empty text matches nothing, even where the record's own field is
// empty.
TEST(FindTextMatch, AddressListEntriesAreWhole)
{
    const struct {
        const char* pszList;
        const char* pszText;
        bool bHolds;
    } arrCases[] = {
        {"10.0.0.2;", "10.0.0.2", true},
        {"10.0.0.2;", "0.0.2", false},
        {"110.0.0.1;10.0.0.1;", "10.0.0.1", true},
        {"110.0.0.1;", "10.0.0.1", false},
        {"10.0.0.1;10.0.1.1;", "10.0.1.1", true},
        {"10.0.0.1;10.0.1.1;", "10.0.0.1;10.0.1.1;", true}, // the list as a whole
        {"10.0.0.1", "10.0.0.1", true},
        {"10.0.0.1", "10.0.0.", false},
        {"FE80::1;", "fe80::1", true},
        {"10.0.0.1;;", "", false},
        {"", "", false},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(std::string(c.pszList) + " / " + c.pszText);
        EXPECT_EQ(AddressListHolds(c.pszList, c.pszText), c.bHolds);
    }
}

TEST(FindTextMatch, RecordsByWholeValues)
{
    CDbItem device;
    device.m_strMac = "00:11:22:33:44:55";
    device.m_strIpList = "10.0.0.2;10.9.0.2;";
    device.m_strName = "lab-sw.corp.lan";
    device.m_strSysName = "LABSW01";
    // Its names stay empty, so an empty find text would match it if fields were compared without a
    // check for emptiness.
    CDbItem unnamed;
    unnamed.m_strIpList = "10.0.0.3";
    CDbItem port;
    port.m_strPortAlias = "Uplink A";
    port.m_strPortPhysAddress = "00:11:22:33:44:01";
    CDbItem node;
    node.m_strNodeMac = "AA:BB:CC:00:00:01";
    node.m_strNodeIp = "10.0.5.7";
    node.m_strNodeName = "printer.corp.lan";

    // The three matchers share one signature, so a row picks its function by pointer. "lab-sw" is
    // the first label of "lab-sw.corp.lan" and matches; "lab" and "corp.lan" do not. The alias
    // "Uplink A" has no labels, so "Uplink" misses.
    const struct {
        const CDbItem* pItem;
        bool (*pfnMatch)(const CDbItem&, std::string_view);
        const char* pszText;
        bool bMatches;
    } arrCases[] = {
        {&device, DeviceMatchesText, "00:11:22:33:44:55", true},
        {&device, DeviceMatchesText, "LAB-SW.CORP.LAN", true},
        {&device, DeviceMatchesText, "lab-sw", true},
        {&device, DeviceMatchesText, "lab", false},
        {&device, DeviceMatchesText, "labsw01", true},
        {&device, DeviceMatchesText, "10.9.0.2", true},
        {&device, DeviceMatchesText, "0.0.2", false},
        {&device, DeviceMatchesText, "corp.lan", false},
        {&device, DeviceMatchesText, "", false},
        {&unnamed, DeviceMatchesText, "", false}, // empty fields name nothing
        {&unnamed, DeviceMatchesText, "10.0.0.3", true},
        {&port, PortMatchesText, "uplink a", true},
        {&port, PortMatchesText, "00:11:22:33:44:01", true},
        {&port, PortMatchesText, "Uplink", false},
        {&node, NodeMatchesText, "aa:bb:cc:00:00:01", true},
        {&node, NodeMatchesText, "10.0.5.7", true},
        {&node, NodeMatchesText, "10.0.5", false},
        {&node, NodeMatchesText, "PRINTER", true},
        {&node, NodeMatchesText, "printer.corp.lan", true},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_EQ(c.pfnMatch(*c.pItem, c.pszText), c.bMatches);
    }
}

} // namespace
