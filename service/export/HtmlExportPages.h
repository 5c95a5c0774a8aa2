// The four exported pages (devices, ports, nodes, alerts): which records
// become rows and what each column slot of a row holds. A page's column list
// (settings) holds one entry per slot, slot 0 first: a non-empty entry
// switches the slot on and is its caption; an empty entry, or a slot past
// the end of the list, is off.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "service/core/Collections.h"
#include "service/export/HtmlPage.h"

class CZandrelDoc;

enum HtmlPageKind : int {
    HTML_PAGE_DEVICES = 0,
    HTML_PAGE_PORTS = 1,
    HTML_PAGE_NODES = 2,
    HTML_PAGE_ALERTS = 3,
};
inline constexpr HtmlPageKind kHtmlPageKinds[] = {HTML_PAGE_DEVICES, HTML_PAGE_PORTS, HTML_PAGE_NODES,
                                                   HTML_PAGE_ALERTS};

// The number of column slots of the page: 21, 21, 10, 6.
int HtmlPageSlots(HtmlPageKind nKind);
// The page's name (its file name without ".htm", shown in its heading) and
// its column list in the settings.
const std::string& HtmlPageName(const CZandrelDoc& doc, HtmlPageKind nKind);
const std::vector<std::string>& HtmlPageColumns(const CZandrelDoc& doc, HtmlPageKind nKind);
// The slots that are on, in slot order; empty when none is.
std::vector<int> HtmlPageActiveSlots(const CZandrelDoc& doc, HtmlPageKind nKind);
// A page with the captions of those slots and no rows yet.
CHtmlPage MakeHtmlPage(const CZandrelDoc& doc, HtmlPageKind nKind);

// What the rows of one pass read of the settings, looked up once.
class CHtmlExportSettings {
public:
    explicit CHtmlExportSettings(const CZandrelDoc& doc);
    const CZandrelDoc& m_doc;
    bool IsDeviceUnmanaged(std::string_view strDevice) const { return m_unmanagedDevices.contains(strDevice); }
    bool IsPortUnmanaged(std::string_view strPortKey) const { return m_unmanagedPorts.contains(strPortKey); }

private:
    std::unordered_set<std::string_view> m_unmanagedDevices;
    std::unordered_set<std::string_view> m_unmanagedPorts;
};

// Each Append...Row adds the record's row with the cells of the given slots
// and returns true, or returns false, adding nothing, when the record is
// not a row of the page.

// Devices: every device not marked removed. The device map gives the parent
// device's address.
bool AppendDeviceRow(CHtmlPage& page, const std::vector<int>& arrSlots, const CDbItem& device,
                     const CHtmlExportSettings& settings, const CDbMap& devices);
// Ports: every port not marked removed; pDevice is the port's device record
// (null when the device map has none).
bool AppendPortRow(CHtmlPage& page, const std::vector<int>& arrSlots, const CDbItem& port,
                   const CHtmlExportSettings& settings, const CDbItem* pDevice);
// Nodes: every node not marked removed whose MAC is neither a device key nor
// the physical address of a port (removed ports included).
bool AppendNodeRow(CHtmlPage& page, const std::vector<int>& arrSlots, const CDbItem& node, const CDbMap& devices,
                   const std::unordered_set<std::string>& portAddresses);
// Alerts: every alert not marked removed.
bool AppendAlertRow(CHtmlPage& page, const std::vector<int>& arrSlots, const std::string& strKey,
                    const CAlertItem& alert, const CHtmlExportSettings& settings);

// The physical addresses of every port of the map, for AppendNodeRow.
std::unordered_set<std::string> PortPhysicalAddresses(const CDbMap& ports);

// Cell values.
// sysUpTime (hundredths of a second, read as a floating-point number) as
// days, hours, minutes and seconds: "%D:%H:%M:%S", the seconds rounded.
std::string FormatUptimeText(std::string_view strUpTime);
// The description with every character outside 0x20 to 0x7E, and every '"',
// "'" and ";", replaced by a blank.
std::string CleanDescriptionText(std::string_view strDescr);
// The date text of a decimal seconds text (an empty text counts as 0).
std::string SecondsDateText(std::string_view strSeconds);
// The alert's title (or, with bDescription, its description) from the
// settings' lists by its type and current value, with its tokens replaced.
std::string ExportAlertText(const CZandrelDoc& doc, const CAlertItem& alert, bool bDescription);
