#pragma once
// The user's alert archives: files the user names, laid out as the alert
// log (one map of alert keys to alerts), whatever the name says. Written
// whole through a temporary file and read only through the archive reader,
// which checks every class and bounds every count by the bytes left.
#include "common/archive/ObMap.h"
#include "common/records/AlertItem.h"

#include <optional>
#include <string>

// strPath with ".log" appended unless it ends in ".log" already.
std::string AlertArchivePath(const std::string& strPath);

// Writes the alerts to strPath (replacing it whole, never leaving a torn
// file); an empty text, or why it failed.
std::string WriteAlertArchive(const std::string& strPath, const CObMap<CAlertItem>& alerts);

// The alerts of an archive; nothing when the file is missing, cannot be
// read or is not an alert archive whole.
std::optional<CObMap<CAlertItem>> ReadAlertArchive(const std::string& strPath);
