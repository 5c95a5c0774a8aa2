#pragma once
// The "Threshold Options" page of "Alerts Options": the receive and
// transmit rates (0 to 99 %), the errors and broadcasts rates (0 to 9999
// per second; four digits at most, so a typed number always fits), each
// stored as -1 while its box is clear, and the five port filters. "Set
// default" gives 90, 90, 10, 500 and every filter on.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>
#include <QSpinBox>

#include <array>

class CSettingsAlertsThreshold : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsAlertsThreshold(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Threshold Options"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;
    void SetDefault(); // the "Set default" link

    std::array<QCheckBox*, 4> m_arrThresholdBoxes {}; // 1001, 1002, 1004, 1014
    std::array<QSpinBox*, 4> m_arrThresholds {};      // 1035, 1036, 1037, 1038
    std::array<QCheckBox*, 5> m_arrFilters {};        // 1144, 1143, 1182, 1015, 1016
};
