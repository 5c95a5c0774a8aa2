// The daily alert archive: a file per local day in the settings' archive
// folder, "%Y%m%d_AutoArchive.log", holding the day's alerts in the alert
// log's layout.
#pragma once

#include <cstdint>
#include <string>

class CAlertItem;

// Adds a copy of the alert under its key to the archive of the day of nTime
// in the folder open as dfd: reads the day's file (a missing one is empty),
// writes the whole map to the day's name followed by ".tmp" (created anew,
// never through a link), and renames that over the day's file. A day's file
// that exists but cannot be read whole is left as it is and nothing is
// written. Returns 0 or an errno value (EBADMSG for malformed content).
int AppendToAutoArchive(int dfd, int64_t nTime, const std::string& strKey, const CAlertItem& alert);
