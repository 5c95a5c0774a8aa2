#pragma once
// The "Errors Options" page of "Severity Options": the five errors levels of
// the devices monitor's alert bars (see CSettingsAlertsLevels).
#include "viewer/settings/alerts/SettingsAlertsLevels.h"

class CSettingsAlertsErrors : public CSettingsAlertsLevels {
    Q_OBJECT
public:
    explicit CSettingsAlertsErrors(const SettingsContext& context, QWidget* pParent = nullptr);
};
