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
#include "service/export/ExportCells.h"
#include "service/export/HtmlPage.h"

class CZandrelDoc;

using HtmlPageKind = ExportTableKind;
inline constexpr HtmlPageKind HTML_PAGE_DEVICES = EXPORT_DEVICES;
inline constexpr HtmlPageKind HTML_PAGE_PORTS = EXPORT_PORTS;
inline constexpr HtmlPageKind HTML_PAGE_NODES = EXPORT_NODES;
inline constexpr HtmlPageKind HTML_PAGE_ALERTS = EXPORT_ALERTS;
inline constexpr const HtmlPageKind (&kHtmlPageKinds)[4] = kExportTableKinds;
using CHtmlExportSettings = CExportSettings;

// The page's name (its file name without ".htm", shown in its heading) and
// its column list in the settings.
const std::string& HtmlPageName(const CZandrelDoc& doc, HtmlPageKind nKind);
const std::vector<std::string>& HtmlPageColumns(const CZandrelDoc& doc, HtmlPageKind nKind);
// The slots that are on, in slot order; empty when none is.
std::vector<int> HtmlPageActiveSlots(const CZandrelDoc& doc, HtmlPageKind nKind);
// A page with the captions of those slots and no rows yet.
CHtmlPage MakeHtmlPage(const CZandrelDoc& doc, HtmlPageKind nKind);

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

// The description with every character outside 0x20 to 0x7E, and every '"',
// "'" and ";", replaced by a blank.
std::string CleanDescriptionText(std::string_view strDescr);
