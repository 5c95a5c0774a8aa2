#pragma once
// The pop-up of one alert: what happened, on which source, before and now.
// It closes itself after the viewer's pop-up time-out. Its link "Stop
// pop-ups until arrival of new ones." ends the series it belongs to.
//
// This is the window's working core (content, time-out, stop link); the
// alert pages give it its full look.
#include <QDialog>

#include <string>

class CDataHub;
class QLabel;
class QPushButton;

class CAlertPopupDlg : public QDialog {
    Q_OBJECT
public:
    // The alert is looked up in the hub once; an alert gone meanwhile shows
    // its key only. A time-out of 0 or less keeps it open until closed.
    CAlertPopupDlg(const std::string& strAlertKey, const CDataHub& hub, int nTimeoutSeconds,
                   QWidget* pParent = nullptr);

    const std::string& AlertKey() const { return m_strAlertKey; }
    // The user asked for no more pop-ups of this series.
    bool StopRequested() const { return m_bStopRequested; }
    QPushButton* StopLink() const { return m_pStopLink; }
    QString Text() const;

private:
    std::string m_strAlertKey;
    bool m_bStopRequested = false;
    QLabel* m_pText = nullptr;
    QPushButton* m_pStopLink = nullptr;
};
