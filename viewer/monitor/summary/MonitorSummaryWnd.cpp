/*
 * Lays out the monitor's summary page and ties its parts together. The scan button passes through
 * a permission check to the command router, while the status panel reaches the options box through
 * a callback that toggles it. The options box's expanded flag is shared state: both the layout and
 * the painted left box read it.
 */
#include "viewer/monitor/summary/MonitorSummaryWnd.h"

#include "viewer/CommandRouter.h"
#include "viewer/monitor/summary/ScanPanelImages.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"

#include <QPainter>

CMonitorSummaryWnd::CMonitorSummaryWnd(const MonitorSummaryContext& context, QWidget* pParent)
    : QWidget(pParent),
      m_context(context),
      m_wndRunScan(QString(), CPanelLabel::Kind::Text, this),
      m_wndScanOptions(m_context, this),
      m_wndScanDetails(m_context, this),
      m_wndScanStatus(
          m_context, [this] { m_wndScanOptions.OnToggleExpand(); }, this)
{
    m_wndRunScan.setPixmap(PaintRunScanPicture());
    m_wndRunScan.setGeometry(30, 30, 160, 44);
    connect(&m_wndRunScan, &CPanelLabel::clicked, this, &CMonitorSummaryWnd::OnRunScan);
}

void CMonitorSummaryWnd::OnRunScan()
{
    if (m_context.IsPermitted(PERM_NEW_SCAN_MONITOR))
        m_context.router.Route(ID_RUN_SCAN_NOW);
}

// Keeps the painted box 5 pixels below the options box of resizeEvent: collapsed that ends at 85 +
// 30 = 115, giving 120; expanded it ends at 85 + height - 110, giving height - 20.
int CMonitorSummaryWnd::LeftBoxBottom() const
{
    return m_wndScanOptions.m_bExpanded ? height() - 20 : 120;
}

void CMonitorSummaryWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    summary_look::PaintPageBoxes(painter, *this, LeftBoxBottom() - 1);
}

// The details panel keeps its own width and hangs 30 pixels from the right edge; only its height
// follows the page.
void CMonitorSummaryWnd::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    const int cx = width(), cy = height();
    m_wndScanStatus.move(220, 30);
    m_wndScanDetails.setGeometry(cx - m_wndScanDetails.width() - 30, 30, m_wndScanDetails.width(), cy - 60);
    m_wndScanOptions.setGeometry(30, 85, 160, m_wndScanOptions.m_bExpanded ? cy - 110 : 30);
}

void CMonitorSummaryWnd::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    m_wndScanOptions.m_bExpanded = false;
    m_wndScanStatus.show();
    m_wndScanDetails.show();
    m_wndScanOptions.show();
}

void CMonitorSummaryWnd::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    m_wndScanStatus.hide();
    m_wndScanDetails.hide();
    m_wndScanOptions.hide();
}
