#include "viewer/monitor/MonitorToolbarPanel.h"

#include "viewer/monitor/MonitorLink.h"

#include <QEvent>
#include <QMouseEvent>

CMonitorToolbarPanel::CMonitorToolbarPanel(const QString& strRefresh, std::function<void()> onRefresh,
                                           const QString& strReport, std::function<void()> onReport,
                                           QWidget* pParent)
    : QWidget(pParent)
    , m_ctlRefresh(strRefresh, this)
    , m_ctlReport(strReport, this)
    , m_onRefresh(std::move(onRefresh))
    , m_onReport(std::move(onReport))
{
    StyleMonitorLink(m_ctlReport);
    m_ctlReport.move(175, 7);
    m_ctlReport.installEventFilter(this);
    StyleMonitorLink(m_ctlRefresh);
    m_ctlRefresh.move(5, 7);
    m_ctlRefresh.installEventFilter(this);
    resize(450, 30);
    hide();
}

void CMonitorToolbarPanel::OnRefresh()
{
    if (m_onRefresh)
        m_onRefresh();
}

void CMonitorToolbarPanel::OnCreateReport()
{
    if (m_onReport)
        m_onReport();
}

bool CMonitorToolbarPanel::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if ((pObject == &m_ctlRefresh || pObject == &m_ctlReport) && pEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        if (pObject == &m_ctlRefresh)
            OnRefresh();
        else
            OnCreateReport();
        return true;
    }
    return QWidget::eventFilter(pObject, pEvent);
}
