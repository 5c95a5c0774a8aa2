// The downlink input's records: each field reads back as it was added, from
// the one buffer all the texts share, the port key joins the device and the
// ifIndex, and the counts and flags read as the resolver takes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "service/scan/topology/DownlinkInput.h"

namespace {

// Adds one device, five ports, a node and a route to a single input and only then reads them back,
// so a text damaged while later ones were added would show. The port table holds both the raw
// values handed to AddPort and the values they must read as, and ports are matched to it by
// position. Texts come back through View or the port accessors, while counts and flags are plain
// fields already converted by the time they are read.
TEST(DownlinkInput, FieldsReadBackFromTheSharedTexts)
{
    struct PortCase {
        const char* pszDevice;
        const char* pszIfIndex;
        const char* pszType;
        const char* pszPhysAddress;
        const char* pszSwitchMacs;
        // The text behind nMacCount: leading blanks and whatever follows the digits are ignored,
        // so " 17 hosts" gives 17; "-3" keeps its sign, and "" or "x" gives 0.
        const char* pszMacCount;
        // The value 1 reads as up, but 2 must read as false, so this is not a plain nonzero test.
        int32_t bUp;
        // Unlike bUp, this flag is not tied to the value 1: 5 reads as removed.
        int32_t bRemoved;
        const char* pszKey;
        int64_t nMacCount;
        bool bUpRead;
        bool bRemovedRead;
    };
    // The types change and come back between ports; a port's type is read
    // as its own wherever its text lies.
    const PortCase kPorts[] = {
        {"0A0000000100", "1", "ethernet-csmacd", "0A0000000101", "0B0000000100; 0C0000000100", "2", 1, 0,
         "0A0000000100/1", 2, true, false},
        {"0A0000000100", "2", "ethernet-csmacd", "", "", "", 0, 0, "0A0000000100/2", 0, false, false},
        {"0A0000000100", "1000", "l3ipvlan", "0A0000000100", "", " 17 hosts", 2, 0, "0A0000000100/1000", 17, false,
         false},
        {"0A0000000200", "10101", "ethernet-csmacd", "0A0000000201", "0A0000000101", "-3", 1, 5, "0A0000000200/10101",
         -3, true, true},
        {"", "", "", "", "", "x", 1, 0, "/", 0, true, false},
    };

    DownlinkInput input;
    input.AddDevice("0A0000000100", "10.0.0.1;10.0.1.1;", "1.3.6.1.4.1.9.1.1", "0A0000000100/1", "0B0000000100/7", 1, 0,
                    0);
    for (const PortCase& c : kPorts)
        input.AddPort(c.pszDevice, c.pszIfIndex, c.pszType, c.pszPhysAddress, c.pszSwitchMacs, c.pszMacCount, c.bUp,
                      c.bRemoved);
    input.AddNode("525400000001", "172.16.0.1;fe80::1", 1);
    input.AddRoute("10.0.0.1/10.9.0.0", "10.0.0.2", "4", "3", 1);

    ASSERT_EQ(input.arrDevices.size(), 1u);
    const DownlinkInput::Device& d = input.arrDevices[0];
    EXPECT_EQ(input.View(d.strMac), "0A0000000100");
    EXPECT_EQ(input.View(d.strIpList), "10.0.0.1;10.0.1.1;");
    EXPECT_EQ(input.View(d.strSysObjectId), "1.3.6.1.4.1.9.1.1");
    EXPECT_EQ(input.View(d.strUplinkPort), "0A0000000100/1");
    EXPECT_EQ(input.View(d.strDownlinkPort), "0B0000000100/7");
    EXPECT_EQ(d.bActive, 1);

    // Stops the test on a wrong count, because the loop below indexes arrPorts by the table's
    // positions.
    ASSERT_EQ(input.arrPorts.size(), std::size(kPorts));
    for (size_t i = 0; i < std::size(kPorts); ++i) {
        const PortCase& c = kPorts[i];
        const DownlinkInput::Port& p = input.arrPorts[i];
        EXPECT_EQ(input.View(p.strKey), c.pszKey) << i;
        // Device and ifIndex are the two halves of the key; for the last port the key is just "/"
        // and both must read back empty.
        EXPECT_EQ(input.PortDevice(p), c.pszDevice) << i;
        EXPECT_EQ(input.PortIfIndex(p), c.pszIfIndex) << i;
        EXPECT_EQ(input.PortType(p), c.pszType) << i;
        EXPECT_EQ(input.PortPhysAddress(p), c.pszPhysAddress) << i;
        EXPECT_EQ(input.PortSwitchMacs(p), c.pszSwitchMacs) << i;
        EXPECT_EQ(p.nMacCount, c.nMacCount) << i;
        EXPECT_EQ(p.bUp, c.bUpRead) << i;
        EXPECT_EQ(p.bRemoved, c.bRemovedRead) << i;
        // The resolver compares types by their indexes.
        for (size_t j = 0; j < std::size(kPorts); ++j)
            EXPECT_EQ(p.nType == input.arrPorts[j].nType, std::string_view(c.pszType) == kPorts[j].pszType) << i << j;
    }

    ASSERT_EQ(input.arrNodes.size(), 1u);
    EXPECT_EQ(input.View(input.arrNodes[0].strMac), "525400000001");
    // The node keeps its whole address list, the part after the ";" included.
    EXPECT_EQ(input.View(input.arrNodes[0].strIp), "172.16.0.1;fe80::1");
    EXPECT_EQ(input.arrNodes[0].bRemoved, 1);
    ASSERT_EQ(input.arrRoutes.size(), 1u);
    const DownlinkInput::Route& r = input.arrRoutes[0];
    EXPECT_EQ(input.View(r.strKey), "10.0.0.1/10.9.0.0");
    EXPECT_EQ(input.View(r.strNextHop), "10.0.0.2");
    EXPECT_EQ(input.View(r.strType), "4");
    EXPECT_EQ(input.View(r.strIfIndex), "3");
    EXPECT_EQ(r.bStale, 1);
}

} // namespace
