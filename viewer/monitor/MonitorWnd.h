#pragma once
// The monitor page: the devices monitor (command 32776) or the nodes
// monitor (command 32777), each a list with its header, toolbar and search
// panels. Every show resets the sort and fills the mode's list once, right
// after the page has appeared; the panels fill it again on demand.
#include "viewer/widgets/CustomDrawListCtrl.h"
#include "viewer/MonitorPage.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/config/ViewerSettings.h"
#include "viewer/monitor/MonitorHeaderPanel.h"
#include "viewer/monitor/MonitorSearchPanel.h"
#include "viewer/models/MonitorSortProxy.h"
#include "viewer/monitor/MonitorToolbarPanel.h"
#include "viewer/details/MonitorRows.h"

#include <QPixmap>
#include <QTextCharFormat>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMonitorWnd : public CMonitorPage {
    Q_OBJECT
public:
    explicit CMonitorWnd(CDataHub& hub, QWidget* pParent = nullptr);
    ~CMonitorWnd() override;

    // What the main view asks of the page.
    void SetPageMode(unsigned nCommand) override { m_nPageMode = nCommand; }
    void SelectOnNextShow(const std::string& strDevice) override;
    void RefillShownList() override;
    // The list of the page's mode shows the hub's present snapshot (a refill
    // asked for is done).
    bool IsListCurrent() const;

    // Set by the main view before it shows the page.
    unsigned m_nPageMode;
    // The viewer's settings, for the local commands of the rows' menus; set
    // by the page's owner (no menu without them).
    const CViewerSettings* m_pViewerSettings = nullptr;
    // Reads the server's files (settings and data) afresh into the hub and
    // then runs fnDone on the GUI thread, read or not; set by the page's
    // owner. The refresh links fill their list after it (without it, from
    // what the hub holds).
    std::function<void(std::function<void()> fnDone)> m_fnReadFiles;
    // MAC of a device to select after the next devices fill; emptied by it.
    std::string m_strSelectText;

    // The lists come first: the search panels search them.
    CCustomDrawListCtrl m_wndDevicesList;
    CCustomDrawListCtrl m_wndNodesList;
    CNodesHeaderPanel m_wndNodesHeader;
    CMonitorToolbarPanel m_wndNodesToolbar;
    CNodesSearchPanel m_wndNodesSearch;
    CDevicesHeaderPanel m_wndDevicesHeader;
    CMonitorToolbarPanel m_wndDevicesToolbar;
    CDevicesSearchPanel m_wndDevicesSearch;

    std::vector<QPixmap> m_ilNodesState, m_ilDevicesState; // 16 x 16 state icons
    std::vector<QPixmap> m_ilLevels, m_ilLevelsSelected;   // 69 x 13 level bars
    std::vector<QPixmap> m_ilNodesMore, m_ilDevicesMore;   // 29 x 14 "more" tag

    // The character formats of the information boxes: Tahoma 8 points,
    // bold for titles and labels, regular for values.
    QTextCharFormat m_cfBold;
    QTextCharFormat m_cfNormal;

    bool m_bFillingNodes = false;
    bool m_bFillingDevices = false;
    int m_nMacWidth = 120; // the MAC columns', their widest address whole

    // The page's width that the name columns do not share: the frame, the
    // search panel and the other columns (with the level bars' or not).
    int FixedWidth(bool bBars) const;

    // One sort state for both lists: the column (5: the usage level, then
    // the errors level) and the direction.
    static int s_nSortColumn;
    static bool s_bSortAscending;

    // Refill a list from the hub's snapshots with the header's filter, sort
    // it and write the count.
    void FillDevicesList();
    void FillNodesList();
    // A refresh link: the files read afresh (m_fnReadFiles), then fnFill.
    void RefreshFromFiles(std::function<void()> fnFill);

    // What the lists report, as rows shown (-1: no row).
    void OnListClick(CCustomDrawListCtrl& list, int nRow);
    void OnListDoubleClick(int nRow);
    void OnListRightClick(CCustomDrawListCtrl& list, int nRow);
    void OnListKey(CCustomDrawListCtrl& list, int nKey);
    void OnHeaderClick(CCustomDrawListCtrl& list, int nColumn);

protected:
    // The information box of the search panel about a selected row, and the
    // local commands menu of a row (filled in with the item information).
    virtual void ShowDeviceInformation(int nRow);
    virtual void ShowNodeInformation(int nRow);
    virtual void ShowDeviceCommands(int nRow);
    virtual void ShowNodeCommands(int nRow);

    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    // What a fill of a list reads: the hub's snapshots and the header's
    // filter, taken on the GUI thread.
    struct ListFill {
        bool bDevices = true;
        std::shared_ptr<const HubDevices> pDevices;
        std::shared_ptr<const HubPorts> pPorts;
        std::shared_ptr<const HubNodes> pNodes;
        std::shared_ptr<const CZandrelDoc> pSettings;
        MonitorFilter filter;
        int nSortColumn = 0;
        bool bSortAscending = true;
    };
    // A fill's rows, with the keys of their sort when read with them; the
    // rows are then in the order of the fill's sort, and the keys with them.
    struct BuiltRows {
        MonitorRows rows;
        std::vector<int64_t> arrSortKeys;
        bool bSorted = false;
    };
    struct ListCount {
        size_t nShown = 0;
        size_t nTotal = 0;
        bool bAllShown = true;
    };

    void SetUpList(CCustomDrawListCtrl& list, CMonitorSortProxy& sort, const std::vector<unsigned>& arrHeadings,
                   const std::vector<int>& arrWidths, unsigned nEmptyText);
    ListFill StartFill(bool bDevices);
    // The rows of a fill, on any thread; if asked, with their sort keys and
    // in the order of the fill's sort.
    static BuiltRows BuildRows(const ListFill& fill, bool bSort);
    // Puts the rows in the list in place of its own, sorts them and writes
    // the count.
    void ShowRows(const ListFill& fill, BuiltRows built);
    // The same for a refill, keeping the selected row and the scroll place.
    void SwapInRows(const ListFill& fill, BuiltRows built);
    // Sorts by the shared sort state; the keys, when given, are those of
    // its column.
    void SortList(CCustomDrawListCtrl& list, std::vector<int64_t> arrKeys = {});
    void OnRowsDeleted(CCustomDrawListCtrl& list, int nFirst, int nLast);
    void SelectDevice(const std::string& strMac);
    // The local commands menu of a row; runs the chosen command.
    void ShowCommands(CCustomDrawListCtrl& list, const std::vector<std::string>& arrCommands, int nRow);
    // The texts of a row as shown, by column.
    std::vector<std::string> RowTexts(const CCustomDrawListCtrl& list, int nRow) const;
    bool IsDevices(const CCustomDrawListCtrl& list) const { return &list == &m_wndDevicesList; }
    int ScrollBarWidth() const;
    void HideAll();

    CDataHub& m_hub;
    CMonitorSortProxy m_devicesSort;
    CMonitorSortProxy m_nodesSort;
    ListCount m_devicesCount;
    ListCount m_nodesCount;
    // The snapshots the lists show, for the look-ups of the search panels.
    std::shared_ptr<const HubDevices> m_pDevices;
    std::shared_ptr<const HubNodes> m_pNodes;
    // Counts the fills begun, so that a refill built off the GUI thread is
    // dropped when another fill began after it.
    unsigned m_nFills = 0;
};
