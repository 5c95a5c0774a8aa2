#include "viewer/views/ViewsSummaryWnd.h"

#include "viewer/utils/LookKit.h"

#include <QPainter>

CViewsSummaryWnd::CViewsSummaryWnd(const CDataHub& hub, CCommandRouter& router,
                                   std::function<std::string()> fnPermissions, QWidget* pParent)
    : QWidget(pParent),
      m_wndInformation(hub, this),
      m_wndDetails(hub, router, std::move(fnPermissions), this)
{
    m_wndInformation.hide();
    m_wndDetails.hide();
}

void CViewsSummaryWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    look::PaintGradientAcross(painter, rect());
    const auto Box = [&](const QRect& box) {
        painter.setPen(look::kPanelOutline);
        painter.setBrush(summary_look::kPanelGround);
        painter.drawRoundedRect(box.adjusted(0, 0, -1, -1), 3, 3);
    };
    Box(QRect(QPoint(20, 20), QPoint(199, 209)));
    Box(QRect(QPoint(210, 20), QPoint(width() - 21, height() - 21)));
}

void CViewsSummaryWnd::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    m_wndDetails.move(220, 30);
    m_wndInformation.setGeometry(30, 30, 160, 175);
}

void CViewsSummaryWnd::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    m_wndInformation.show();
    m_wndDetails.show();
}

void CViewsSummaryWnd::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    m_wndInformation.hide();
    m_wndDetails.hide();
}
