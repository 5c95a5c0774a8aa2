#pragma once
// The views home page, the entrance to the network and performance views:
// the totals of devices and nodes on the left and the links to both views
// on the right, on the light gradient in two white boxes.
#include "viewer/widgets/summarykit/SummaryPageWnd.h"
#include "viewer/views/ViewsSummaryPanels.h"

#include <functional>
#include <string>

class CCommandRouter;
class CDataHub;

class CViewsSummaryWnd : public CSummaryPageWnd {
public:
    CViewsSummaryWnd(const CDataHub& hub, CCommandRouter& router, std::function<std::string()> fnPermissions,
                     QWidget* pParent = nullptr);

    CViewsInformationPanel m_wndInformation;
    CViewsDetailsPanel m_wndDetails;
};
