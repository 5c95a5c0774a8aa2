#pragma once
// The server state line of the summary panel, as a string id.
#include "common/settings/ZandrelDoc.h"

#include <string>

// "Not Connected" when the settings document's title says so (its service
// is not asked then), or when the service's state cannot be read (-1);
// "Stopped" for 0; for a running service "Running Normally" when the port,
// MAC, IP and name scanners are all on, else "Running Partially".
unsigned ServerStateText(const std::string& strDocTitle, int nServiceState, const CZandrelDoc& doc);

// Whether the text needs the service's state: not for "Not Connected".
bool ServerStateNeedsService(const std::string& strDocTitle);
