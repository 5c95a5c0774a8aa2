/*
 * Builds both panels as children of the page over one hub, then hands them to the base with
 * SetPanels.
 */
#include "viewer/views/ViewsSummaryWnd.h"

CViewsSummaryWnd::CViewsSummaryWnd(const CDataHub& hub, CCommandRouter& router,
                                   std::function<std::string()> fnPermissions, QWidget* pParent)
    : CSummaryPageWnd(pParent),
      m_wndInformation(hub, this),
      m_wndDetails(hub, router, std::move(fnPermissions), this)
{
    SetPanels(m_wndInformation, m_wndDetails);
}
