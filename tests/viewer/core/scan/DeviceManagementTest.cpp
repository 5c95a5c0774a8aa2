// The four settings lists as a manage choice leaves them, for the cases the
// dialog's test against the service does not reach: a preferred entry
// replaced, a device both unmanaged and without ports, and an unmanaged
// device's port boxes, which are not read.
#include "viewer/core/scan/DeviceManagement.h"

#include <gtest/gtest.h>

namespace {

using Lists = std::vector<std::string>;

// Runs ApplyDeviceManagement on each case's document and compares the four string lists as whole
// vectors, so order and duplicates count as well as membership. The state is then read back with
// GetDeviceManageState, which ties the two functions together: a choice must come back as the
// state that was asked for.
TEST(DeviceManagement, ChoicesLeaveTheListsAsTheyShould)
{
    struct Case {
        const char* pszName;
        CZandrelDoc before;
        DeviceManagement choice;
        Lists unmanaged, withoutPorts, ports, preferred; // after
    };
    // All four parameters have the same type, so a swapped pair would compile; the order is that
    // of the expected lists in Case.
    auto Doc = [](Lists unmanaged, Lists withoutPorts, Lists ports, Lists preferred) {
        CZandrelDoc doc;
        doc.m_arrUnmanagedDevices = std::move(unmanaged);
        doc.m_arrDevicesWithoutPorts = std::move(withoutPorts);
        doc.m_arrUnmanagedPorts = std::move(ports);
        doc.m_arrPreferredAddresses = std::move(preferred);
        return doc;
    };
    using S = DeviceManageState;
    const Case cases[] = {
        {"an entry for another address is replaced in its place",
         Doc({}, {}, {}, {"X/1.1.1.1", "M/10.0.0.2", "M/10.0.0.9"}),
         {"M", S::Managed, {}, DeviceManagement::Address {2, "10.0.0.3"}},
         {},
         {},
         {},
         {"X/1.1.1.1", "M/10.0.0.3", "M/10.0.0.9"}},
        {"no checked address changes nothing",
         Doc({}, {}, {}, {"M/10.0.0.2"}),
         {"M", S::Managed, {}, std::nullopt},
         {},
         {},
         {},
         {"M/10.0.0.2"}},
        {"unmanaging a device without ports takes it out of that list",
         Doc({"M"}, {"M"}, {}, {}),
         {"M", S::Unmanaged, {}, std::nullopt},
         {"M"},
         {},
         {},
         {}},
        {"an unmanaged device's port boxes are not read",
         Doc({}, {}, {"M/2"}, {}),
         {"M", S::Unmanaged, {{"1", false}, {"2", true}}, std::nullopt},
         {"M"},
         {},
         {"M/2"},
         {}},
        {"entries are compared whole and case-sensitively",
         Doc({"m", "MM"}, {}, {"M/10"}, {}),
         {"M", S::WithoutPorts, {{"1", false}}, std::nullopt},
         {"m", "MM"},
         {"M"},
         {"M/10", "M/1"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The call changes the document in place, and the table is const.
        CZandrelDoc doc = c.before;
        ApplyDeviceManagement(doc, c.choice);
        EXPECT_EQ(doc.m_arrUnmanagedDevices, c.unmanaged);
        EXPECT_EQ(doc.m_arrDevicesWithoutPorts, c.withoutPorts);
        EXPECT_EQ(doc.m_arrUnmanagedPorts, c.ports);
        EXPECT_EQ(doc.m_arrPreferredAddresses, c.preferred);
        EXPECT_EQ(GetDeviceManageState(doc, c.choice.strMac), c.choice.state);
    }
}

} // namespace
