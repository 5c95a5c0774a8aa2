#pragma once
// The ranking behind the performance view: the ten highest-valued ports of
// each of the eight charts (utilization, usage, broadcasts and errors, each
// by current and by maximum values), over the hub's device and port
// snapshots and the view options. Plain C++: the page turns the bars into
// chart items.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CDbItem;
struct CViewerSettings;
struct HubDevices;
struct HubPorts;

// A chart holds at most this many bars.
inline constexpr size_t kTopBars = 10;

// One bar: its value, its detail text (tooltip), the label under it and the
// key of its port in the ports map.
struct TopBar {
    double dValue = 0;
    std::string strDetail;
    std::string strLabel;
    std::string strKey;

    bool operator==(const TopBar&) const = default;
};
// A chart's bars, highest value first.
using TopChart = std::vector<TopBar>;

// The eight charts in the order the ports are offered to them.
enum TopChartIndex : int {
    TOP_UTILIZATION,
    TOP_UTILIZATION_MAX,
    TOP_USAGE,
    TOP_USAGE_MAX,
    TOP_BROADCASTS,
    TOP_BROADCASTS_MAX,
    TOP_ERRORS,
    TOP_ERRORS_MAX,
    TOP_CHARTS
};
using TopCharts = std::array<TopChart, TOP_CHARTS>;

// Whether a bar of the value would get a place: the chart is not full, or
// its last bar is lower.
bool TakesTopBar(const TopChart& chart, double dValue);
// Offers one bar: it goes before the first lower bar, or at the end of a
// chart that is not full; a value equal to a bar present goes after it.
// A time text (seconds since 1970) adds "Last seen" with its local date and
// time to the detail text. The chart keeps its first ten bars.
void InsertTopBar(TopChart& chart, double dValue, std::string_view strTime, std::string strDetail, std::string strLabel,
                  std::string strKey);

class CTopTenRanking {
public:
    CTopTenRanking(const HubDevices& devices, const HubPorts& ports, const std::vector<std::string>& arrPreferred,
                   const CViewerSettings& options);

    // The address a device is shown by, and its title: by the view's
    // "names" option its name, system name or address, else its address.
    std::string DeviceAddress(const CDbItem& device) const;
    std::string DisplayName(const CDbItem& device) const;
    // The title of the selected device; none when the snapshot lacks it.
    std::optional<std::string> SelectedTitle(std::string_view strSelected) const;

    // The trunk ports: with no device selected every linked device's uplink
    // and downlink; with one, its own uplink (unless its downlink lies on
    // itself) and the downlinks of the devices hanging on it.
    std::unordered_set<std::string> TrunkPorts(std::string_view strSelected) const;

    // The eight charts over every port (of the selected device, when one
    // is) that passes the kind and trunk filters. Ports are visited device
    // by device; among equal values the port visited first ranks first.
    TopCharts RebuildCharts(std::string_view strSelected) const;

    // A walk of this many ports or more is cut into slices ranked side by
    // side (SpreadWork), which give the same charts. A port is quick to
    // rank: slices this long keep the threads worth their start.
    size_t m_nPortsPerSlice = 20000;

private:
    const HubDevices& m_devices;
    const HubPorts& m_ports;
    const std::vector<std::string>& m_arrPreferred;
    const CViewerSettings& m_options;
};
