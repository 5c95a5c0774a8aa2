#pragma once
// What the user is told when a settings change was not saved: the text
// that names the fault's cause, with its path and the system's error text.
#include "viewer/core/config/ViewerSettingsFile.h"

#include <string>

// The string id of the fault's text. A denied access (EACCES, EPERM) to a
// file or the control socket is told as such; a fault with no cause keeps
// the general text.
unsigned SettingsFaultTextId(const SettingsFault& fault);

// That text with the fault's path and error text filled in.
std::string SettingsFaultText(const SettingsFault& fault);

// Tells the user, as an error, that a change was not saved and why.
struct SettingsContext;
void TellSettingsFault(const SettingsContext& context, const SettingsFault& fault);
