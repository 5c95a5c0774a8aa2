#pragma once
// The tab above the alerts list: the page's title, the count of its rows
// and the link that opens an alert archive.
#include "viewer/widgets/LinkLabel.h"

#include <QLabel>
#include <QWidget>

class CAlertsHeaderPanel : public QWidget {
public:
    explicit CAlertsHeaderPanel(QWidget* pParent);

    void SetTitle(const QString& strTitle);
    void SetCount(int nCount);
    QString Title() const { return m_ctlTitle.text(); }
    QString CountText() const { return m_ctlCount.text(); }

    CLinkLabel m_ctlViewArchived; // "View archived alerts"

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QLabel m_ctlTitle;
    QLabel m_ctlCountLabel;
    QLabel m_ctlCount;
};
