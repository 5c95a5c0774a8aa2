#pragma once
// The seven switchable scanners of the settings document, in the order the
// scan options and scan status panels walk them: ports, MAC, IP, names,
// types, VLANs, users.
#include "common/settings/ZandrelDoc.h"

#include <array>
#include <cstdint>

inline constexpr size_t kScannerRows = 7;
inline constexpr std::array<int32_t CZandrelDoc::*, kScannerRows> kScannerSwitches {
    &CZandrelDoc::m_bScanPorts, &CZandrelDoc::m_bScanMac,   &CZandrelDoc::m_bScanIp,    &CZandrelDoc::m_bScanNames,
    &CZandrelDoc::m_bScanTypes, &CZandrelDoc::m_bScanVlans, &CZandrelDoc::m_bScanUsers,
};
