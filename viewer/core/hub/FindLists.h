#pragma once
// The texts of the two find combos of the view option panels: what a user
// may look for in the current data. Built off the GUI thread from the
// snapshots; the GUI then makes each combo hold exactly its list.
#include "viewer/core/hub/HubSnapshots.h"

#include <string>
#include <vector>

struct FindLists {
    std::vector<std::string> arrFind;    // devices, ports and nodes (Network View)
    std::vector<std::string> arrDevices; // devices only (Performance View)

    bool operator==(const FindLists&) const = default;
};

// The usable texts (not empty, not starting with white space) of the
// chosen maps, sorted, each once: a device's MAC, its name (else its system
// name) and every address of its list; a port's alias; a node's MAC,
// address and name. Null maps are skipped.
std::vector<std::string> FindTexts(const HubDevices* pDevices, const HubPorts* pPorts, const HubNodes* pNodes);

FindLists BuildFindLists(const HubDevices& devices, const HubPorts& ports, const HubNodes& nodes);
