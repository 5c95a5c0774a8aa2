#pragma once
// One switch rescan as the device details dialog asks for it: the device's
// MAC in the settings' scan-now list; the service writes the progress into
// "Zandrel.sdl", keyed by the MAC.
#include "common/records/ScanSwitchItem.h"
#include "viewer/core/scan/ScanRequestFlow.h"

#include <string>

// Reads the switch-scan file; a Present entry is copied out.
ScanLook FindSwitchScan(const std::string& strFolder, const std::string& strMac, CScanSwitchItem& out);

// The status line of an entry: the stage of a running scan ("Scanning
// device...", "...ports...", "...mac addresses..."), the outcome of a
// finished one; empty for a stage it does not know.
std::string SwitchScanStatus(const CScanSwitchItem& item);
