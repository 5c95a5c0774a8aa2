#pragma once
// The "Usage Options" page of "Severity Options": the five usage levels of
// the devices monitor's alert bars (see CSettingsAlertsLevels).
#include "viewer/settings/alerts/SettingsAlertsLevels.h"

class CSettingsAlertsUsage : public CSettingsAlertsLevels {
    Q_OBJECT
public:
    explicit CSettingsAlertsUsage(const SettingsContext& context, QWidget* pParent = nullptr);
};
