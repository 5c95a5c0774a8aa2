#pragma once
// The "Local" page of the nodes' "Networks Options": nodes from the local
// ARP table and from a sweep of the first local class C subnets.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>

class CSettingsNodesLocal : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsNodesLocal(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Local"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;
    void SetDefault(); // ticks both boxes

    QCheckBox* m_pArp;     // 1001
    QCheckBox* m_pSubnets; // 1002
};
