#pragma once
// The bar across the top of the main window: the painted strip with the
// logo, the menu band (its buttons open the frame's menus: dropDown), the
// page buttons, and the service and devices state icons with their labels.
// The frame installs it; the bar refreshes both icons every 60 seconds
// while shown and at once when shown.
//
// Clicking the service icon asks for a start or a stop of the service
// through the command router, or says that the user may not; clicking the
// devices icon sends ID_DEVICES_ICON for the inactive-devices dialog.
#include "viewer/widgets/FlatToolBarCtrl.h"
#include "viewer/widgets/IconButton.h"

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>

class CCommandRouter;
class CDataHub;

class CMainReBar : public QWidget {
    Q_OBJECT
public:
    // fnServiceState: the selected server's service state (1, 0, -1).
    CMainReBar(CDataHub& hub, CCommandRouter& router, std::function<int()> fnServiceState, QWidget* pParent = nullptr);

    // Shows the service state now and re-arms the 60-second timer.
    void UpdateServiceIcon();
    // Shows the devices state now: 2 all active, 1 the inactive ones all
    // ignored, 0 inactive ones present, or a database that could not be
    // read whole.
    void UpdateDevicesIcon();

    int ServiceState() const { return m_nServiceState; }
    int DevicesState() const { return m_nDevicesState; }
    CIconButton& ServiceIcon() { return m_stcService; }
    CIconButton& DevicesIcon() { return m_stcDevices; }
    CFlatToolBarCtrl& MenuBar() { return m_wndMenuBar; }
    CFlatToolBarCtrl& MainBar() { return m_wndMainBar; }
    const QTimer& RefreshTimer() const { return m_timer; }

    // The icons' clicks.
    void OnService();
    void OnDevices();

signals:
    // A menu band button was pressed: the frame opens that menu below rc
    // (in the bar's coordinates).
    void menuDropDown(unsigned nCommand, QRect rc);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void OnTimer();
    void ShowMessage(unsigned nText);

    CDataHub& m_hub;
    CCommandRouter& m_router;
    std::function<int()> m_fnServiceState;
    int m_nServiceState = -1;
    int m_nDevicesState = -1;
    CIconButton m_stcService;
    CIconButton m_stcDevices;
    QList<QPixmap> m_ilMainHot;
    QList<QPixmap> m_ilMain;
    QList<QPixmap> m_ilService;
    QList<QPixmap> m_ilDevices;
    CFlatToolBarCtrl m_wndMenuBar;
    CFlatToolBarCtrl m_wndMainBar;
    QTimer m_timer;
};
