/*
 * Reads and writes how a device, its ports and its preferred address are managed, as entries in
 * string lists of the settings document. The lists name exceptions: a device or port found in none
 * of them is managed. ApplyDeviceManagement edits the document passed in and leaves saving it to
 * the caller.
 */
#include "viewer/core/scan/DeviceManagement.h"

#include "common/settings/SettingsEntries.h"

#include <algorithm>

namespace {

bool Holds(const std::vector<std::string>& arr, const std::string& str)
{
    return std::find(arr.begin(), arr.end(), str) != arr.end();
}

// Makes the list hold the entry (appended) or lose its first occurrence.
void Keep(std::vector<std::string>& arr, const std::string& str, bool bHeld)
{
    const auto it = std::find(arr.begin(), arr.end(), str);
    if (bHeld && it == arr.end())
        arr.push_back(str);
    else if (!bHeld && it != arr.end())
        arr.erase(it);
}

} // namespace

DeviceManageState GetDeviceManageState(const CZandrelDoc& doc, const std::string& strMac)
{
    // The unmanaged list is asked first, so a device in both lists counts as unmanaged.
    if (Holds(doc.m_arrUnmanagedDevices, strMac))
        return DeviceManageState::Unmanaged;
    if (Holds(doc.m_arrDevicesWithoutPorts, strMac))
        return DeviceManageState::WithoutPorts;
    return DeviceManageState::Managed;
}

std::string DevicePortKey(const std::string& strMac, const std::string& strIfIndex)
{
    return strMac + "/" + strIfIndex;
}

bool IsPortManaged(const CZandrelDoc& doc, const std::string& strMac, const std::string& strIfIndex)
{
    return !Holds(doc.m_arrUnmanagedPorts, DevicePortKey(strMac, strIfIndex));
}

void ApplyDeviceManagement(CZandrelDoc& doc, const DeviceManagement& choice)
{
    const std::string& strMac = choice.strMac;
    // Both lists are set for every choice, so a device going from WithoutPorts to Unmanaged leaves
    // one list as it enters the other.
    Keep(doc.m_arrUnmanagedDevices, strMac, choice.state == DeviceManageState::Unmanaged);
    Keep(doc.m_arrDevicesWithoutPorts, strMac, choice.state == DeviceManageState::WithoutPorts);
    if (choice.state != DeviceManageState::Unmanaged)
        for (const DeviceManagement::Port& port : choice.arrPorts)
            Keep(doc.m_arrUnmanagedPorts, DevicePortKey(strMac, port.strIfIndex), !port.bManaged);

    // With no address chosen, an existing preference stays as it is.
    if (!choice.preferred)
        return;
    // The slash ends the MAC, so a key that merely begins with the same characters does not match.
    // The search relies on entries starting with the MAC and a slash.
    const std::string strPrefix = strMac + "/";
    const auto it = std::find_if(doc.m_arrPreferredAddresses.begin(), doc.m_arrPreferredAddresses.end(),
                                 [&](const std::string& str) { return str.starts_with(strPrefix); });
    const std::string strEntry = FormatKeyValueEntry(strMac, choice.preferred->strAddress);
    if (choice.preferred->nIndex == 0) {
        // The first address is the one used without an entry.
        if (it != doc.m_arrPreferredAddresses.end())
            doc.m_arrPreferredAddresses.erase(it);
    } else if (it != doc.m_arrPreferredAddresses.end()) {
        *it = strEntry;
    } else {
        doc.m_arrPreferredAddresses.push_back(strEntry);
    }
}
