#pragma once
// The Layers menu of the network view: which layers each exploration level
// offers, which are on, and the layer string a choice leaves.
#include "viewer/core/config/ViewerSettings.h"

#include <array>
#include <string>
#include <vector>

struct MapLayerEntry {
    unsigned nCommand;
    const char* pszText;
    const char* pszCode;
};

// In menu order; the codes stand in this order in every layer string.
inline constexpr std::array<MapLayerEntry, 5> kMapLayerEntries {{{32860, "Vlans", "0;"},
                                                                 {32868, "Routers", "1;"},
                                                                 {32861, "Devices", "2;"},
                                                                 {32862, "Ports", "3;"},
                                                                 {32863, "Endpoints", "4;"}}};

// The entries (indexes into kMapLayerEntries) the level offers; Vlans at
// the whole network only while VLANs are scanned.
std::vector<int> OfferedLayers(int nLevel, bool bScanVlans);
// The level's layer string in the settings.
std::string& LayerStringOf(CViewerSettings& settings, int nLevel);
const std::string& LayerStringOf(const CViewerSettings& settings, int nLevel);
// Whether the layer's code is in the string.
bool LayerOn(const std::string& strLayers, int nEntry);
// The string after choosing entry nChosen: it toggles, the other offered
// entries keep their state, entries not offered are dropped.
std::string ToggleLayer(const std::string& strLayers, int nLevel, bool bScanVlans, int nChosen);
