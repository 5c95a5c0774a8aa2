#pragma once
// The viewer's top-level window: no menu bar of its own, the main bar
// (CMainReBar) as its menu widget, whose menu band drops down the popups of
// the frame's menu, and the main view inside. It owns the tray icon and its
// menu, the Start, Stop and Connect Server commands, the server list of
// the Options popup, and the inactive-devices dialog of the bar's devices
// icon. Closing it hides it (minimises it where the desktop has no tray);
// File > Exit and the tray menu's Shutdown end the viewer. Each time it is
// shown the splash runs first, then the Summary page comes up.
//
// The frame opens at a size that shows every page whole on its screen (the
// larger of its minimum and most of the screen, centred) and comes back
// where the user left it, maximised or not, when that place still lies on a
// screen; it keeps its place in the viewer's settings on every close and on
// the viewer's end.
//
// Every menu item, tray item and button sends its command id through the
// command router, which checks the user's rights.
#include "viewer/MainReBar.h"
#include "viewer/dialogs/SplashDlg.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/ZandrelView.h"

#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CZandrelApp;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CZandrelApp& app, QWidget* pParent = nullptr);
    ~CMainFrame() override;

    CMainReBar m_wndReBar;
    CZandrelView m_wndView;

    // Shows the frame (not minimised; maximised when it was), raised and
    // focused.
    void Reveal();
    // Keeps the frame's place in the viewer's settings; nothing while it is
    // hidden.
    void KeepPlace();
    // The tray tip and the caption: "Zandrel - " and the document's title,
    // the tip cut to 127 characters.
    void SetDocumentTitle(const QString& strTitle);
    QString TrayTip() const { return m_strTip; }
    QSystemTrayIcon* TrayIcon() const { return m_pTray.get(); }

    // A popup of the frame's menu for a menu band button (57346 File, 57347
    // Options, 57348 Tools, 57670 Help): items carry their command id; the
    // Options popup holds Stop or Start Server by the service state and the
    // servers in place of Connect Server; guarded items are greyed.
    std::unique_ptr<QMenu> BuildPopup(unsigned nMenuButton);
    // Selects the named server and connects to it.
    void ConnectToServer(const std::string& strName);
    // Selects a server as given (the Local area's rows) and connects to it.
    void ConnectToServer(const std::string& strName, const std::string& strPath, const std::string& strHost);

    void OnStartServer();
    void OnStopServer();
    void OnConnectServer();
    void OnTrayOpen();
    void OnTrayShutdown();
    void OnAppAbout();
    // The bar's devices icon: the inactive-devices dialog over the bar.
    void OnInactiveDevices();
    bool IsServiceBusy() const { return m_bServiceBusy; }
    CSplashDlg* Splash() const { return m_pSplash; }

    // Asks or tells the user; tests replace it.
    std::function<QMessageBox::StandardButton(QMessageBox::Icon, unsigned nText, QMessageBox::StandardButtons)>
        m_fnMessage;

signals:
    // The splash of this showing closed and the Summary page is up.
    void shownAndLoaded();
    // Connect Server ended (true when the server's data were loaded); a
    // second one while it runs is ignored.
    void connected(bool bConnected);
    // A start or a stop of the service ended.
    void serviceCommandDone(bool bDone);

protected:
    void showEvent(QShowEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void ShowMenu(unsigned nMenuButton, const QRect& rc);
    // Puts the frame where it was kept, or at its opening place.
    void PlaceOnScreen();
    void AfterSplash();
    void RunServiceCommand(bool bStart);

    CZandrelApp& m_app;
    std::unique_ptr<QSystemTrayIcon> m_pTray;
    std::unique_ptr<QMenu> m_pTrayMenu;
    QString m_strTip;
    QPointer<CSplashDlg> m_pSplash;
    bool m_bServiceBusy = false;
    bool m_bKeptPlace = false;                   // this showing came back to a kept place
    std::unique_ptr<CWaitCursor> m_pConnectWait; // while Connect Server reads
    struct ServerChoice {
        std::string strName, strPath, strHost;
    };
    std::optional<ServerChoice> m_serverBefore; // chosen before ConnectToServer
};
