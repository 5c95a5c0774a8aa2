/*
 * Lays out two rows of an icon and a link on the selection colour. The panel starts hidden and
 * connects no clicks itself; its owner shows it and decides whether the remove row appears.
 */
#include "viewer/reports/alertlog/AlertActionsPanel.h"

#include "viewer/utils/LookKit.h"
#include "viewer/widgets/ListActions.h"

#include <QPainter>

namespace {

constexpr int kLinkHeight = 13;

} // namespace

CAlertActionsPanel::CAlertActionsPanel(QWidget* pParent)
    : QWidget(pParent),
      m_ctlLearnMore("Learn more about this alert...", this, kLinkHeight),
      m_ctlRemove("Remove selected alerts", this, kLinkHeight),
      m_ctlLearnMoreIcon(this),
      m_ctlRemoveIcon(this)
{
    // Dialog units of the template: 1.5 pixels across, 1.625 down.
    const struct {
        QLabel* pIcon;
        CLinkLabel* pLink;
        ActionIcon icon;
        int y;
    } items[] = {{&m_ctlLearnMoreIcon, &m_ctlLearnMore, ActionIcon::LearnMore, 14 * 13 / 8},
                 {&m_ctlRemoveIcon, &m_ctlRemove, ActionIcon::Remove, 29 * 13 / 8}};
    for (const auto& item : items) {
        item.pIcon->setPixmap(PaintActionIcon(item.icon));
        item.pIcon->setGeometry(0, item.y, 20, 20);
        // Centres the link on its 20 pixel icon. The integer arithmetic rounds down: the icons sit
        // at y 22 and 47, and the links start at x 31.
        item.pLink->move(21 * 3 / 2, item.y + (20 - item.pLink->height()) / 2);
    }
    resize(240, 50 * 13 / 8);
    hide();
}

void CAlertActionsPanel::SetRemoveVisible(bool bVisible)
{
    // IsRemoveVisible asks the link alone, so the icon has to change with it.
    m_ctlRemove.setVisible(bVisible);
    m_ctlRemoveIcon.setVisible(bVisible);
}

void CAlertActionsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), look::kSelectedBox);
}
