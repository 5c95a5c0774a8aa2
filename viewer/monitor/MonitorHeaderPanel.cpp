#include "viewer/monitor/MonitorHeaderPanel.h"

#include "viewer/LookKit.h"
#include "viewer/resources/CommandIds.h"

#include <QHBoxLayout>

namespace {

QFont PanelFont(bool bBold)
{
    QFont font("Tahoma");
    font.setPixelSize(13);
    font.setBold(bBold);
    return font;
}

} // namespace

CMonitorHeaderPanel::CMonitorHeaderPanel(const QString& strTitle, unsigned nAllCommand, QWidget* pParent)
    : QWidget(pParent)
    , m_nFilterCommand(nAllCommand)
    , m_ctlTitle(strTitle, this)
    , m_ctlTotal(this)
{
    for (QLabel* pLabel : {&m_ctlTitle, &m_ctlTotal}) {
        // Counts and titles only: never rich text.
        pLabel->setTextFormat(Qt::PlainText);
        QPalette palette = pLabel->palette();
        palette.setColor(QPalette::WindowText, look::kText);
        pLabel->setPalette(palette);
    }
    m_ctlTitle.setFont(PanelFont(true));
    m_ctlTotal.setFont(PanelFont(false));
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(&m_ctlTitle);
    pLayout->addWidget(&m_ctlTotal);
    pLayout->addStretch(1);
    resize(500, 30);
    hide();
}

void CMonitorHeaderPanel::SetFilter(unsigned nCommand, int nField, const std::string& strValue)
{
    m_nFilterCommand = nCommand;
    m_nFilterField = nField;
    m_strFilterValue = strValue;
}

void CMonitorHeaderPanel::SetCount(const std::string& strCount)
{
    m_ctlTotal.setText(QString::fromStdString(strCount));
}

CDevicesHeaderPanel::CDevicesHeaderPanel(QWidget* pParent)
    : CMonitorHeaderPanel("Devices Monitor", ID_FILTER_ALL_DEVICES, pParent)
{
}

CNodesHeaderPanel::CNodesHeaderPanel(QWidget* pParent)
    : CMonitorHeaderPanel("Nodes Monitor", ID_FILTER_ALL_NODES, pParent)
{
}
