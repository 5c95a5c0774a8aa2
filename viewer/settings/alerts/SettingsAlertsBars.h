#pragma once
// The "General" page of "Severity Options": the four kinds of ports the
// devices monitor's alert bars count.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>

#include <array>

class CSettingsAlertsBars : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsAlertsBars(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "General"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    std::array<QCheckBox*, 4> m_arrBoxes {}; // 1001, 1002, 1004, 1014
};
