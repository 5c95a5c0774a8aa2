#pragma once
// The "Scanning Threads" page of "Performance Options": the worker threads
// (1 to 64) and the rate limit (1 to 999 packets per second while its box
// is ticked, 0 for none) of the port, MAC and IP scanners. OK stores what
// the edits show held to those ranges, so a typed 0 never stops a scanner.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>
#include <QSpinBox>

#include <array>

class CSettingsDevicesPerformance : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsDevicesPerformance(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Scanning Threads"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;
    void SetDefault(); // the "Set default" link

    std::array<QSpinBox*, 3> m_arrThreads {};    // 1035, 1037, 1039
    std::array<QCheckBox*, 3> m_arrRateBoxes {}; // 1001, 1002, 1004
    std::array<QSpinBox*, 3> m_arrRates {};      // 1036, 1038, 1040
};
