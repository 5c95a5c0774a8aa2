#pragma once
// The Nodes area: how often nodes are looked for and dropped, and the node
// discovery sources with links to their sheets.
#include "viewer/settings/kit/SettingsAreaPanel.h"

class CSettingsNodes : public CSettingsAreaPanel {
    Q_OBJECT
public:
    explicit CSettingsNodes(const SettingsContext& context, QWidget* pParent = nullptr);
};
