#pragma once
// The node page of the network map: the same page as the monitor's node
// page, for the endpoint the map's focus node stands for, with the node
// record's own MAC, address and name.
#include "viewer/core/hub/DataFileReads.h"
#include "viewer/details/NodePage.h"

#include <optional>
#include <string_view>

// Whether a map node type is an endpoint (25 to 39).
bool IsEndpointNodeType(int nNodeType);

// nNodeType and strDetailText: the map node's ("Mac=" names the node).
// pHistory: the port history of the view's last refresh, or null when node
// history is off. Nothing (no window) when the node is not an endpoint or
// the hub no longer holds it.
std::optional<NodePage> BuildMapNodePage(int nNodeType, std::string_view strDetailText, const HubNodes& nodes,
                                         const HubDevices& devices, const HubPorts& ports, const CZandrelDoc& settings,
                                         const PortHistory* pHistory);
// The same for the end node with this MAC (the map node's own field).
std::optional<NodePage> BuildMapNodePageOf(int nNodeType, std::string_view strNodeMac, const HubNodes& nodes,
                                           const HubDevices& devices, const HubPorts& ports,
                                           const CZandrelDoc& settings, const PortHistory* pHistory);
