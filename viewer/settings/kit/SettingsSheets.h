#pragma once
// The settings sheets as data: each sheet's caption, the panel and control
// that open it, its target and its pages in tab order (by class name). The
// pages themselves are made through the page table (SettingsPageTable, in
// the settings window's folder above the areas), so an area adds its pages
// there and its panel only names the control.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsSheet.h"

#include <array>
#include <span>

enum class SettingsArea {
    Local,
    Access,
    Snmp,
    Devices,
    Nodes,
    Alerts,
    ScanOptions, // the monitor summary's scan options box
};

struct SheetSpec {
    unsigned nCaption; // string id; 0: the opener names the sheet
    SettingsArea area; // where the opener is
    int nOpener;       // the opening link's or button's control id (0: by caption)
    CSettingsSheet::Target target;
    std::array<const char*, 4> arrPages; // page classes in tab order, then nulls
};

std::span<const SheetSpec> SettingsSheets();
// The sheet that a control of an area opens; null when it opens none.
const SheetSpec* FindSheet(SettingsArea area, int nOpener);
// The sheet of an area with a caption string id.
const SheetSpec* FindSheetByCaption(SettingsArea area, unsigned nCaption);
