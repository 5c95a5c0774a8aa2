#pragma once
// The toolbar below a list of the monitor page: the link that fills the
// list again. The page shows it with the list and hides it when the list's
// last row is deleted.
#include <QLabel>
#include <QWidget>

#include <functional>

class CMonitorToolbarPanel : public QWidget {
public:
    // onRefresh runs on a click of the refresh link.
    CMonitorToolbarPanel(const QString& strRefresh, std::function<void()> onRefresh, QWidget* pParent);

    // A click on the refresh link.
    void OnRefresh();

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    QLabel m_ctlRefresh;
    std::function<void()> m_onRefresh;
};
