#pragma once
// The rows of the monitor's two lists, built from the hub's record maps and
// the settings document: the state icons, shown addresses, level bars and
// port locations, with the header's filter applied.
#include "common/records/DbItem.h"
#include "common/archive/ObMap.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/core/reporting/ReportRows.h"

#include <string>
#include <vector>

// The state icons of column 0 (images of the state image list).
enum MonitorStateImage : int {
    STATE_ACTIVE = 0,   // green tick: active, port up
    STATE_INACTIVE = 2, // red cross: inactive, port down
    STATE_UNKNOWN = 3,  // grey question mark: unmanaged or unknown
};

// The image of the "more" tag among a list's cell images.
inline constexpr int kMoreAddressesImage = 0;

// The filter of a header panel: its command, and for the user filter the
// field number and the value.
struct MonitorFilter {
    unsigned nCommand = 0;
    int nField = -1;
    std::string strValue;
};

// The texts are views: a record's text points into the map that holds the
// record, a text the rows work out (a shown address, a port location) into
// the rows' own buffer. The maps must outlive the rows, or the rows keep
// the snapshots that hold them (arrTexts.Keep).
struct MonitorRows {
    CReportRows arrTexts;                    // by row, then column
    std::vector<std::vector<int>> arrImages; // by row: column 0 the state, column 1 the tag or -1
    size_t nTotal = 0;                       // records in the map, shown or not
};

// The address shown for a device wherever the monitor and the views name
// it: the whole address list when it holds no ";", else the device's
// preferred-address entry, else the list's first address.
std::string GetPreferredAddress(const CDbItem& device, const CZandrelDoc& settings);

// Devices list: MAC (state icon), shown address ("more" tag when the list
// holds several), display name, usage level, errors level; in the map's
// order.
MonitorRows BuildDeviceRows(const CObMap<CDbItem>& devices, const CObMap<CDbItem>& ports, const CZandrelDoc& settings,
                            const MonitorFilter& filter);

// Nodes list: MAC (state icon), address, DNS name, port location; in the
// map's order.
MonitorRows BuildNodeRows(const CObMap<CDbItem>& nodes, const CObMap<CDbItem>& devices, const CObMap<CDbItem>& ports,
                          const CZandrelDoc& settings, const MonitorFilter& filter);

// The header's count: the shown rows, and "/" and the total unless every
// record is shown.
std::string FormatMonitorCount(size_t nShown, size_t nTotal, bool bAllShown);
