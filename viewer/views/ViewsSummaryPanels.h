#pragma once
// The two panels of the views home page. The information panel shows the
// hub's totals of devices and nodes, at once when shown and then every
// interval while shown, writing a number only when it changed. The details
// panel leads to the two views, each link enabled by the user's rights
// (both while the server has no users list), and counts the views the user
// may open.
#include "viewer/widgets/summarykit/SummaryDetailsPanel.h"
#include "viewer/widgets/summarykit/SummaryPanel.h"
#include "viewer/widgets/LinkLabel.h"

#include <QLabel>

#include <functional>
#include <string>

class CCommandRouter;
class CDataHub;

class CViewsInformationPanel : public CSummaryPanel {
public:
    CViewsInformationPanel(const CDataHub& hub, QWidget* pParent);

    QString DevicesText() const { return m_ctlDevices.text(); }
    QString NodesText() const { return m_ctlNodes.text(); }

protected:
    // Both totals, each written when it differs.
    void Update() override;

private:
    // Places the totals beside their captions, both whole: where a total is
    // wider than its field, the captions and totals move left as far as it
    // needs, over the picture's place when they must (the picture is then
    // hidden), and only past that the totals take a smaller font.
    void PlaceTotals();

    int m_nTotalsLeft = 0; // where the totals begin with the captions in place
    QLabel m_ctlTitle;
    QLabel m_ctlIcon;
    QLabel m_ctlDevicesLabel;
    QLabel m_ctlDevices;
    QLabel m_ctlNodesLabel;
    QLabel m_ctlNodes;
    QLabel m_ctlText;
};

class CViewsDetailsPanel : public CSummaryDetailsPanel {
public:
    // fnPermissions: the tokens the server's users list grants the user.
    CViewsDetailsPanel(const CDataHub& hub, CCommandRouter& router, std::function<std::string()> fnPermissions,
                       QWidget* pParent);

    void OnViewNetwork();
    void OnViewPerformance();
    // The number of views the user may open.
    QString AvailableText() const { return m_ctlAvailable.text(); }

    CLinkLabel m_ctlViewNetwork;     // "View network"
    CLinkLabel m_ctlViewPerformance; // "View performance"

protected:
    void ApplyPermissions() override;

private:
    QLabel m_ctlTitle;
    QLabel m_ctlIcon;
    QLabel m_ctlAvailable;
    QLabel m_ctlAvailableLabel;
    QLabel m_ctlNetworkIcon;
    QLabel m_ctlNetworkHeading;
    QLabel m_ctlNetworkText;
    QLabel m_ctlNetworkBullet;
    QLabel m_ctlPerformanceIcon;
    QLabel m_ctlPerformanceHeading;
    QLabel m_ctlPerformanceText;
    QLabel m_ctlPerformanceBullet;
};
