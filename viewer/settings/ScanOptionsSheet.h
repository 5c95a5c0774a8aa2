#pragma once
// The settings sheets of the monitor's scan options box (node types, VLAN
// names, user names), run by their caption ids.
#include "viewer/settings/kit/SettingsContext.h"

class QWidget;

// Runs the scan options sheet with the caption id modally over pParent;
// false after Cancel or for a caption that has no such sheet.
bool RunScanOptionsSheet(unsigned nCaption, const SettingsContext& context, QWidget* pParent);
