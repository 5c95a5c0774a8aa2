#pragma once
// The alerts summary page, home of the alert pages: how many alerts are
// current, of each kind, and the links to the state and threshold alert
// lists, on the light gradient in two white boxes.
#include "viewer/widgets/summarykit/SummaryPageWnd.h"
#include "viewer/reports/alertlog/AlertsSummaryPanels.h"

#include <chrono>
#include <functional>
#include <string>

class CCommandRouter;
class CDataHub;

class CAlertsSummaryWnd : public CSummaryPageWnd {
public:
    CAlertsSummaryWnd(const CDataHub& hub, CCommandRouter& router, std::function<std::string()> fnPermissions,
                      QWidget* pParent = nullptr);

    // How often both panels refresh while shown (10 seconds).
    void SetRefreshInterval(std::chrono::milliseconds interval);

    CAlertsInformationPanel m_wndInformation;
    CAlertsDetailsPanel m_wndDetails;
};
