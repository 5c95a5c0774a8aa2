#pragma once
// The texts of the two find combos of the view option panels: what a user
// may look for in the current data. Built off the GUI thread from the
// snapshots and shared, never copied: the GUI thread passes the lists on
// as pointers (lists are the same when their pointers are), and each combo
// converts the texts off the GUI thread.
#include "viewer/core/hub/HubSnapshots.h"

#include <memory>
#include <string>
#include <vector>

struct FindLists {
    using Texts = std::shared_ptr<const std::vector<std::string>>;

    Texts pFind;    // devices, ports and nodes (Network View); null when none
    Texts pDevices; // devices only (Performance View); null when none

    bool operator==(const FindLists&) const = default;
};

// The usable texts (not empty, not starting with white space) of the
// chosen maps, sorted, each once: a device's MAC, its name (else its system
// name) and every address of its list; a port's alias; a node's MAC,
// address and name. Null maps are skipped.
std::vector<std::string> FindTexts(const HubDevices* pDevices, const HubPorts* pPorts, const HubNodes* pNodes);

FindLists BuildFindLists(const HubDevices& devices, const HubPorts& ports, const HubNodes& nodes);
