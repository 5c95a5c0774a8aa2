#pragma once
// "Device Details for - ": one device's ports (Ports details) and what is
// connected to them (Connectivity), as two tabs over one list, built from
// the hub's snapshots at each Refresh. Rescan Now asks the service to scan
// the device again (its MAC in the settings' scan-now list) and follows
// the scan in the switch-scan file; a click on a port's rate cell shows
// that port's history page; the list prints and exports as shown. An
// unmanaged device gets a note and the Manage device link instead.
#include "viewer/widgets/LinkLabel.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/scan/ScanRequestFlow.h"
#include "viewer/details/DeviceDetailsRows.h"

#include <QDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class CCustomDrawListCtrl;
class CLinkListCtrl;
class QLabel;
class QProgressBar;
class QPushButton;

class CDeviceDetailsDlg : public QDialog {
public:
    // The device's MAC, address and name as the monitor's devices list
    // shows them (columns 0, 1 and 2 of its row); pDevicesList is handed on
    // to the manage-device dialog.
    CDeviceDetailsDlg(CDataHub& hub, CCustomDrawListCtrl* pDevicesList, const std::string& strMac,
                      const std::string& strAddress, const std::string& strName, QWidget* pParent = nullptr);

    static constexpr int kTabPorts = 101;
    static constexpr int kTabConnectivity = 102;

    void Refresh();
    void OnTab(int nTab);
    void OnRescanNow();
    void OnStopScan();
    void OnTimer();
    void reject() override; // Close and Escape
    // A rate link pressed (clicked, Enter or Space, or a screen reader's
    // press): the port history page of that row's port.
    void OnLinkClick(int nRow, int nColumn);
    void OnColumnClick(int nColumn);
    void OnPrint();
    void OnExport();
    void OnDeviceWeb();
    void OnDeviceTelnet();
    void OnManageDevice();

    // The list as printed and as exported; ExportTo gives 0 or an errno value.
    std::string PrintPage() const;
    int ExportTo(const QString& strPath, const QString& strChosenFilter) const;
    QString Status() const;

    // Class-wide, as the dialog is opened one at a time: the sort state
    // survives the dialog.
    static int s_nSortColumn;
    static bool s_bSortAscending;
    static bool s_bPortsTab;
    static bool s_bVlanColumn;

    // What the dialog hands to others; tests replace them.
    std::function<void(QMessageBox::Icon, const QString&)> m_fnMessage;
    std::function<void(const QString& strTitle, const std::string& strHtml)> m_fnShowPage;
    // Opens the manage-device dialog for the MAC, after this one closed (by
    // default modal, over this dialog's parent).
    std::function<void(CCustomDrawListCtrl* pDevicesList, const std::string& strMac)> m_fnManageDevice;
    // Fresh data in the hub once a scan ends.
    std::function<void()> m_fnLoadDatabase;

    std::string m_strAddress, m_strMac, m_strName;
    CCustomDrawListCtrl* m_pDevicesList;
    bool m_bViewHistoryPorts = true; // the viewer's "View History Ports": graphs on port pages
    bool m_bDeviceActive = true;
    bool m_bDeviceManaged = true;
    int m_nTab = kTabPorts;
    int m_nHoverTab = 0;
    std::vector<DetailsRow> m_arrRows; // as listed

    CScanRequestFlow m_flow;
    QTimer m_timer; // 100 ms while a scan is out
    CLinkListCtrl* m_pList;
    QLabel* m_pStatus;
    QProgressBar* m_pProgress;
    QPushButton* m_pStopScan;
    QPushButton* m_pRescanNow;
    QPushButton* m_pRefresh;
    QPushButton* m_pClose;
    QLabel* m_pUnmanagedNote;
    CLinkLabel* m_pManageLink;
    CLinkLabel* m_pTabPorts;
    CLinkLabel* m_pTabConnectivity;
    CLinkLabel* m_pTelnet;
    CLinkLabel* m_pWeb;
    CLinkLabel* m_pExport;
    CLinkLabel* m_pPrint;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    // The constructor's steps, in this order (the widgets' stacking and tab
    // order).
    void CreateCaption();       // the title and the caption band's links
    void CreateScanGroup();     // status, scan buttons and progress
    void CreateUnmanagedNote(); // hidden until ShowDevice
    void CreateList();          // the list and its two tab links
    void SetDefaultHandlers();  // the m_fn... members
    void ConnectSignals();
    // The device's state from the hub and the settings: a managed device's
    // tabs and rows, or the unmanaged note.
    void ShowDevice();
    void Message(QMessageBox::Icon icon, const QString& strText);
    void EndScan(const QString& strStatus);
    void Withdraw();
    void FillList();
    QRect TabRect(int nTab, bool bShown) const;
    std::vector<std::vector<std::string>> WordRows(bool bPrint) const;

    CDataHub& m_hub;
    std::vector<QPixmap> m_ilStates;
};
