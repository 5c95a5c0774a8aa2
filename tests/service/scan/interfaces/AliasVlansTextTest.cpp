// The text rules of the alias and VLAN scanners, and the VLAN scanner's
// status while it is switched off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/settings/ZandrelDoc.h"
#include "service/worker/ZandrelFrm.h"
#include "service/scan/interfaces/ScanAliasSwitch.h"
#include "service/scan/interfaces/ScanVlansSwitch.h"
#include "service/scan/interfaces/ScanVlansThread.h"
#include "service/scan/interfaces/SlotPortModel.h"

TEST(AliasText, SlotPortModelsAndTheirAliases)
{
    struct Case {
        const char* pszId;
        bool bSlotPort;
    } cases[] = {
        {"1.3.6.1.4.1.81.17.1.1.5", true},   {"1.3.6.1.4.1.81.17.1.1.6.2", true},
        {"1.3.6.1.4.1.81.17.1.1.7", false},  // model digit 7 and above name ports plainly
        {"1.3.6.1.4.1.81.17.1.1", false},    // no model digit at all
        {"1.3.6.1.4.1.81.17.1.10", true},    // 22 characters: nothing at the model place
        {".1.3.6.1.4.1.81.17.1.1.5", false}, // a leading dot is another text
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSlotPortModel(c.pszId), c.bSlotPort) << c.pszId;

    EXPECT_EQ(CScanAliasSwitch::SlotPortAlias("2051"), "Slot: 2 Port: 3");
    EXPECT_EQ(CScanAliasSwitch::SlotPortAlias("1024"), "Slot: 1 Port: 0");
    EXPECT_EQ(CScanAliasSwitch::SlotPortAlias("7"), "Slot: 0 Port: 7");

    EXPECT_EQ(CScanAliasSwitch::NameFromDescr("Port 1/1 Name core uplink"), "core uplink");
    EXPECT_EQ(CScanAliasSwitch::NameFromDescr("Port 1/2"), "");
    EXPECT_EQ(CScanAliasSwitch::NameFromDescr("Port 1/3 Name "), "");
    EXPECT_EQ(CScanAliasSwitch::NameFromDescr("Name first"), ""); // no blank before it
    EXPECT_EQ(CScanAliasSwitch::NameFromDescr("a Name b Name c"), "b Name c");
}

TEST(VlanText, ListsMembershipAndNames)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(CScanVlansSwitch::VlansOfList("000A0014"), (V {"10", "20"}));
    EXPECT_EQ(CScanVlansSwitch::VlansOfList("0001"), (V {"1"}));
    EXPECT_EQ(CScanVlansSwitch::VlansOfList("0000"), V {});
    EXPECT_EQ(CScanVlansSwitch::VlansOfList(""), V {});
    EXPECT_EQ(CScanVlansSwitch::VlansOfList("0FFE00a"), (V {"4094", "10"})); // short last group
    EXPECT_EQ(CScanVlansSwitch::VlansOfList("00G1"), V {});                  // a group ends at its first non-digit

    std::string strMembership;
    for (const char* pszVlan : {"110", "10", "110", "1", "10"})
        CScanVlansSwitch::AddVlan(strMembership, pszVlan);
    // VLAN 10 is not taken for a part of "110;".
    EXPECT_EQ(strMembership, "110;10;1;");

    const V arrNames = {"1;DEFAULT_VLAN", "10;Sales", "100"};
    EXPECT_EQ(CScanVlansSwitch::FormatVlans("10;30;", arrNames), "Sales;30");
    EXPECT_EQ(CScanVlansSwitch::FormatVlans("110;10;1;", arrNames), "110;Sales;DEFAULT_VLAN");
    EXPECT_EQ(CScanVlansSwitch::FormatVlans("100;", arrNames), "100");
    EXPECT_EQ(CScanVlansSwitch::FormatVlans("", arrNames), "");
}

TEST(VlanScanner, StoppedWhileSwitchedOffSinceTheFirstPassOff)
{
    CZandrelFrm frm;
    int64_t now = 1000;
    frm.m_fnNow = [&now] { return now; };
    CZandrelDoc doc;
    doc.m_bScanVlans = 0;
    frm.SetDoc(std::make_shared<const CZandrelDoc>(doc));
    CScanVlansThread thread;
    thread.m_ctx.m_pHost = &frm;
    thread.RunPass();
    now = 2000;
    thread.RunPass();
    const ScannerStatus status = frm.m_scanStatus.Get(ScanGroup::Vlans);
    EXPECT_EQ(status[0], "Stopped");
    EXPECT_EQ(status[1], "1000");
}
