#pragma once
// The context menu of a network map item. The item's kind follows from
// its picture type alone; the menu lists the user's local commands first
// (routers, devices and end nodes), then the kind's own entries, and
// leaves out exploring the item the view explores already.
#include "viewer/views/controls/NetMapNode.h"

#include <QMenu>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class MapItemKind {
    None,
    Vlan,     // types 1 to 3
    Device,   // 4 to 12, routers among them
    Port,     // 13 to 24
    Endpoint, // 25 to 39
};
MapItemKind MapItemKindOf(int nType);

// The ids of the menus' own entries; a local command's id is its index in
// its list plus one, so the two never meet.
enum MapItemCommand : int {
    ID_DEVICE_PORTS = 32850,
    ID_DEVICE_CONNECTIVITY = 32851,
    ID_DEVICE_DETAILS = 32852,
    ID_DEVICE_TELNET = 32853,
    ID_EXPLORE_DEVICE = 32854,
    ID_DEVICE_WEB = 32855,
    ID_PORT_DETAILS = 32864,
    ID_EXPLORE_PORT = 32865,
    ID_EXPLORE_VLAN = 32866,
    ID_NODE_DETAILS = 32867,
};

// The menu of an item of the kind with these fields while the view
// explores strExploreKey (empty: the whole network); null when the kind has
// none (no kind, or the VLAN explored now). Each action's data is its id;
// the explore entry, or the only entry of an end node, is the default.
// arrCommands: the device list for routers and devices, the node list for
// end nodes ("menu text;command line" each); ignored for VLANs and ports.
std::unique_ptr<QMenu> BuildMapItemMenu(MapItemKind kind, const NetMapItemFields& fields,
                                        std::string_view strExploreKey, const std::vector<std::string>& arrCommands,
                                        QWidget* pParent = nullptr);
