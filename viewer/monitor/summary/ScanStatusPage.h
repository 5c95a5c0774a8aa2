#pragma once
// The scan status page: what each of the service's eight scanners is doing
// and when its last finished pass ran, from the scanner status file.
#include "viewer/core/hub/DataFileReads.h"

#include <string>
#include <string_view>

// A stored time ("%ld" seconds since 1970) as the page shows it: the local
// date and time, the date alone at local midnight. Read like atol (leading
// blanks, digits up to the first other character, 0 without any); a
// negative number gives an empty text.
std::string ScanStatusTimeText(std::string_view strSeconds);

// The page of the eight groups (in file order: IP, MAC, names, ports,
// types, VLANs, users, devices), devices first.
std::string BuildScanStatusPage(const ScanStatusGroups& groups);

// Reads "Zandrel.stf" of strFolder into groups only when the whole file was
// read; a missing, locked or damaged file leaves every text as it was.
bool ReadScanStatusInto(const std::string& strFolder, ScanStatusGroups& groups);
