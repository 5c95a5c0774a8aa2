#pragma once
// The daemon's own configuration: ZANDREL_... variables of its environment
// (the unit takes them from /etc/default/zandrelsrv).
//
// A switch is on only when its value is "1", "yes" or "true"; absent or any
// other value is off, so every switch defaults to the safe side.
bool IsConfigSwitchOn(const char* pszName);
