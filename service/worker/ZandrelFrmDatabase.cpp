// The worker's start-up housekeeping: the purges of the database
// (CServiceDatabase) and of the alert log (CAlertLog) with the keep days of
// the settings in force.
#include "service/worker/ZandrelFrm.h"

#include "common/settings/ZandrelDoc.h"

void CZandrelFrm::PurgeDevices()
{
    m_database.PurgeDevices(GetDoc()->m_nDevicesKeepDays);
}

void CZandrelFrm::PurgeNodes()
{
    m_database.PurgeNodes(GetDoc()->m_nNodesKeepDays);
}

void CZandrelFrm::PurgeAlerts()
{
    m_alertLog.PurgeAlerts(Now(), GetDoc()->m_nAlertsKeepDays);
}
