#pragma once
// The toolbar below the alerts list: the report of the list, the archive
// of every current alert and the clearing of the page's kind. The page
// shows it while the list has rows.
#include "viewer/widgets/LinkLabel.h"

#include <QLabel>
#include <QWidget>

class CAlertsToolbarPanel : public QWidget {
public:
    explicit CAlertsToolbarPanel(QWidget* pParent);

    CLinkLabel m_ctlReport;  // "Create alerts report..."
    CLinkLabel m_ctlArchive; // "Archive current alerts"
    CLinkLabel m_ctlClear;   // "Clear current alerts"

private:
    QLabel m_ctlReportPicture;
    QLabel m_ctlArchivePicture;
    QLabel m_ctlClearPicture;
};
