#pragma once
// The actions on the selected alerts, below their details: learn more
// about the first one, and remove them all. Both links act through the
// page; the remove link is hidden while the page shows an archive.
#include "viewer/widgets/LinkLabel.h"

#include <QLabel>
#include <QWidget>

class CAlertActionsPanel : public QWidget {
public:
    explicit CAlertActionsPanel(QWidget* pParent);

    // The remove link and its icon, shown or hidden together.
    void SetRemoveVisible(bool bVisible);
    bool IsRemoveVisible() const { return !m_ctlRemove.isHidden(); }

    CLinkLabel m_ctlLearnMore; // "Learn more about this alert..."
    CLinkLabel m_ctlRemove;    // "Remove selected alerts"

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QLabel m_ctlLearnMoreIcon;
    QLabel m_ctlRemoveIcon;
};
