#pragma once
// The rows of the device details dialog's two tabs and of the views' device
// ports and connectivity reports, built in one place from the hub's
// snapshots and the settings snapshot: the device's ports (Ports details)
// and what hangs on them (Connectivity: located nodes, devices below, the
// device above). The dialog's rows come ordered by the interface index of
// their port as a number; its column sort compares them by
// CompareDetailsRows.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CDbItem;
class CZandrelDoc;
struct HubDevices;
struct HubNodes;
struct HubPorts;

// The state images of the rows (the monitor's four state icons).
enum DetailsImage : int {
    DETAILS_UP = 0,
    DETAILS_DOWN = 2,
    DETAILS_UNKNOWN = 3
};

struct DetailsRow {
    int nImage = DETAILS_UP;
    std::vector<std::string> arrCells; // column 0: the interface index, "%7ld"
    int64_t nIfIndex = 0;
    // The seconds behind the Last Seen cell; -1 when the cell is empty.
    int64_t nLastSeen = -1;
};

// What the rows of one device depend on besides the snapshots.
struct DetailsContext {
    std::string strMac;           // the device
    bool bDeviceActive = true;    // answered its last poll (or unknown to the hub)
    bool bDeviceManaged = true;   // not in the settings' unmanaged devices
    bool bVlans = false;          // the settings' VLAN scan: a Vlans column
    const CZandrelDoc* pSettings; // unmanaged ports and preferred addresses
};

// The captions of each tab, Vlans third when shown.
std::vector<std::string> PortsColumns(bool bVlans);
std::vector<std::string> ConnectivityColumns(bool bVlans);

// A speed in bits per second cut (not rounded) to Gb, Mb or Kb by its
// number of digits; three digits or fewer as they stand.
std::string DetailsSpeedText(std::string_view strSpeed);
// A stored rate: as stored from 0.01 on, else "0".
std::string DetailsRateText(std::string_view strRate);
// A port's description, with " (" + alias + ")" when it has an alias.
std::string DetailsPortLabel(const CDbItem& port);
// The Name/Port and Last Seen cells of a device seen through a port of it:
// that port's label and time when the key holds "/" and the hub has the
// port, else the device's name (or system name) and time.
void AppendDetailsFarEnd(DetailsRow& row, const CDbItem& device, std::string_view strPortKey, const HubPorts& ports);
// The state image of a row whose port is this one.
int DetailsPortImage(const CDbItem& port, const DetailsContext& context);

// Whom the rows are built for: the device details dialog, or the device
// ports and connectivity reports of the views' device menu. The cells are
// the same; these differ, each as its window asks:
// - column 0: the dialog's interface index ("%7ld", beside the state icon),
//   the report's state word;
// - order: the dialog's by interface index, the report's as built (ports
//   in the map's order; nodes, the devices below, then the uplink);
// - a device below: in the dialog its row takes the state of the device
//   whose details it gives, in the report its own (one that is down makes
//   its row "unmanaged");
// - an uplink whose parent the hub lacks: the dialog's row is padded with
//   empty cells (its sort reads every column), the report's ends after its
//   Connection cell.
enum class DetailsRowsFor {
    Dialog,
    Report
};

// The device's ports, and what hangs on them (nodes learned on them, the
// devices below, its own link to its parent switch).
std::vector<DetailsRow> BuildPortsRows(const DetailsContext& context, const HubPorts& ports,
                                       DetailsRowsFor nFor = DetailsRowsFor::Dialog);
std::vector<DetailsRow> BuildConnectivityRows(const DetailsContext& context, const HubDevices& devices,
                                              const HubPorts& ports, const HubNodes& nodes,
                                              DetailsRowsFor nFor = DetailsRowsFor::Dialog);

// Compares two rows by a column in ascending order (<0, 0, >0): column 0
// by state image; Speed (Ports details) by the number the text stands for;
// Ip Address (Connectivity) by address as a number; Last Seen by the
// stored seconds; any other column by the bytes of its texts.
int CompareDetailsRows(const DetailsRow& a, const DetailsRow& b, int nColumn, bool bPortsTab, bool bVlans);
// The number a speed cell stands for: "2 Gb" 2000000000, "100" 100.
uint64_t DetailsSpeedNumber(std::string_view strCell);

// The state word of a row image as printed and exported: "up", "down",
// "unmanaged"; empty for any other image.
std::string DetailsStateWord(int nImage);
