#pragma once
// The "State Options" page of "Alerts Options": the five state alerts, and
// for port up and port down the ports they are raised for (chosen in the
// ports dialog while the box is ticked; an unticked kind stores an empty
// list, that is all ports).
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>

#include <array>
#include <functional>
#include <string>
#include <vector>

class CLinkLabel;

class CSettingsAlertsState : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsAlertsState(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "State Options"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    // 1001 discover, 1002 device up, 1004 device down, 1014 port up, 1144
    // port down.
    std::array<QCheckBox*, 5> m_arrBoxes {};
    CLinkLabel* m_pUpPortsLink;   // 1298
    CLinkLabel* m_pDownPortsLink; // 1299
    std::vector<std::string> m_arrUpPorts;
    std::vector<std::string> m_arrDownPorts;
    // Runs the ports dialog on a working list; true after OK. Tests replace
    // it.
    std::function<bool(std::vector<std::string>& arrPorts)> m_fnChoosePorts;

private:
    void UpdatePortLinks();
    void ChoosePorts(std::vector<std::string>& arrPorts);
};
