#pragma once
// The main view: every page of the viewer, one shown at a time below a
// painted header band 80 pixels high, with the tab toolbars of the summary
// pages and the back toolbar of their sub-pages. It handles the viewer-wide
// commands: the page switches, Update Now, Run a Scan Now, Add a Report,
// Scan Device and Help. Every command reaches it through the command
// router, which checks the user's rights first. The pages of the areas
// (the monitor's, the reports', the settings window) come from the
// application's ViewerAreas.
#include "viewer/widgets/FlatToolBarCtrl.h"
#include "viewer/AlertsPage.h"
#include "viewer/LeastPage.h"
#include "viewer/MonitorPage.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/SummaryWnd.h"

#include <QList>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CZandrelApp;

class CZandrelView : public QWidget {
    Q_OBJECT
public:
    explicit CZandrelView(CZandrelApp& app, QWidget* pParent = nullptr);
    ~CZandrelView() override;

    int m_nPageIcon = 0;      // 0 Summary ... 5 Settings; none when negative
    bool m_bSubPage = false;  // the back toolbar stands where a tab toolbar would
    unsigned m_nTitleCommand; // item of menu 175: the header's title
    QList<QPixmap> m_ilPageIcons;
    CFlatToolBarCtrl m_wndBackBar;
    CFlatToolBarCtrl m_wndMonitorTabs;
    CFlatToolBarCtrl m_wndViewsTabs;
    CFlatToolBarCtrl m_wndReportsTabs;
    CFlatToolBarCtrl m_wndAlertsTabs;
    CSummaryWnd m_wndSummary;
    std::unique_ptr<QWidget> m_pMonitorSummary;
    std::unique_ptr<CMonitorPage> m_pMonitor;
    std::unique_ptr<QWidget> m_pViewsSummary;
    std::unique_ptr<QWidget> m_pNetworkView;
    std::unique_ptr<QWidget> m_pPerformanceView;
    std::unique_ptr<QWidget> m_pReportsSummary;
    std::unique_ptr<CLeastPage> m_pReports;
    std::unique_ptr<QWidget> m_pAlertsSummary;
    std::unique_ptr<CAlertsPage> m_pAlerts;
    std::unique_ptr<QWidget> m_pSettings;

    // The eleven pages in member order (Summary first, Settings last).
    std::vector<QWidget*> Pages();
    // The page shown now; null before the first switch.
    QWidget* VisiblePage();
    // The four tab toolbars (Monitor, Views, Reports, Alerts).
    std::vector<CFlatToolBarCtrl*> TabBars();

    // Enters sub-page mode: the back button sends nBackCommand and shows
    // the text of nTextCommand in menu 174.
    void ShowBackButton(unsigned nBackCommand, unsigned nTextCommand);
    // The devices monitor with every device listed and strDevice selected.
    void ShowDeviceInMonitor(const std::string& strDevice);
    // Hides the tab buttons whose token the user lacks (only with a users
    // list); shows the others.
    void ApplyTabPermissions();

    // The handlers (the router calls them).
    void OnSwitch(unsigned nCommand);
    void OnUpdateNow();
    void OnRunScanNow();
    void OnAddReport();
    void OnScanDevice();
    void OnHelp();
    bool IsScanRunning() const { return m_bScanRunning; }

    // Asks or tells the user; returns the button pressed. Tests replace it.
    std::function<QMessageBox::StandardButton(QMessageBox::Icon, unsigned nText, QMessageBox::StandardButtons)>
        m_fnMessage;
    // Opens a page in the desktop's browser; false when it cannot start.
    // An opener that starts and then fails tells the user itself
    // (TellPageNotOpened). Tests replace it.
    std::function<bool(const QUrl&)> m_fnOpenUrl;
    // Tells the user that the page in strFile could not be opened (a
    // message that names the file).
    void TellPageNotOpened(const QString& strFile);

    // Help's page: help/Welcome.html in the viewer's folder; empty when
    // missing.
    static QString HelpPage(const std::string& strViewerFolder);

signals:
    // Update Now reloaded the data: the rebar refreshes its icons.
    void dataReloaded();
    // Run a Scan Now finished (true when the service took it).
    void scanFinished(bool bStarted);
    // Run a Scan Now knows the service runs (it may have started it): the
    // rebar refreshes its service icon.
    void serviceStateChanged();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void SetUpTabs(CFlatToolBarCtrl& bar, unsigned nFirst, unsigned nSecond);
    void ShowOnly(QWidget* pPage);
    void InvalidateHeader();

    CZandrelApp& m_app;
    std::unique_ptr<CWaitCursor> m_pUpdateWait; // while Update Now reads
    bool m_bScanRunning = false;
};
