// What both exports (HTML pages and database tables) write of a record:
// which records become rows and the text of each column slot. The slots,
// slot 0 first: devices 21, ports 21, nodes 10, alerts 6.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "service/core/Collections.h"

class CZandrelDoc;

enum ExportTableKind : int {
    EXPORT_DEVICES = 0,
    EXPORT_PORTS = 1,
    EXPORT_NODES = 2,
    EXPORT_ALERTS = 3,
};
inline constexpr ExportTableKind kExportTableKinds[] = {EXPORT_DEVICES, EXPORT_PORTS, EXPORT_NODES, EXPORT_ALERTS};

// The number of column slots of the table: 21, 21, 10, 6.
int ExportTableSlots(ExportTableKind nKind);
// The slots of a column list that are on (non-empty entries), in slot order;
// entries past the table's slots are left out.
std::vector<int> ExportActiveSlots(const std::vector<std::string>& arrColumns, ExportTableKind nKind);

// What the rows of one pass read of the settings, looked up once.
class CExportSettings {
public:
    explicit CExportSettings(const CZandrelDoc& doc);
    const CZandrelDoc& m_doc;
    bool IsDeviceUnmanaged(std::string_view strDevice) const { return m_unmanagedDevices.contains(strDevice); }
    bool IsPortUnmanaged(std::string_view strPortKey) const { return m_unmanagedPorts.contains(strPortKey); }

private:
    std::unordered_set<std::string_view> m_unmanagedDevices;
    std::unordered_set<std::string_view> m_unmanagedPorts;
};

// Which records become rows. Devices, ports and alerts: those not marked
// removed. Nodes: those not marked removed whose MAC is neither a device key
// nor the physical address of a port (removed ports included).
bool IsExportedDevice(const CDbItem& device);
bool IsExportedPort(const CDbItem& port);
bool IsExportedNode(const CDbItem& node, const CDbMap& devices, const std::unordered_set<std::string>& portAddresses);
bool IsExportedAlert(const CAlertItem& alert);
// The physical addresses of every port of the map, for IsExportedNode.
std::unordered_set<std::string> PortPhysicalAddresses(const CDbMap& ports);

// The texts of a row's slots. The device map gives the parent device's
// address; the device's description is written as stored.
std::string DeviceCellText(int nSlot, const CDbItem& device, const CExportSettings& settings, const CDbMap& devices);

// A port's managed and activity state: managed unless its device or the port
// is listed as unmanaged; its activity reads "unmanaged" when it is not
// managed or its device (pDevice, null when the device map has none, which
// counts as active) is inactive.
struct CExportPortState {
    bool bManaged = true;
    bool bActivityUnmanaged = false;
};
CExportPortState ExportPortState(const CDbItem& port, const CExportSettings& settings, const CDbItem* pDevice);
std::string PortCellText(int nSlot, const CDbItem& port, CExportPortState state);
std::string NodeCellText(int nSlot, const CDbItem& node);
std::string AlertCellText(int nSlot, const std::string& strKey, const CAlertItem& alert, const CZandrelDoc& doc);

// Cell values.
// sysUpTime (hundredths of a second, read as a floating-point number) as
// days, hours, minutes and seconds: "%D:%H:%M:%S", the seconds rounded.
std::string FormatUptimeText(std::string_view strUpTime);
// The date text of a decimal seconds text (an empty text counts as 0).
std::string SecondsDateText(std::string_view strSeconds);
// The alert's title (or, with bDescription, its description) from the
// settings' lists by its type and current value, with its tokens replaced.
std::string ExportAlertText(const CZandrelDoc& doc, const CAlertItem& alert, bool bDescription);
