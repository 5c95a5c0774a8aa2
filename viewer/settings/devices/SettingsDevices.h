#pragma once
// The Devices area: how often devices are looked for and dropped, and the
// discovery sources with links to their sheets.
#include "viewer/settings/kit/SettingsAreaPanel.h"

class CSettingsDevices : public CSettingsAreaPanel {
    Q_OBJECT
public:
    explicit CSettingsDevices(const SettingsContext& context, QWidget* pParent = nullptr);
};
