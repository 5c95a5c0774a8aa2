#pragma once
// The devices as the connection page and its editor list them: each by its
// name, its preferred address or its key, with the key kept beside the
// text (devices may share a name), sorted as users read them: names and
// keys without regard to case, addresses as numbers (10.0.0.9 before
// 10.0.0.10); equal texts keep their order.
#include "common/records/DbItem.h"

#include <QString>

#include <string>
#include <vector>

enum class DeviceDisplay {
    Name = 1,
    Address = 2,
    Key = 3,
};

struct DeviceDisplayEntry {
    QString strText;
    std::string strKey;
};

// The text of a device: its name (else its sysName, else its address), its
// preferred address, or its key.
QString DeviceDisplayText(const CDbItem& device, DeviceDisplay mode, const std::vector<std::string>& arrPreferred);
// Sorts the entries (stable) by the mode's order.
void SortDeviceDisplay(std::vector<DeviceDisplayEntry>& arrEntries, DeviceDisplay mode);
