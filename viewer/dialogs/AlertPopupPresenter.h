#pragma once
// Shows the alert pop-ups on the GUI thread: every period it asks the
// selection (CZandrelPopup) for the alerts that arrived, queues them and
// shows them one at a time, oldest first, the next when the previous one
// closes. An alert gone from the hub before its turn is passed over, and
// the next one shows at once. The stop link of a pop-up drops the rest of
// its series. While a series is on screen no new selection is made.
#include "viewer/dialogs/AlertPopupDlg.h"
#include "viewer/dialogs/AlertSound.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ZandrelPopup.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class CAlertPopupPresenter : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool bViewAdvanced = false;
        bool bViewPopupAlerts = false;
        int nTimeoutSeconds = 10;
        std::string strSound; // played by each pop-up; empty: silent
    };
    // fnOptions gives the viewer's current options at each cycle.
    CAlertPopupPresenter(const CDataHub& hub, std::function<Options()> fnOptions, QObject* pParent = nullptr);
    ~CAlertPopupPresenter() override;

    void Start(std::chrono::milliseconds period = std::chrono::seconds(10));
    void Stop();
    // One cycle now.
    void Tick();

    CAlertPopupDlg* CurrentPopup() const { return m_pPopup; }
    size_t Waiting() const { return m_queue.size(); }

signals:
    void popupShown(const QString& strAlertKey);

private:
    void ShowNext();
    void OnClosed();

    const CDataHub& m_hub;
    std::function<Options()> m_fnOptions;
    CZandrelPopup m_selection;
    QTimer m_timer;
    std::deque<std::string> m_queue;
    QPointer<CAlertPopupDlg> m_pPopup;
    Options m_shown; // the options of the series on screen
    std::unique_ptr<CAlertSound> m_pSound;
};
