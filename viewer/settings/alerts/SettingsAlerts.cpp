/*
 * Hands the area panel a table of six switches in two groups, scanning and forwarding, and adds no
 * behaviour of its own. A row joins its texts and numbers to a field of CZandrelDoc through a
 * pointer to member.
 */
#include "viewer/settings/alerts/SettingsAlerts.h"

#include "common/settings/ZandrelDoc.h"

// A row's text and its member pointer must be changed together: nothing else here ties the words
// to the field.
CSettingsAlerts::CSettingsAlerts(const SettingsContext& context, QWidget* pParent)
    : CSettingsAreaPanel(
        context,
        {SettingsArea::Alerts,
         "Alerts Settings",
         {{"Scanning Options",
           "Use the check boxes to setup the preferred Zandrel alerts scanning that best suites your needs.",
           {{1001, "Enable automatic scanning of real-time alerts (recommended)...", 1050, &CZandrelDoc::m_bAlertsScan},
            {1002, "Enable alert bars scanning on devices monitor (recommended)...", 1195,
             &CZandrelDoc::m_bAlertBars}}},
          {"Forwarding Options",
           "Use the check boxes to have Zandrel automatically forward alerts using your preferred methods.",
           {{1004, "Enable Zandrel E-mail alerts...", 1045, &CZandrelDoc::m_bEmailAlerts},
            {1014, "Enable Zandrel SNMP traps alerts...", 1046, &CZandrelDoc::m_bTrapAlerts},
            {1144, "Enable Zandrel SYSLOG message alerts...", 1267, &CZandrelDoc::m_bSyslogAlerts},
            {1143, "Enable Zandrel Run-Command alerts forwarding...", 1297, &CZandrelDoc::m_bRunAlerts}}}}},
        pParent)
{
}
