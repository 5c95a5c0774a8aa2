#pragma once
// The header above a list of the monitor page: its title, the count of the
// rows shown, and the "Filter by type:" link with the filter menu and the
// user filter's pop-up. The header records the filter and has the page
// refill the list; the page reads the filter and writes the count.
#include "viewer/monitor/MonitorFilterDlg.h"
#include "viewer/widgets/LinkLabel.h"

#include <QLabel>
#include <QWidget>

#include <functional>
#include <string>

class CMonitorHeaderPanel : public QWidget {
public:
    // What tells the twins apart.
    struct Twin {
        const char* pszTitle;     // "Devices Monitor"
        const char* pszTotal;     // "Total devices:"
        unsigned nMenu;           // the filter menu
        unsigned nAllCommand;     // the filter at first
        unsigned nUserCommand;    // the user filter
        bool bSameCommandRefills; // a menu filter chosen again refills
    };

    CMonitorHeaderPanel(const Twin& twin, CMonitorFilterDlg& dlgFilter, QWidget* pParent);

    // Records a filter, writes its caption into the link and has the page
    // refill the list.
    void ApplyFilter(unsigned nCommand, const QString& strCaption, int nField, const std::string& strValue);
    // A click on the link: the filter menu with the current filter as its
    // default item, then the chosen filter or the user filter's pop-up.
    void OnFilterByType();
    // Records a filter without a refill (the page's own resets).
    void SetFilter(unsigned nCommand, int nField, const std::string& strValue);
    // The count as the page writes it: a decimal text, or shown "/" total.
    void SetCount(const std::string& strCount);
    QString CountText() const { return m_ctlTotal.text(); }
    QString FilterLinkText() const { return m_ctlFilterLink.text(); }
    unsigned UserCommand() const { return m_twin.nUserCommand; }

    unsigned m_nFilterCommand; // the "All" command at first
    int m_nFilterField = -1;   // of the user filter; -1 after a menu filter
    std::string m_strFilterValue;
    std::function<void()> m_onRefill; // the page's fill of this list
    CLinkLabel m_ctlFilterLink;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void SetLinkCaption(const QString& strCaption);
    void ShowFilterDlg();

    Twin m_twin;
    CMonitorFilterDlg& m_dlgFilter;
    QLabel m_ctlTitle;
    QLabel m_ctlTotalLabel;
    QLabel m_ctlTotal;
    QLabel m_ctlFilterPicture; // the funnel before the link
};

// Devices: menu 157, 32779 "All Devices"; the user filter's fields are 0
// MAC, 1 addresses, 2 name.
class CDevicesHeaderPanel : public CMonitorHeaderPanel {
public:
    explicit CDevicesHeaderPanel(QWidget* pParent);
    CDeviceFilterDlg m_dlgFilter;
};

// Nodes: menu 178, 32808 "All Nodes"; the user filter's fields are 0 MAC,
// 1 address, 2 name, 3 location.
class CNodesHeaderPanel : public CMonitorHeaderPanel {
public:
    explicit CNodesHeaderPanel(QWidget* pParent);
    CNodeFilterDlg m_dlgFilter;
};
