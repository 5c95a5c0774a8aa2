#pragma once
// What every alert channel does with the alert it took from its queue: the
// texts it builds and the destinations whose filters accept the alert.
#include <string>
#include <string_view>

#include "common/records/AlertItem.h"
#include "common/settings/SettingsEntries.h"

struct AlertTexts {
    std::string strTitle;
    std::string strDescription;
    std::string strSeverity;
};

// The title and description templates with "$port", "$before", "$current"
// and "$severity" replaced by the alert's values (a value put in is not
// searched again for its own token).
AlertTexts FillAlertTexts(std::string_view strTitle, std::string_view strDescription, std::string_view strSeverity,
                          const CAlertItem& alert);

// The e-mail subject and body and the command parameters: "$date" (the
// alert time text), then "$mac", "$ip", "$name", "$alert" (the title) and
// "$description" replaced at every occurrence.
std::string FillMessageTokens(std::string_view strTemplate, std::string_view strDate, const CAlertItem& alert,
                              const AlertTexts& texts);

// The alert time text of an alert key: its second as local date and time.
std::string AlertTimeText(std::string_view strKey);

// True when the entry has no filter, or when one term of its filter matches:
// MAC, address, name or alert type of the alert, or strDescription, the
// description as the channel built it.
bool DestinationAccepts(const AlertDestinationEntry& entry, const CAlertItem& alert, std::string_view strDescription);
