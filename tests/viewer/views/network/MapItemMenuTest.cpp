// The map items' menus as data, without opening them: each kind's entries
// in order with their ids and default, what the explored item leaves out,
// the local commands in front, and the types that get no menu.
#include "viewer/views/network/MapItemMenu.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

// Twelve characters, so the eleven-character key in the table below is a true prefix of it.
const std::string kMac = "0000000000A1";

// "text#id" per entry, "*" after the default, "-" for a separator; "none"
// without a menu.
std::string Entries(MapItemKind kind, const NetMapItemFields& fields, const std::string& strKey,
                    const std::vector<std::string>& arrCommands = {})
{
    // The menu is owned here and goes away on return, so the result is built from copies of the
    // texts.
    const std::unique_ptr<QMenu> pMenu = BuildMapItemMenu(kind, fields, strKey, arrCommands);
    if (!pMenu)
        return "none";
    std::string strEntries;
    for (const QAction* pAction : pMenu->actions()) {
        if (!strEntries.empty())
            strEntries += " | ";
        // Handled before the rest because a separator has neither text nor id to print.
        if (pAction->isSeparator()) {
            strEntries += "-";
            continue;
        }
        // An entry without an id would print as "#0", since toInt() on an empty QVariant gives 0.
        strEntries += pAction->text().toStdString() + "#" + std::to_string(pAction->data().toInt());
        // defaultAction() is null when the menu has no default, and then no entry gets a star, as
        // in kDeviceHead alone.
        if (pAction == pMenu->defaultAction())
            strEntries += "*";
    }
    return strEntries;
}

// Just the VLAN is set, and in a VLAN's menu this is what the explored key is compared with.
NetMapItemFields Vlan(const std::string& strVlan)
{
    NetMapItemFields fields;
    fields.strVlan = strVlan;
    return fields;
}

NetMapItemFields Device(const std::string& strMac)
{
    NetMapItemFields fields;
    fields.strMac = strMac;
    fields.strAddress = "10.0.0.5";
    fields.strName = "sw 1";
    fields.strVlan = "20"; // where it is placed: the menu does not care
    return fields;
}

// Holds the device's MAC beside the port's own key, so a menu that went by the MAC would wrongly
// treat the port as explored when its device is.
NetMapItemFields Port(const std::string& strKey)
{
    NetMapItemFields fields;
    fields.strMac = kMac;
    fields.strPortKey = strKey;
    return fields;
}

// The part of a device's menu that stays whatever is explored. The ids are written as plain
// numbers, so a renumbered entry fails the test.
const std::string kDeviceHead = "Device details#32852 | Device ports#32850 | Device connectivity#32851 | - | "
                                "Device web connection#32855 | Device telnet connection#32853";

TEST(MapItemMenu, EachKindListsItsEntriesAndLeavesOutTheExploredItem)
{
    const std::vector<std::string> arrCommands = {"Ping;ping $ip", "Lookup;nslookup $name"};
    // Leaving out the explore entry also removes the separator before it. For a VLAN that was the
    // sole entry, so there is no menu at all. An end node's entry shows details and stays even
    // when its own key is explored.
    const struct {
        MapItemKind kind;
        NetMapItemFields fields;
        // The key of the explored item, empty when there is none. A match must be whole: "2" is
        // not VLAN "20", and the MAC with a "0" added is not the device. The MAC followed by "@20"
        // does count as the device, explored inside a VLAN.
        std::string strKey;
        std::string strEntries;
    } cases[] = {
        {MapItemKind::Vlan, Vlan("20"), "", "Explore this vlan...#32866*"},
        {MapItemKind::Vlan, Vlan("20"), "2", "Explore this vlan...#32866*"},
        {MapItemKind::Vlan, Vlan("20"), "20", "none"},
        {MapItemKind::Device, Device(kMac), "", kDeviceHead + " | - | Explore this device...#32854*"},
        {MapItemKind::Device, Device(kMac), kMac, kDeviceHead},
        {MapItemKind::Device, Device(kMac), kMac + "@20", kDeviceHead},
        // Keys that only look like the device's.
        {MapItemKind::Device, Device(kMac), kMac + "0", kDeviceHead + " | - | Explore this device...#32854*"},
        {MapItemKind::Device, Device(kMac), kMac.substr(0, 11), kDeviceHead + " | - | Explore this device...#32854*"},
        {MapItemKind::Device, Device(kMac), "20", kDeviceHead + " | - | Explore this device...#32854*"},
        {MapItemKind::Port, Port(kMac + "/2"), "", "Port details#32864 | - | Explore this port...#32865*"},
        {MapItemKind::Port, Port(kMac + "/2"), kMac, "Port details#32864 | - | Explore this port...#32865*"},
        {MapItemKind::Port, Port(kMac + "/2"), kMac + "/2", "Port details#32864"},
        {MapItemKind::Endpoint, Device("5254000000N1"), "", "Node details#32867*"},
        {MapItemKind::Endpoint, Device("5254000000N1"), "5254000000N1", "Node details#32867*"},
        {MapItemKind::None, Device(kMac), "", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Entries(c.kind, c.fields, c.strKey), c.strEntries) << c.strKey;

    // The local commands head the router, device and end node menus.
    EXPECT_EQ(Entries(MapItemKind::Device, Device(kMac), "", arrCommands),
              "Ping#1 | Lookup#2 | - | " + kDeviceHead + " | - | Explore this device...#32854*");
    // Command ids count from 1 in list order, so Ping is 1 and Lookup 2. The explored device keeps
    // its commands and loses just the explore entry with its separator.
    EXPECT_EQ(Entries(MapItemKind::Device, Device(kMac), kMac + "@20", arrCommands),
              "Ping#1 | Lookup#2 | - | " + kDeviceHead);
    EXPECT_EQ(Entries(MapItemKind::Endpoint, Device("5254000000N1"), "", {"Ping;ping $ip"}),
              "Ping#1 | - | Node details#32867*");
}

TEST(MapItemMenu, KindsByTypeAndMenuTitles)
{
    // Takes both ends of each range: 1 to 3 for VLANs, 4 to 12 for devices, 13 to 24 for ports and
    // 25 to 39 for end nodes. The values next to them, 0 and 40, must give None, as must -1 and
    // 1000, so a shifted limit shows up here.
    const struct {
        int nType;
        MapItemKind kind;
    } cases[] = {{-1, MapItemKind::None},     {0, MapItemKind::None},   {1, MapItemKind::Vlan},
                 {3, MapItemKind::Vlan},      {4, MapItemKind::Device}, {12, MapItemKind::Device},
                 {13, MapItemKind::Port},     {24, MapItemKind::Port},  {25, MapItemKind::Endpoint},
                 {39, MapItemKind::Endpoint}, {40, MapItemKind::None},  {1000, MapItemKind::None}};
    for (const auto& c : cases)
        EXPECT_EQ(MapItemKindOf(c.nType), c.kind) << c.nType;

    // Screen readers name the menu by its kind.
    const struct {
        MapItemKind kind;
        const char* pszTitle;
    } titles[] = {{MapItemKind::Vlan, "Vlan"},
                  {MapItemKind::Device, "Device"},
                  {MapItemKind::Port, "Port"},
                  {MapItemKind::Endpoint, "Node"}};
    for (const auto& t : titles) {
        // Device fields serve for each kind because the title depends on the kind alone. The empty
        // key keeps the VLAN from counting as explored, which would give no menu.
        const auto pMenu = BuildMapItemMenu(t.kind, Device(kMac), "", {});
        // Stops here on a missing menu, since the next checks go through the pointer.
        ASSERT_NE(pMenu, nullptr);
        EXPECT_EQ(pMenu->title(), t.pszTitle);
        EXPECT_EQ(pMenu->accessibleName(), t.pszTitle);
    }
}

} // namespace
