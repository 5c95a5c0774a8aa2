/*
 * Supplies the errors texts, unit and document list to the shared levels page, whose base class
 * does the loading, ordering and storing.
 */
#include "viewer/settings/alerts/SettingsAlertsErrors.h"

#include "common/settings/ZandrelDoc.h"

CSettingsAlertsErrors::CSettingsAlertsErrors(const SettingsContext&, QWidget* pParent)
    : CSettingsAlertsLevels({"Errors Options",
                             "Set the preferred severity values that will be used for the devices errors bar.",
                             "errors", "p/s.", &CZandrelDoc::m_arrErrorsLevels},
                            pParent)
{
}
