/*
 * Lays out a framed Print button and, on a click, hands the page's visible chart and title text to
 * PrintView.
 */
#include "viewer/views/performance/PerformanceToolbarPanel.h"

#include "viewer/utils/LookKit.h"
#include "viewer/views/ViewPrint.h"
#include "viewer/views/performance/PerformanceViewWnd.h"

CPerformanceToolbarPanel::CPerformanceToolbarPanel(CPerformanceViewWnd& page)
    : QWidget(&page),
      m_wndFrame(this),
      m_wndPrint(ToolbarPicture(ToolPicture::Print, look::DialogUnits(3, 6, 13, 12).size()), QStringLiteral("Print"),
                 this),
      m_page(page)
{
    resize(look::DialogUnits(0, 0, 20, 24).size());
    m_wndFrame.setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_wndFrame.setGeometry(look::DialogUnits(0, 0, 20, 21));
    m_wndPrint.setGeometry(look::DialogUnits(3, 6, 13, 12));
    m_wndPrint.setToolTip(m_wndPrint.accessibleName());
    connect(&m_wndPrint, &QAbstractButton::clicked, this, [this] { OnPrint(); });
}

void CPerformanceToolbarPanel::OnPrint()
{
    // While the page is hidden its charts are hidden too, so VisibleChart gives null and a click
    // prints nothing. The title is read at the click, so the print carries the caption or device
    // name shown then.
    if (CBarChartCtrl* pChart = m_page.VisibleChart())
        PrintView(*pChart, m_page.m_wndTitle.text(), &m_page);
}
