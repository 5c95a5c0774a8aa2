#pragma once
// The "Reports" page of "Email Options": the daily and weekly report mails
// and the columns they show, with "Check all" and "Uncheck all" over all
// seven boxes.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>

#include <array>

class CSettingsAlertsReports : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsAlertsReports(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Reports"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    // Daily, weekly, date, MAC, address, name, description.
    std::array<QCheckBox*, 7> m_arrBoxes {};
};
