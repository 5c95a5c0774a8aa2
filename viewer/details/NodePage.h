#pragma once
// The node page of the nodes monitor ("Learn more about this node..."):
// the node's identity, the switch port it is connected to, and the four
// history graphs of that port. Built from the hub's snapshots, the settings
// snapshot and the port history; every text from the records is
// HTML-escaped, and the graphs get their labels and values only as script
// strings and numbers.
#include "viewer/core/hub/DataFileReads.h"

#include <string>
#include <string_view>

struct HubDevices;
struct HubPorts;
struct HubNodes;
class CDbItem;
class CZandrelDoc;

struct NodePage {
    std::string strPage;
    // The switch's shown address, for the web and telnet links; empty when
    // the page has no connection section.
    std::string strAddress;
};

// The node's MAC, shown IP address and shown name, as the nodes list has
// them. pHistory: the port history (newest snapshot first), or null when
// history graphs are off or the history could not be read: no graphs.
NodePage BuildNodePage(std::string_view strMac, std::string_view strIp, std::string_view strName, const HubNodes& nodes,
                       const HubDevices& devices, const HubPorts& ports, const CZandrelDoc& settings,
                       const PortHistory* pHistory);

// The same page for a node record the caller has found (null: the node is
// gone; the page says it is not connected). The MAC, IP address and name
// are the ones the page shows in its heading and first rows.
NodePage BuildNodePage(const CDbItem* pNode, std::string_view strMac, std::string_view strIp, std::string_view strName,
                       const HubDevices& devices, const HubPorts& ports, const CZandrelDoc& settings,
                       const PortHistory* pHistory);
