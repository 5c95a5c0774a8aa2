#pragma once
// The device page of the devices monitor ("Learn more about this
// device..."): the device's identity, system values and place in the switch
// topology, then one section per port ordered by interface index. Built
// from the hub's snapshots and the settings snapshot; every text from the
// records is HTML-escaped.
#include <string>
#include <string_view>

struct HubDevices;
struct HubPorts;
class CZandrelDoc;
class CDbItem;

// The device's MAC, shown IP address and shown name, as the devices list
// has them.
std::string BuildDevicePage(std::string_view strMac, std::string_view strIp, std::string_view strName,
                            const HubDevices& devices, const HubPorts& ports, const CZandrelDoc& settings);

// The device's identity, system values and links as key/value rows of the
// narrow table: strMac and strIp fill the first two rows. bEscapeSysValues:
// the system name, contact, location and description pass through
// EscapeHtmlValue first (the map's page asks for it).
void AppendDeviceRows(std::string& strPage, const CDbItem& device, std::string_view strMac, std::string_view strIp,
                      const HubDevices& devices, const HubPorts& ports, const CZandrelDoc& settings,
                      bool bEscapeSysValues = false);

// A system uptime in hundredths of a second as days, hours, minutes and
// seconds: "12:03:07:45" (days unpadded, the rest two digits each).
std::string UptimeText(std::string_view strHundredths);
