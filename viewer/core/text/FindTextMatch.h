#pragma once
// Whether a record of the hub is the one a user's find text names: the
// view option panels look the typed or picked text up this way before they
// search their view for the record's key. Letter case never matters; an
// empty text names nothing.
#include "common/records/DbItem.h"

#include <string_view>

// True when strText is the whole address list or one whole ";"-separated
// entry of it: "10.0.0.2" is in "10.0.0.2;10.0.1.2;" while "0.0.2" is not.
bool AddressListHolds(std::string_view strList, std::string_view strText);

// The part of a host name before its first "." (the whole name without one).
std::string_view FirstLabel(std::string_view strName);

// A device by its MAC, its address list or one entry of it, its system name,
// its name, or its name's first label.
bool DeviceMatchesText(const CDbItem& device, std::string_view strText);
// A port by its physical address or its alias.
bool PortMatchesText(const CDbItem& port, std::string_view strText);
// A node by its MAC, its address, its name or its name's first label.
bool NodeMatchesText(const CDbItem& node, std::string_view strText);
