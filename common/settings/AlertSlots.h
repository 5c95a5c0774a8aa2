// The alert vocabulary: the slot (0 to 14) of an alert's type and current
// value in the settings' title and description lists.
#pragma once

#include <string_view>

// The slot of the type; "Device State" and "Port State" need a current value
// of "up" or "down". -1 when nothing matches.
int AlertTemplateSlot(std::string_view strType, std::string_view strCurrent);
