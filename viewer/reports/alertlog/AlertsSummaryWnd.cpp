/*
 * Joins the two alert summary panels into one page.
 */
#include "viewer/reports/alertlog/AlertsSummaryWnd.h"

CAlertsSummaryWnd::CAlertsSummaryWnd(const CDataHub& hub, CCommandRouter& router,
                                     std::function<std::string()> fnPermissions, QWidget* pParent)
    : CSummaryPageWnd(pParent),
      m_wndInformation(hub, this),
      m_wndDetails(hub, router, std::move(fnPermissions), this)
{
    // Called in the body, once both panels have been constructed.
    SetPanels(m_wndInformation, m_wndDetails);
}

// Sets both panels alike, so neither refreshes at a different pace.
void CAlertsSummaryWnd::SetRefreshInterval(std::chrono::milliseconds interval)
{
    m_wndInformation.m_interval = interval;
    m_wndDetails.m_interval = interval;
}
