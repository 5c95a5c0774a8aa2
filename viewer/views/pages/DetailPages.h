#pragma once
// What the views' commands call to show a detail page or a device report:
// the page is built from the hub's snapshots under a wait cursor that ends
// with the build, then shown in the information window (modal) or the
// report window (modeless, it deletes itself when closed). The pages never
// reload the port history: they read what the view's last refresh loaded.
#include "viewer/widgets/HistoryGraph.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class CDataHub;
class CReportDlg;

class CViewDetailPages {
public:
    explicit CViewDetailPages(CDataHub& hub)
        : m_hub(hub)
    {
    }

    // The viewer's "View History Ports" and "View History Nodes".
    bool m_bHistoryPorts = true;
    bool m_bHistoryNodes = true;
    // Shows a page (title, page, web and telnet address); by default a
    // modal information window. Tests take the page here.
    std::function<void(const QString&, const std::string&, const std::string&)> m_fnShowPage;

    // "Port details" of a performance bar's port key; the view's metric, or
    // the four graphs.
    void ShowPortDetails(std::string_view strPortKey, HistoryMetric metric, bool bFourGraphs = false);
    // "Port details" of a map port: the four graphs, and the port device's
    // shown address for the window's web and telnet links (none when the
    // hub no longer holds the port or its device).
    void ShowMapPortDetails(std::string_view strPortKey);
    // "Node Information" of a map node; false (no window) when the node is
    // not an endpoint or is gone.
    bool ShowNodeDetails(int nNodeType, std::string_view strDetailText);
    // The same for the end node with this MAC.
    bool ShowNodeDetailsOf(int nNodeType, std::string_view strNodeMac);
    // The device menu's entries, from the map item's MAC, address and name;
    // strTitle is the entry's text.
    void ShowDeviceDetails(const QString& strTitle, std::string_view strMac, std::string_view strIp,
                           std::string_view strName);
    CReportDlg* ShowDevicePorts(const QString& strTitle, std::string_view strMac, std::string_view strIp,
                                std::string_view strName);
    CReportDlg* ShowDeviceConnectivity(const QString& strTitle, std::string_view strMac, std::string_view strIp,
                                       std::string_view strName);

private:
    // The port page; pAddress, when given, gets the port device's address.
    std::string PortPage(std::string_view strPortKey, HistoryMetric metric, bool bFourGraphs, std::string* pAddress);
    void ShowPage(const QString& strTitle, const std::string& strPage, const std::string& strAddress);

    CDataHub& m_hub;
};
