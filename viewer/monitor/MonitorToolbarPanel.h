#pragma once
// The toolbar below a list of the monitor page: the link that fills the
// list again. The page shows it with the list and hides it when the list's
// last row is deleted.
#include "viewer/widgets/LinkLabel.h"

#include <QLabel>
#include <QWidget>

#include <functional>

class CMonitorToolbarPanel : public QWidget {
public:
    // onRefresh runs on a click of the refresh link, onReport on one of the
    // report link.
    CMonitorToolbarPanel(const QString& strRefresh, std::function<void()> onRefresh, const QString& strReport,
                         std::function<void()> onReport, QWidget* pParent);

    // A click on the refresh link.
    void OnRefresh();
    // A click on the report link.
    void OnCreateReport();

private:
    CLinkLabel m_ctlRefresh;
    CLinkLabel m_ctlReport;
    QLabel m_ctlRefreshPicture;
    QLabel m_ctlReportPicture;
    std::function<void()> m_onRefresh;
    std::function<void()> m_onReport;
};
