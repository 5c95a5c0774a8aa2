#include "viewer/monitor/MonitorToolbarPanel.h"

#include "viewer/monitor/MonitorLink.h"

#include <QEvent>
#include <QMouseEvent>

CMonitorToolbarPanel::CMonitorToolbarPanel(const QString& strRefresh, std::function<void()> onRefresh,
                                           QWidget* pParent)
    : QWidget(pParent)
    , m_ctlRefresh(strRefresh, this)
    , m_onRefresh(std::move(onRefresh))
{
    StyleMonitorLink(m_ctlRefresh);
    m_ctlRefresh.move(5, 7);
    m_ctlRefresh.installEventFilter(this);
    resize(300, 30);
    hide();
}

void CMonitorToolbarPanel::OnRefresh()
{
    if (m_onRefresh)
        m_onRefresh();
}

bool CMonitorToolbarPanel::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pObject == &m_ctlRefresh && pEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        OnRefresh();
        return true;
    }
    return QWidget::eventFilter(pObject, pEvent);
}
