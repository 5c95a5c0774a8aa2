#pragma once
// The service's settings file: "Zandrel.ini" in the service's own folder
// (zpath::StateDir()), mode 0640 since it holds passwords.
#include <chrono>
#include <string>

#include "common/datafiles/DataFiles.h"

class CZandrelDoc;

// The service's open. Reads the settings file of strFolder into doc; when
// there is no such file, creates it with the first-run values (kept in doc).
// A file whose mode is not 0640 is set to 0640 (logged). Any other failure
// (unreadable, malformed, unknown version, or the file could not be created)
// is logged, leaves the file's content and doc untouched and returns false.
bool ServiceOpenSettings(CZandrelDoc& doc, const std::string& strFolder);

// The service's save. Replaces the settings file of strFolder with doc,
// atomically; a missing settings file is not created (false at once). Other
// failures are retried, up to five tries retryWait apart; the last failure
// is logged.
bool ServiceSaveSettings(const CZandrelDoc& doc, const std::string& strFolder,
                         std::chrono::milliseconds retryWait = std::chrono::seconds(1));
