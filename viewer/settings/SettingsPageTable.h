#pragma once
// The settings pages by class name: each area adds a line per page to the
// table in SettingsPageTable.cpp. A page the table does not hold yet is an
// empty page under its class name, which writes nothing. The table knows
// the pages of every area's folder, so it is the settings window's, above
// them, and so is running a sheet of the kit's sheet table with its pages.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"
#include "viewer/settings/kit/SettingsSheets.h"

#include <QString>

#include <memory>

using SettingsPageMaker = std::unique_ptr<CSettingsPage> (*)(const SettingsContext& context);

// The maker of a page class; null when the table has none.
SettingsPageMaker FindSettingsPage(const char* pszClass);
std::unique_ptr<CSettingsPage> MakeSettingsPage(const char* pszClass, const SettingsContext& context);

class QWidget;

// Runs a sheet modally over pParent with its pages (strCaption, when not
// empty, in place of the table's caption); true after OK.
bool RunSettingsSheet(const SheetSpec& sheet, const SettingsContext& context, QWidget* pParent,
                      const QString& strCaption = {});
