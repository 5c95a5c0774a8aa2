#pragma once
// How much of one device the service manages, as four lists of the settings
// document say it: the device with its ports, the device without its
// ports, or nothing; which of its ports; which of its addresses it is
// queried by. Entries are compared whole and case-sensitively; a port's key
// is the device MAC, "/" and its interface index; a preferred address is a
// KeyValueEntry of the MAC and the address.
#include "common/settings/ZandrelDoc.h"

#include <optional>
#include <string>
#include <vector>

enum class DeviceManageState {
    Managed,      // neither unmanaged nor without ports
    WithoutPorts, // in m_arrDevicesWithoutPorts only
    Unmanaged,    // in m_arrUnmanagedDevices (whatever the other list says)
};

DeviceManageState GetDeviceManageState(const CZandrelDoc& doc, const std::string& strMac);

// The key of a port of the device in m_arrUnmanagedPorts.
std::string DevicePortKey(const std::string& strMac, const std::string& strIfIndex);
bool IsPortManaged(const CZandrelDoc& doc, const std::string& strMac, const std::string& strIfIndex);

// What the administrator chose for a device.
struct DeviceManagement {
    std::string strMac;
    DeviceManageState state = DeviceManageState::Managed;
    // Each port of the device with whether it stays managed; read only when
    // the device stays managed (with or without its ports): an unmanaged
    // device's port entries stay as they were.
    struct Port {
        std::string strIfIndex;
        bool bManaged = true;
    };
    std::vector<Port> arrPorts;
    // The chosen address, when the device has several: its place in the
    // device's list and the address. The first address needs no entry.
    struct Address {
        size_t nIndex = 0;
        std::string strAddress;
    };
    std::optional<Address> preferred;
};

// Writes the choice into the four lists: an entry that is there and
// should not be loses its first occurrence; one that should be and is not
// is appended. Nothing else of the document changes.
void ApplyDeviceManagement(CZandrelDoc& doc, const DeviceManagement& choice);
