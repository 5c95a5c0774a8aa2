/*
 * Describes a settings panel purely as data: a nested table of sections and option rows goes to
 * the CSettingsAreaPanel base, and no behaviour is added here. Each row ties its label to a
 * CZandrelDoc field through a member pointer, so the base can reach a setting without knowing its
 * name.
 */
#include "viewer/settings/devices/SettingsDevices.h"

#include "common/settings/ZandrelDoc.h"

// Values are matched to fields by position, so a new row must follow its neighbours' order; the
// discovery rows end after the member pointer and leave the later fields at their defaults.
CSettingsDevices::CSettingsDevices(const SettingsContext& context, QWidget* pParent)
    : CSettingsAreaPanel(
        context,
        {SettingsArea::Devices,
         "Devices Settings",
         {{"Scanning Options",
           "Use the check boxes to setup the preferred Zandrel devices scanning that best suites your needs.",
           {{1001, "Enable automatic scanning of new devices every:", 0, &CZandrelDoc::m_nDevicesScanMinutes, 1035,
             "minutes.", 1},
            {1002, "Enable auto-remove devices that were inactive for:", 0, &CZandrelDoc::m_nDevicesKeepDays, 1036,
             "days.", 10}}},
          {"Discovery Options",
           "Use the check boxes below to setup the preferred Zandrel devices discovery options.",
           {{1004, "Enable devices discovery from local default gateway (recommended).", 0,
             &CZandrelDoc::m_bDevicesFromGateway},
            {1014, "Enable devices discovery from local direct networks (recommended).", 0,
             &CZandrelDoc::m_bDevicesFromLocalNetworks},
            {1144, "Enable devices discovery from remote routers (recommended).", 0,
             &CZandrelDoc::m_bDevicesFromRouters},
            {1143, "Enable devices discovery from remote networks...", 1262, &CZandrelDoc::m_bDevicesFromNetworks},
            {1182, "Enable specific devices discovery performance...", 1224, &CZandrelDoc::m_bScanPerformance},
            {1015, "Enable permanent devices connections...", 1272, &CZandrelDoc::m_bPermanentConnections},
            {1016, "Enable devices exclude list...", 1180, &CZandrelDoc::m_bDevicesExcludeList}}}}},
        pParent)
{
}
