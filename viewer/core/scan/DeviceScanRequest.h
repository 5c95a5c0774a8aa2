#pragma once
// One address scan as the viewer asks for it: the request is an entry of the
// settings' scan-address list, handed to the service with one settings
// change; the service writes the progress into "Zandrel.dsm", keyed by the
// address, and keeps a finished entry for as long as the address stays
// requested.
#include "common/records/ScanDeviceItem.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/scan/ScanRequestFlow.h"

#include <array>
#include <string>

// What the device-scan file says of an address.
using DeviceScanLook = ScanLook;
DeviceScanLook FindDeviceScan(const std::string& strFolder, const std::string& strAddress, CScanDeviceItem& out);

// Appends the address to the request list unless it is listed already.
CDataHub::SettingsChange RequestDeviceScan(CDataHub& hub, const std::string& strAddress);

// The images of the five step rows (SNMP, Bridge-MIB, exclude list,
// discovery options, database).
enum ScanStepImage : int {
    SCAN_STEP_IDLE = 0,
    SCAN_STEP_CURRENT = 1,
    SCAN_STEP_PASSED = 2,
    SCAN_STEP_FAILED = 3
};
inline constexpr int kScanSteps = 5;
using ScanStepImages = std::array<int, kScanSteps>;

// Marks the rows by the entry's progress: the rows of the passed checks
// passed, the row of its step current; once done, that row and the ones
// below it failed. A step outside 0 to 5 counts as the nearest of them.
void ApplyDeviceScan(const CScanDeviceItem& item, ScanStepImages& arrImages);
// The outcome text of a finished entry, "$MAC" replaced by its MAC.
std::string DeviceScanOutcome(const CScanDeviceItem& item);
