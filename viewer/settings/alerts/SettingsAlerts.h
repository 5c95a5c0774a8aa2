#pragma once
// The Alerts area: the switches that raise alerts and show alert bars, and
// the four forwarding channels, each with the link to its options sheet.
#include "viewer/settings/kit/SettingsAreaPanel.h"

class CSettingsAlerts : public CSettingsAreaPanel {
    Q_OBJECT
public:
    explicit CSettingsAlerts(const SettingsContext& context, QWidget* pParent = nullptr);
};
