#pragma once
// The two panels of the alerts summary page. Both show the hub's alert
// counters, refreshed when shown and then every interval while shown. The
// information panel writes its total only when it changed; the details
// panel writes its three numbers each time and leads to the two alert
// lists, each link enabled by the user's rights (both while the server has
// no users list).
#include "viewer/widgets/summarykit/SummaryDetailsPanel.h"
#include "viewer/widgets/summarykit/SummaryPanel.h"
#include "viewer/widgets/LinkLabel.h"

#include <QLabel>

#include <functional>
#include <string>

class CCommandRouter;
class CDataHub;

class CAlertsInformationPanel : public CSummaryPanel {
public:
    CAlertsInformationPanel(const CDataHub& hub, QWidget* pParent);

    QString TotalText() const { return m_ctlTotal.text(); }
    int TotalWrites() const { return m_nWrites; }

protected:
    // The total, written when it differs.
    void Update() override;

private:
    int m_nWrites = 0;
    QLabel m_ctlTitle;
    QLabel m_ctlIcon;
    QLabel m_ctlTotalLabel;
    QLabel m_ctlTotal;
    QLabel m_ctlText;
};

class CAlertsDetailsPanel : public CSummaryDetailsPanel {
public:
    // fnPermissions: the tokens the server's users list grants the user.
    CAlertsDetailsPanel(const CDataHub& hub, CCommandRouter& router, std::function<std::string()> fnPermissions,
                        QWidget* pParent);

    void OnViewStateAlerts();
    void OnViewThresholdAlerts();

    QString TotalText() const { return m_ctlTotal.text(); }
    QString StateText() const { return m_ctlState.text(); }
    QString ThresholdText() const { return m_ctlThreshold.text(); }

    CLinkLabel m_ctlViewState;     // "View state alerts"
    CLinkLabel m_ctlViewThreshold; // "View threshold alerts"

protected:
    // The three numbers, always written.
    void Update() override;
    void ApplyPermissions() override;

private:
    QLabel m_ctlTitle;
    QLabel m_ctlTotal;
    QLabel m_ctlTotalLabel;
    QLabel m_ctlStateHeading;
    QLabel m_ctlState;
    QLabel m_ctlStateLabel;
    QLabel m_ctlStateText;
    QLabel m_ctlThresholdHeading;
    QLabel m_ctlThreshold;
    QLabel m_ctlThresholdLabel;
    QLabel m_ctlThresholdText;
};
