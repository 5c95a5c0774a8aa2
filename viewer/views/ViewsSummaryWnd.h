#pragma once
// The views home page, the entrance to the network and performance views:
// the totals of devices and nodes on the left and the links to both views
// on the right, on the light gradient in two white boxes.
#include "viewer/views/ViewsSummaryPanels.h"

#include <QWidget>

#include <functional>
#include <string>

class CCommandRouter;
class CDataHub;

class CViewsSummaryWnd : public QWidget {
public:
    CViewsSummaryWnd(const CDataHub& hub, CCommandRouter& router, std::function<std::string()> fnPermissions,
                     QWidget* pParent = nullptr);

    CViewsInformationPanel m_wndInformation;
    CViewsDetailsPanel m_wndDetails;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
};
