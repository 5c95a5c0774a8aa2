#pragma once
// The rules every layer of the network map shares, each written once: a
// device's address and title, a port's state word and kind, the colour of
// a link by port speed, a device's downlink device, VLAN lists.
#include "viewer/views/controls/LinkColours.h"
#include "viewer/views/controls/NetMapNode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDbItem;
struct CViewerSettings;

// The label fill of every node the layers make.
inline constexpr MapColour kMapLabelBack = MapRgb(236, 233, 216);
// The line of the root and VLAN nodes, and of links without a port.
inline constexpr MapColour kMapGreyLink = kOtherLinkColour;

// The address a device is shown by (its preferred address).
std::string MapDeviceAddress(const CDbItem& device, const std::vector<std::string>& arrPreferredAddresses);
// Name, else system name, else the address.
std::string MapDeviceTitle(const CDbItem& device, const std::string& strAddress);
// Name, else system name: the value of a device's "Name" pair.
std::string MapDeviceName(const CDbItem& device);

// "unmanaged", "up", "down" or "" (administrative state neither up nor
// down on a managed port), from the port's administrative state and up
// flag. pDevice is the port's device, null when the hub does not hold it
// (which counts as active).
std::string_view PortStateWord(std::string_view strAdminStatus, bool bPortUp, const CDbItem* pDevice,
                               bool bDeviceUnmanaged, bool bPortUnmanaged);

// The colour of a link from the port's speed text (SpeedColour of
// LinkColours.h, which the legend shows); grey without a port record.
MapColour SpeedColour(const CDbItem* pPort);

// The kinds of ports by their type text.
enum class PortKind {
    Standard,
    Wireless,
    Virtual,
    Other
};
bool IsWirelessType(std::string_view strType);
// The kind a port is shown as, tried in the order standard, wireless,
// virtual, other, each only while its view option is on; empty when every
// try fails (a port of a kind whose option is off is not shown as other).
std::optional<PortKind> ShownPortKind(std::string_view strType, const CViewerSettings& options);

// The device a device hangs on: its downlink port up to the first "/".
std::string_view DownlinkDevice(const CDbItem& device);
// The MAC of an explored device's key: "MAC", or "MAC@VLAN" for a device
// explored inside a VLAN.
std::string_view ExploredDeviceMac(std::string_view strKey);
// The text after the first "/" of a port key (the ifIndex); the whole key
// without "/".
std::string_view PortKeyIfIndex(std::string_view strPortKey);
// The entries of a ";"-separated list; the text after the last ";" is an
// entry too (so "1;2;" gives "1", "2" and "").
std::vector<std::string_view> SplitVlanList(std::string_view strList);
