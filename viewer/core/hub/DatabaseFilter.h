#pragma once
// The one filter of everything the viewer reads from the database file, used
// by the hub's own load and by both reload threads alike, so the same file
// always shows the same records: removed records and the records the viewer
// asked to remove are dropped, ports of down devices show down, ports that
// are down or not managed show no rates, and nodes that are really devices
// or ports are dropped. Its result is the three snapshots with their
// figures.
#include "common/records/AlertItem.h"
#include "common/datafiles/DatabaseFile.h"
#include "viewer/core/hub/HubSnapshots.h"

#include <memory>
#include <string>
#include <vector>

class CZandrelDoc;

struct FilteredDatabase {
    std::shared_ptr<HubDevices> pDevices;
    std::shared_ptr<HubPorts> pPorts;
    std::shared_ptr<HubNodes> pNodes;
    // Keys to take out of the viewer's ignore list: devices dropped or
    // active again (each the first equal entry).
    std::vector<std::string> arrUnignored;
};

// Filters the maps read (taking them over) by the settings document's
// lists; arrIgnored is the viewer's ignore list.
FilteredDatabase FilterDatabase(CDatabaseFile&& database, const CZandrelDoc& doc,
                                const std::vector<std::string>& arrIgnored);

// The alerts read, without those marked removed and those the viewer asked
// to remove (m_arrRemovedAlerts).
CObMap<CAlertItem> FilterAlerts(CObMap<CAlertItem>&& alerts, const CZandrelDoc& doc);
