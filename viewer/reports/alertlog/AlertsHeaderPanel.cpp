/*
 * Lines up the title, a caption with the count, and the archive link in one row, and paints the
 * tab behind them. The panel starts hidden, with a count of 0, until its owner fills and shows it.
 */
#include "viewer/reports/alertlog/AlertsHeaderPanel.h"

#include "viewer/utils/LookKit.h"
#include "viewer/widgets/AccessibleKit.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int kHeaderLinkHeight = 13;

} // namespace

CAlertsHeaderPanel::CAlertsHeaderPanel(QWidget* pParent)
    : QWidget(pParent),
      m_ctlViewArchived("View archived alerts", this, kHeaderLinkHeight),
      m_ctlTitle(this),
      m_ctlCountLabel("Current alerts:", this),
      m_ctlCount("0", this)
{
    look::SetHeaderLabels(m_ctlTitle, {&m_ctlCountLabel, &m_ctlCount});
    SetValueLabel(m_ctlCount, "Current alerts");
    // Reserving 60 pixels keeps the link after the count from shifting as the number gains or
    // loses digits.
    m_ctlCount.setMinimumWidth(60);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(10, 6, 0, 0);
    pLayout->addWidget(&m_ctlTitle);
    pLayout->addSpacing(40);
    pLayout->addWidget(&m_ctlCountLabel);
    pLayout->addWidget(&m_ctlCount);
    pLayout->addWidget(&m_ctlViewArchived);
    // The stretch takes the spare width, so the widgets stay together at the left.
    pLayout->addStretch(1);
    resize(505, 30);
    hide();
}

void CAlertsHeaderPanel::SetTitle(const QString& strTitle)
{
    m_ctlTitle.setText(strTitle);
}

void CAlertsHeaderPanel::SetCount(int nCount)
{
    m_ctlCount.setText(QString::number(nCount));
}

void CAlertsHeaderPanel::paintEvent(QPaintEvent*)
{
    // A tab: a rounded frame whose bottom and right edges fade into the page.
    QPainter painter(this);
    look::PaintHeaderTab(painter, Qt::white);
}
