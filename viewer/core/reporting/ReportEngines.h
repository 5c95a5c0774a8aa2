#pragma once
// The report engines: the four built-in reports and the user-defined ones,
// run over the hub's snapshots (taken once per run, never copied) into a
// table that a report window shows. Plain C++: a run may go on any thread.
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/core/reporting/ReportRows.h"
#include "viewer/core/config/ReportItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDataHub;
class CZandrelDoc;

// The hub's records at one moment.
struct ReportSnapshots {
    std::shared_ptr<const HubDevices> pDevices;
    std::shared_ptr<const HubPorts> pPorts;
    std::shared_ptr<const HubNodes> pNodes;
};
ReportSnapshots TakeReportSnapshots(const CDataHub& hub);

struct ReportColumn {
    std::string strHeading;
    int nWidth = 0; // per cent of the list (built-in) or pixels (user-defined)
};

struct ReportResult {
    std::string strTitle;
    std::string strHeading;
    bool bPercentWidths = false;
    std::vector<ReportColumn> arrColumns;
    CReportRows arrRows; // one text per column; keeps the snapshots it shows
};

// What the option dialogs hand to a built-in report.
struct BuiltinReportOptions {
    // Direct and Indirect Nodes: network entries (address, "/", mask);
    // empty: every network.
    std::vector<std::string> arrNetworks;
    // Network Health: the rate minimums.
    int nMinReceive = 20;
    int nMinTransmit = 20;
    int nMinErrors = 10;
    int nMinBroadcasts = 10;
    // Unused Ports: days since the port was last up.
    int nMinDays = 30;
    // Network Health and Unused Ports: the device keys (MACs) to check.
    std::vector<std::string> arrDevices;
};

// One of REPORT_DIRECT_NODES, REPORT_INDIRECT_NODES, REPORT_NETWORK_HEALTH
// and REPORT_UNUSED_PORTS; nothing for another id. nNow (seconds since
// 1970) is the moment Unused Ports counts back from, in local calendar days.
std::optional<ReportResult> RunBuiltinReport(int nReport, const BuiltinReportOptions& options,
                                             const ReportSnapshots& snapshots, const CZandrelDoc& settings,
                                             int64_t nNow);

// The report's rows: its visible columns (headed by source and field,
// pixel widths) for each record that meets every condition.
ReportResult RunUserReport(const CReportItem& report, const ReportSnapshots& snapshots, const CZandrelDoc& settings);

// The record set of a report: 0 no known source, 1 devices, 2 ports,
// 3 nodes, 4 more than one source (ports of known devices, each with its
// device and one node).
int ReportKind(const std::vector<CReportPropertyItem>& arrProperties);

// A device as the built-in reports name it: its DNS name (else its
// sysName), " (", its preferred address, ")"; empty for a key the
// snapshot does not hold.
std::string ReportDeviceTitle(const HubDevices& devices, std::string_view strKey, const CZandrelDoc& settings);
