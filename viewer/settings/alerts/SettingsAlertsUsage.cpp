/*
 * Supplies the title, explanation, accessible word, unit and document field for the usage levels;
 * CSettingsAlertsLevels does the rest.
 */
#include "viewer/settings/alerts/SettingsAlertsUsage.h"

#include "common/settings/ZandrelDoc.h"

CSettingsAlertsUsage::CSettingsAlertsUsage(const SettingsContext&, QWidget* pParent)
    : CSettingsAlertsLevels({"Usage Options",
                             "Set the preferred severity values that will be used for the devices usage bar.", "usage",
                             "%.", &CZandrelDoc::m_arrUsageLevels},
                            pParent)
{
}
