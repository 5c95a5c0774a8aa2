/*
 * Shows either a devices list or a nodes list, chosen by m_nPageMode, with a header, toolbar and
 * search panel beside it. A fill has three steps: StartFill takes the hub's snapshots with the
 * filter and sort state, BuildRows turns them into rows, and ShowRows puts these in the list,
 * sorts them and writes the count. A show or a panel runs the steps in one go on the GUI thread,
 * while RefillShownList builds on the pool and swaps the rows in later, unless another fill began
 * meanwhile. Clicks, keys and search hits meet in OnListClick, which writes the information box
 * from the snapshot the list was filled from.
 */
#include "viewer/monitor/MonitorWnd.h"

#include "viewer/core/hub/BackgroundPool.h"
#include "viewer/utils/LookKit.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/monitor/ItemInformation.h"
#include "viewer/utils/LocalCommand.h"
#include "viewer/dialogs/ReportDlg.h"
#include "viewer/details/MonitorImages.h"
#include "viewer/monitor/MonitorReport.h"
#include "viewer/details/MonitorRows.h"
#include "viewer/details/ThresholdLevel.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/widgets/ColumnWidth.h"

#include <QHeaderView>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>

// Static, so the sort state belongs to the class and not to one page. The values here last until
// the first show, which sets both anew for the mode.
int CMonitorWnd::s_nSortColumn = 0;
bool CMonitorWnd::s_bSortAscending = true;

namespace {

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter too: tolower is undefined for a negative char, which a byte above 127 can be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The width of a list's MAC column: its header, and its state picture
// beside a MAC address at its widest (in pairs, as the lists show it),
// whole; never below the 120 pixels it had.
int MacColumnWidth(const CCustomDrawListCtrl& list, const std::vector<QPixmap>& arrStates)
{
    const QFontMetrics metrics(list.RowFont());
    const QString strMac = zcol::WidestMacPairs(metrics);
    // As the rows draw it: 2 pixels, the picture and 4 pixels, the text.
    const int nPicture = arrStates.empty() ? 0 : arrStates.front().width() + 4;
    // With a 16 pixel picture and a widest text of 110 pixels this is 2 + 20 + 110 + 6 = 138,
    // which beats the floor of 120; the header's own width can still raise it.
    const int nCell = 2 + nPicture + metrics.horizontalAdvance(strMac) + 6;
    return std::max({120, nCell, zcol::FitWidth(list, QString::fromStdString(LoadString(IDS_DEVICES_COLUMN_MAC)), {})});
}

} // namespace

// Members are built in the order the class declares them, whatever the order here. The sort
// proxies come after the lists, so the lists get them in the body, through SetUpList, when both
// exist.
CMonitorWnd::CMonitorWnd(CDataHub& hub, QWidget* pParent)
    : CMonitorPage(pParent),
      m_nPageMode(ID_DEVICES_MONITOR),
      m_wndDevicesList(this),
      m_wndNodesList(this),
      m_wndNodesHeader(this),
      m_wndNodesToolbar(
          "Refresh nodes monitor", [this] { RefreshFromFiles([this] { FillNodesList(); }); }, "Create nodes report...",
          [this] { MakeNodesReport(m_wndNodesList)->show(); }, this),
      m_wndNodesSearch(m_wndNodesList, this),
      m_wndDevicesHeader(this),
      m_wndDevicesToolbar(
          "Refresh devices monitor", [this] { RefreshFromFiles([this] { FillDevicesList(); }); },
          "Create devices report...", [this] { MakeDevicesReport(m_wndDevicesList)->show(); }, this),
      m_wndDevicesSearch(m_wndDevicesList, this),
      m_hub(hub)
{
    for (QTextCharFormat* pFormat : {&m_cfBold, &m_cfNormal}) {
        pFormat->setFontFamilies({"Tahoma"});
        pFormat->setFontPointSize(8);
    }
    m_cfBold.setFontWeight(QFont::Bold);
    m_cfNormal.setFontWeight(QFont::Normal);

    // Both lists show the same pictures; copying the vector is cheap, as QPixmap shares its pixels
    // between copies.
    m_ilDevicesState = m_ilNodesState = PaintStateImages();
    m_ilLevels = PaintLevelImages(false);
    m_ilLevelsSelected = PaintLevelImages(true);
    m_ilDevicesMore = m_ilNodesMore = PaintMoreImages();

    // Measured before the SetUpList calls, which hand it to both lists as the width of column 0.
    // FixedWidth adds the same number, so the name columns get what is really left.
    m_nMacWidth = MacColumnWidth(m_wndDevicesList, m_ilDevicesState);
    SetUpList(m_wndDevicesList, m_devicesSort,
              {IDS_DEVICES_COLUMN_MAC, IDS_DEVICES_COLUMN_IP, IDS_DEVICES_COLUMN_NAME, IDS_DEVICES_COLUMN_USAGE,
               IDS_DEVICES_COLUMN_ERRORS},
              {m_nMacWidth, 120, 200, 75, 75}, IDS_NO_DEVICES);
    // The list is given the addresses of these vectors, so they have to be members of the page and
    // not locals of the constructor.
    m_wndDevicesList.m_pSubItemImages = &m_ilDevicesMore;
    m_wndDevicesList.m_pSmallImages = &m_ilDevicesState;
    m_wndDevicesList.m_pIconImages = &m_ilLevels;
    m_wndDevicesList.m_pIconImagesSelected = &m_ilLevelsSelected;
    // Columns 3 and 4 are usage and errors in the headings above. showEvent sets their widths by
    // the same numbers, so a column put in before them means changing both places.
    m_wndDevicesList.m_arrIconColumns = {3, 4};
    // Screen readers say a bar's level word, as the bar shows it.
    std::vector<std::string> arrLevelWords;
    // The loop needs the string ids to follow IDS_LEVEL_NONE without a gap, in the order of the
    // levels, up to and including LEVEL_SEVERE. The word at index n is then the word for level n.
    for (unsigned n = 0; n <= LEVEL_SEVERE; ++n)
        arrLevelWords.push_back(LoadString(IDS_LEVEL_NONE + n));
    for (int nColumn : m_wndDevicesList.m_arrIconColumns)
        m_wndDevicesList.List().SetColumnValueNames(nColumn, arrLevelWords);

    SetUpList(m_wndNodesList, m_nodesSort,
              {IDS_NODES_COLUMN_MAC, IDS_NODES_COLUMN_IP, IDS_NODES_COLUMN_NAME, IDS_NODES_COLUMN_LOCATION},
              {m_nMacWidth, 120, 200, 200}, IDS_NO_NODES);
    m_wndNodesList.m_pSubItemImages = &m_ilNodesMore;
    m_wndNodesList.m_pSmallImages = &m_ilNodesState;
    m_wndDevicesList.setAccessibleName("Devices");
    m_wndNodesList.setAccessibleName("Nodes");

    // The search panels look up what a row's texts do not show.
    m_wndDevicesSearch.m_recordText = [this](const std::string& strMac) {
        // Looked up in the snapshot the list shows, not in the hub's newest, so the extra text
        // belongs to the row searched. Before the first fill there is no snapshot and the text is
        // empty.
        const CDbItem* pDevice = m_pDevices ? m_pDevices->m_map.Lookup(strMac) : nullptr;
        return pDevice ? pDevice->m_strIpList.str() : std::string();
    };
    m_wndNodesSearch.m_recordText = [this](const std::string& strMac) {
        const CDbItem* pNode = m_pNodes ? m_pNodes->m_map.Lookup(strMac) : nullptr;
        return pNode ? pNode->m_strNodeUsers.str() : std::string();
    };
    m_wndDevicesHeader.m_onRefill = [this] { FillDevicesList(); };
    m_wndNodesHeader.m_onRefill = [this] { FillNodesList(); };
    // A hit takes the same way as a mouse click, so the information box follows the search.
    m_wndDevicesSearch.m_onFound = [this](int nRow) { OnListClick(m_wndDevicesList, nRow); };
    m_wndDevicesSearch.m_wndActions.m_pHub = &hub;
    m_wndNodesSearch.m_wndActions.m_pHub = &hub;
    m_wndNodesSearch.m_wndActions.m_fnHistoryGraphs = [this] {
        // Without viewer settings the graphs count as allowed. The settings are read at the call,
        // so a later change of the pointer or the value takes effect.
        return !m_pViewerSettings || m_pViewerSettings->m_bViewHistoryNodes != 0;
    };
    m_wndNodesSearch.m_onFound = [this](int nRow) { OnListClick(m_wndNodesList, nRow); };
    // A child hidden explicitly stays hidden when its parent is shown, so showEvent can bring up
    // just the widgets of the current mode.
    HideAll();
}

CMonitorWnd::~CMonitorWnd()
{
    // A list's destruction still sends it events (its focus going): they
    // must not reach the filter once the lists are half gone.
    for (CCustomDrawListCtrl* pList : {&m_wndDevicesList, &m_wndNodesList}) {
        pList->viewport()->removeEventFilter(this);
        pList->removeEventFilter(this);
    }
}

void CMonitorWnd::SetUpList(CCustomDrawListCtrl& list, CMonitorSortProxy& sort,
                            const std::vector<unsigned>& arrHeadings, const std::vector<int>& arrWidths,
                            unsigned nEmptyText)
{
    list.SetSortProxy(&sort);
    list.setFrameShape(QFrame::NoFrame);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets a section shrink to nothing: showEvent hides the level columns by giving them the width
    // 0.
    list.horizontalHeader()->setMinimumSectionSize(0);
    list.horizontalHeader()->setHighlightSections(false);
    list.m_bHighlightSelection = true;
    list.m_nImageAlign = 1;
    list.m_strEmptyText = QString::fromStdString(LoadString(nEmptyText));
    // Headings and widths are read by the same index, so arrWidths must have at least as many
    // entries as arrHeadings.
    for (size_t c = 0; c < arrHeadings.size(); ++c) {
        list.List().InsertColumn(int(c), LoadString(arrHeadings[c]));
        list.setColumnWidth(int(c), arrWidths[c]);
    }
    list.verticalHeader()->setDefaultSectionSize(20);
    // Two filters per list, because mouse events arrive at the viewport and key presses at the
    // list itself. eventFilter tells them apart by the object.
    list.viewport()->installEventFilter(this);
    list.installEventFilter(this);
    // The connected lambdas run long after this call, so they hold the list's address by value.
    CCustomDrawListCtrl* pList = &list;
    connect(list.horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, pList](int nColumn) { OnHeaderClick(*pList, nColumn); });
    connect(&list.List(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, pList](const QModelIndex&, int nFirst, int nLast) { OnRowsDeleted(*pList, nFirst, nLast); });
}

int CMonitorWnd::ScrollBarWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void CMonitorWnd::HideAll()
{
    for (QWidget* pWidget : std::initializer_list<QWidget*> {&m_wndDevicesList, &m_wndNodesList, &m_wndNodesHeader,
                                                             &m_wndNodesToolbar, &m_wndNodesSearch, &m_wndDevicesHeader,
                                                             &m_wndDevicesToolbar, &m_wndDevicesSearch})
        pWidget->hide();
}

// ---------------------------------------------------------------------------
// Show, hide, layout, painting

void CMonitorWnd::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Sort, columns and rows then stay as they were.
    if (pEvent->spontaneous())
        return;
    HideAll();
    const int nWidth = width();
    if (m_nPageMode == ID_DEVICES_MONITOR) {
        const auto pSettings = m_hub.CopySettings();
        if (pSettings->m_bAlertBars) {
            s_nSortColumn = kSortByLevels;
            // The name column takes what the others leave. A page 1000 wide with a 17 pixel scroll
            // bar and a MAC column of 120 gives 1000 - 17 - 692 = 291, and 1000 - 17 - 542 = 441
            // without the bars.
            m_wndDevicesList.setColumnWidth(2, std::max(nWidth - ScrollBarWidth() - FixedWidth(true), 0));
            m_wndDevicesList.setColumnWidth(3, 75);
            m_wndDevicesList.setColumnWidth(4, 75);
        } else {
            s_nSortColumn = 0;
            m_wndDevicesList.setColumnWidth(2, std::max(nWidth - ScrollBarWidth() - FixedWidth(false), 0));
            m_wndDevicesList.setColumnWidth(3, 0);
            m_wndDevicesList.setColumnWidth(4, 0);
        }
        // Descending puts the highest levels on top when the bars are on. OnHeaderClick turns the
        // direction round, so the first click after a show sorts ascending here and descending in
        // the nodes list.
        s_bSortAscending = false;
        for (QWidget* pWidget : std::initializer_list<QWidget*> {&m_wndDevicesList, &m_wndDevicesHeader,
                                                                 &m_wndDevicesToolbar, &m_wndDevicesSearch})
            pWidget->show();
        m_bFillingDevices = false;
    } else {
        s_nSortColumn = 0;
        s_bSortAscending = true;
        for (QWidget* pWidget : std::initializer_list<QWidget*> {&m_wndNodesList, &m_wndNodesHeader, &m_wndNodesToolbar,
                                                                 &m_wndNodesSearch})
            pWidget->show();
        m_bFillingNodes = false;
    }
    // One fill, once the page is on the screen.
    QTimer::singleShot(0, this, [this] {
        // The page can be hidden again before the timer fires, and a fill would then be wasted.
        // With the page as the timer's context, nothing runs once it is destroyed.
        if (!isVisible())
            return;
        if (m_nPageMode == ID_DEVICES_MONITOR)
            FillDevicesList();
        else
            FillNodesList();
    });
}

void CMonitorWnd::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    // Minimising the window also sends a hide event, but a spontaneous one; the children must stay
    // up then, since showEvent would not bring them back at the restore.
    if (!pEvent->spontaneous())
        HideAll();
}

void CMonitorWnd::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    const int cx = width();
    const int cy = height();
    const int sb = ScrollBarWidth();
    for (CMonitorHeaderPanel* pHeader :
         {static_cast<CMonitorHeaderPanel*>(&m_wndDevicesHeader), static_cast<CMonitorHeaderPanel*>(&m_wndNodesHeader)})
        pHeader->setGeometry(30, 27, pHeader->width(), 30);
    for (CMonitorToolbarPanel* pToolbar : {&m_wndDevicesToolbar, &m_wndNodesToolbar})
        pToolbar->setGeometry(25, cy - 60, pToolbar->width(), 30);
    // The panel starts where the list ends: with a width of 1000 the list covers 30 to 728 and the
    // panel 728 to 970, which leaves a margin of 30. The 302 in FixedWidth comes from these
    // numbers, so they change together.
    for (CMonitorSearchPanel* pSearch :
         {static_cast<CMonitorSearchPanel*>(&m_wndDevicesSearch), static_cast<CMonitorSearchPanel*>(&m_wndNodesSearch)})
        pSearch->setGeometry(cx - 272, 27, 242, std::max(cy - 57, 0));
    for (CCustomDrawListCtrl* pList : {&m_wndDevicesList, &m_wndNodesList})
        pList->setGeometry(30, 61, std::max(cx - 302, 0), std::max(cy - 122, 0));
    // While the page is hidden this column can wait, as showEvent works it out again from the
    // settings. The nodes columns below are set in any case, because showEvent does not touch
    // them.
    if (isVisible()) {
        const auto pSettings = m_hub.CopySettings();
        m_wndDevicesList.setColumnWidth(2, std::max(cx - sb - FixedWidth(pSettings->m_bAlertBars != 0), 0));
    }
    // A page not laid out yet (narrower than its fixed columns) gets 0.
    m_wndNodesList.setColumnWidth(2, std::max((cx - sb - FixedWidth(false)) / 2, 0));
    // Name and location share the rest evenly. A rest of 441 gives 220 each, and the odd pixel
    // stays free.
    m_wndNodesList.setColumnWidth(3, std::max((cx - sb - FixedWidth(false)) / 2, 0));
}

int CMonitorWnd::FixedWidth(bool bBars) const
{
    // The frame around the list and the search panel beside it, the MAC and
    // address columns, and the two level bars' columns when they show.
    return 302 + m_nMacWidth + 120 + (bBars ? 150 : 0);
}

void CMonitorWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterPath frame;
    // The half pixels put the one pixel outline on the centres of the pixels, so it stays sharp
    // under antialiasing.
    frame.addRoundedRect(QRectF(20.5, 20.5, width() - 41, height() - 41), 3, 3);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(frame, palette().color(QPalette::Light));
    painter.setPen(look::kPanelOutline);
    painter.drawPath(frame);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Drawn at y = 60, just above the lists, which resizeEvent starts at 61.
    painter.fillRect(QRect(30, 60, std::max(width() - 60, 0), 1), look::kPanelOutline);
}

// ---------------------------------------------------------------------------
// Fills

CMonitorWnd::ListFill CMonitorWnd::StartFill(bool bDevices)
{
    ++m_nFills; // a refill still building is dropped when it is done
    // One snapshot of each, read without a copy of any record.
    const CMonitorHeaderPanel& header = bDevices ? static_cast<const CMonitorHeaderPanel&>(m_wndDevicesHeader)
                                                 : static_cast<const CMonitorHeaderPanel&>(m_wndNodesHeader);
    // Filled by position, so the order must be that of ListFill's fields. Filter and sort state go
    // in as copies: BuildRows may run on the pool, where it must not read the panels or the
    // statics that the GUI thread can change.
    return {bDevices,
            m_hub.CopyDevices(),
            m_hub.CopyPorts(),
            m_hub.CopyNodes(),
            m_hub.CopySettings(),
            {header.m_nFilterCommand, header.m_nFilterField, header.m_strFilterValue},
            s_nSortColumn,
            s_bSortAscending};
}

CMonitorWnd::BuiltRows CMonitorWnd::BuildRows(const ListFill& fill, bool bSort)
{
    // Reads nothing but the fill, which is what lets it run off the GUI thread. Without bSort the
    // rows stay in build order and ShowRows leaves the sorting to the proxy.
    BuiltRows built;
    built.rows = fill.bDevices
        ? BuildDeviceRows(fill.pDevices->m_map, fill.pPorts->m_map, *fill.pSettings, fill.filter)
        : BuildNodeRows(fill.pNodes->m_map, fill.pDevices->m_map, fill.pPorts->m_map, *fill.pSettings, fill.filter);
    // The rows' texts point into the records of the snapshot they were built
    // from.
    built.rows.arrTexts.Keep(fill.bDevices ? std::shared_ptr<const void>(fill.pDevices)
                                           : std::shared_ptr<const void>(fill.pNodes));
    if (!bSort || built.rows.arrTexts.empty())
        return built;
    // The keys read from a list of the rows' own, as the page's sort reads
    // them from its list.
    CListModel list;
    list.AppendRows(std::move(built.rows.arrTexts), std::move(built.rows.arrImages));
    // One key for each row, by its place in build order. The order worked out below is a list of
    // these places, so that texts, images and keys can all be moved by it.
    const std::vector<int64_t> arrKeys = CMonitorSortProxy::Keys(list, fill.nSortColumn);
    ListItems items = list.TakeAllItems();
    // The rows in the order the page's sort gives them: a stable sort by
    // the keys, so that equal keys keep their build order in either
    // direction.
    std::vector<size_t> arrOrder(arrKeys.size());
    std::iota(arrOrder.begin(), arrOrder.end(), size_t(0));
    std::stable_sort(arrOrder.begin(), arrOrder.end(), [&](size_t a, size_t b) {
        // Descending swaps the operands instead of negating the result, since a comparison that is
        // true for equal keys breaks std::stable_sort. The keys 5, 2, 5 give the order 1, 0, 2
        // ascending and 0, 2, 1 descending.
        return fill.bSortAscending ? arrKeys[a] < arrKeys[b] : arrKeys[b] < arrKeys[a];
    });
    built.rows.arrTexts = std::move(*items.held);
    built.rows.arrTexts.Reorder(arrOrder);
    built.rows.arrImages.reserve(items.arrImages.size());
    built.arrSortKeys.reserve(arrOrder.size());
    for (size_t n : arrOrder) {
        // There may be fewer images than rows, so the index is checked. Moving out of the array is
        // fine, as arrOrder holds each index once.
        if (n < items.arrImages.size())
            built.rows.arrImages.push_back(std::move(items.arrImages[n]));
        built.arrSortKeys.push_back(arrKeys[n]);
    }
    built.bSorted = true;
    return built;
}

void CMonitorWnd::ShowRows(const ListFill& fill, BuiltRows built)
{
    MonitorRows& rows = built.rows;
    const bool bDevices = fill.bDevices;
    bool& bFilling = bDevices ? m_bFillingDevices : m_bFillingNodes;
    CCustomDrawListCtrl& list = bDevices ? m_wndDevicesList : m_wndNodesList;
    // While this is set OnRowsDeleted returns at once, so emptying the list below is not counted
    // as rows deleted, and RefillShownList starts no refill.
    bFilling = true;
    // The old rows go first, so that the proxy is unsorted over no rows;
    // they are freed off the GUI thread.
    FreeOffGuiThread(
        [pOld = std::make_shared<ListItems>(list.List().ReplaceAllItems(CReportRows()))]() mutable { pOld.reset(); });
    (bDevices ? m_devicesSort : m_nodesSort).Unsort();
    if (bDevices)
        m_wndDevicesSearch.Repaint();
    else
        m_wndNodesSearch.Repaint();
    // The snapshot changes together with the rows, before SelectDevice below looks anything up in
    // it. IsListCurrent compares this pointer with the hub's.
    if (bDevices)
        m_pDevices = fill.pDevices;
    else
        m_pNodes = fill.pNodes;
    // Counted now, because the next step moves the texts away.
    const size_t nShown = rows.arrTexts.size();
    list.List().ReplaceAllItems(std::move(rows.arrTexts), std::move(rows.arrImages));
    // A header may have been clicked while the pool was building, so the sort of the fill is
    // compared with the present one. If just the direction differs, the keys still serve, as they
    // do not depend on it.
    if (built.bSorted && fill.nSortColumn == s_nSortColumn && fill.bSortAscending == s_bSortAscending) {
        // Built in the order of the sort: shown as they come (the proxy
        // unsorted), with the sort's arrow. A header click then sorts stably
        // over the order shown, not over the build order as after a fill
        // sorted here: rows equal in the clicked column keep the order they
        // were shown in. That difference in the order of ties is accepted.
        list.SetSortArrow(s_nSortColumn, s_bSortAscending);
    } else {
        // Keys read for another column (a header clicked since) are read
        // again.
        SortList(list, fill.nSortColumn == s_nSortColumn ? std::move(built.arrSortKeys) : std::vector<int64_t> {});
    }
    const unsigned nAll = bDevices ? ID_FILTER_ALL_DEVICES : ID_FILTER_ALL_NODES;
    ListCount& count = bDevices ? m_devicesCount : m_nodesCount;
    // Kept for OnRowsDeleted, which has no fill at hand and must write the count in the same form.
    count = {nShown, rows.nTotal, fill.filter.nCommand == nAll};
    CMonitorHeaderPanel& header = bDevices ? static_cast<CMonitorHeaderPanel&>(m_wndDevicesHeader)
                                           : static_cast<CMonitorHeaderPanel&>(m_wndNodesHeader);
    header.SetCount(FormatMonitorCount(nShown, rows.nTotal, count.bAllShown));
    if (bDevices) {
        // Comes after the sort, since SelectDevice goes by rows as shown. The text is cleared even
        // when no row matches, so a device that is missing now is not selected by some later fill.
        if (!m_strSelectText.empty())
            SelectDevice(m_strSelectText);
        m_strSelectText.clear();
    }
    bFilling = false;
}

void CMonitorWnd::FillDevicesList()
{
    const CWaitCursor wait;
    const ListFill fill = StartFill(true);
    // No sorting in BuildRows here: all of this runs in one call on the GUI thread, so SortList
    // can read the keys from the page's own list.
    ShowRows(fill, BuildRows(fill, false));
}

void CMonitorWnd::FillNodesList()
{
    const CWaitCursor wait;
    const ListFill fill = StartFill(false);
    ShowRows(fill, BuildRows(fill, false));
}

void CMonitorWnd::RefreshFromFiles(std::function<void()> fnFill)
{
    if (!m_fnReadFiles) {
        fnFill();
        return;
    }
    // The wait cursor stays until the list is filled from what was read.
    auto pWait = std::make_shared<CWaitCursor>();
    // std::function needs a lambda that can be copied, hence the shared pointer around the cursor.
    // It is reset after the fill, so the cursor goes back even if the callback object is kept
    // longer.
    m_fnReadFiles([pWait, fnFill = std::move(fnFill)]() mutable {
        fnFill();
        pWait.reset();
    });
}

void CMonitorWnd::RefillShownList()
{
    if (!isVisible() || m_bFillingDevices || m_bFillingNodes)
        return;
    // The rows are built and put in the sort's order on the pool from the
    // snapshots taken now; the GUI thread swaps them in.
    const ListFill fill = StartFill(m_nPageMode == ID_DEVICES_MONITOR);
    // The lambdas copy the fill, whose shared pointers keep the snapshots alive on the pool. nFill
    // is the number StartFill has just given: if this refill is 7 and another fill makes m_nFills
    // 8, the rows of 7 are dropped. The continuation has the page as its context, so it runs on
    // the page's thread and not after its destruction.
    QtConcurrent::run(&BackgroundPool(), [fill] {
        return BuildRows(fill, true);
    }).then(this, [this, fill, nFill = m_nFills](QFuture<BuiltRows> built) {
        // Hidden, or filled since: the next showing or that fill stands.
        if (nFill != m_nFills || !isVisible())
            return;
        SwapInRows(fill, built.takeResult());
    });
}

void CMonitorWnd::SwapInRows(const ListFill& fill, BuiltRows built)
{
    // ShowRows is passed as a callback, because the list has to note its selection and scroll
    // place before the old rows go and can restore them only when the new ones are in.
    CCustomDrawListCtrl& list = fill.bDevices ? m_wndDevicesList : m_wndNodesList;
    // Rows are found again by their MAC (column 0).
    const int nRow = list.RefillKeepingPlace(0, [&] { ShowRows(fill, std::move(built)); });
    if (nRow >= 0)
        OnListClick(list, nRow); // the information box with the new data
}

bool CMonitorWnd::IsListCurrent() const
{
    // Compares pointers, not contents: another snapshot with equal records counts as not current.
    // Before the first fill the page's pointer is null.
    if (m_nPageMode == ID_DEVICES_MONITOR)
        return m_pDevices == m_hub.CopyDevices();
    return m_pNodes == m_hub.CopyNodes();
}

void CMonitorWnd::SelectOnNextShow(const std::string& strDevice)
{
    // A narrower filter could leave the device out of the rows, and the selection would then find
    // nothing.
    m_wndDevicesHeader.m_nFilterCommand = ID_FILTER_ALL_DEVICES;
    m_strSelectText = strDevice;
}

void CMonitorWnd::SelectDevice(const std::string& strMac)
{
    // Goes through the rows in the order shown, while the texts lie in the list in source order,
    // hence SourceRow. The first match ends the search.
    for (int r = 0; r < m_devicesSort.rowCount(); ++r) {
        if (!EqualNoCase(m_wndDevicesList.List().CellText(m_wndDevicesList.SourceRow(r), 0), strMac))
            continue;
        m_wndDevicesList.setFocus();
        m_wndDevicesList.scrollTo(m_devicesSort.index(r, 0), QAbstractItemView::EnsureVisible);
        m_wndDevicesList.selectRow(r);
        // selectRow sends no mouse event, so the click is made by hand to get the information box
        // written.
        OnListClick(m_wndDevicesList, r);
        return;
    }
}

// ---------------------------------------------------------------------------
// Sorting and deletions

void CMonitorWnd::SortList(CCustomDrawListCtrl& list, std::vector<int64_t> arrKeys)
{
    CMonitorSortProxy& sort = IsDevices(list) ? m_devicesSort : m_nodesSort;
    // The keys belong to rows by position. If their number differs from the row count they cannot
    // be matched, and the proxy is asked to sort without them.
    if (!arrKeys.empty() && arrKeys.size() == size_t(list.List().GetItemCount()))
        sort.SortBy(s_nSortColumn, s_bSortAscending, std::move(arrKeys));
    else
        sort.SortBy(s_nSortColumn, s_bSortAscending);
    list.SetSortArrow(s_nSortColumn, s_bSortAscending);
}

void CMonitorWnd::OnHeaderClick(CCustomDrawListCtrl& list, int nColumn)
{
    s_nSortColumn = nColumn;
    // The direction turns with each click, also when the column is a new one. After a descending
    // sort by MAC, a click on the name column sorts ascending and a further click on any column
    // descending.
    s_bSortAscending = !s_bSortAscending;
    SortList(list);
}

void CMonitorWnd::OnRowsDeleted(CCustomDrawListCtrl& list, int nFirst, int nLast)
{
    const bool bDevices = IsDevices(list);
    if (bDevices ? m_bFillingDevices : m_bFillingNodes)
        return;
    // The rows go from the total as well, so a filtered count keeps its
    // form: "3/12" becomes "2/11".
    ListCount& count = bDevices ? m_devicesCount : m_nodesCount;
    // nLast is included, and the signal comes before the rows go, so GetItemCount still has them.
    // With 5 shown of 12, deleting rows 2 to 3 gives nDeleted = 2, 3 shown and 10 in total.
    const size_t nDeleted = size_t(nLast - nFirst + 1);
    count.nShown = size_t(list.List().GetItemCount()) - nDeleted;
    // Unsigned, so a subtraction below zero would wrap to a huge total; it stops at 0 instead.
    count.nTotal = count.nTotal >= nDeleted ? count.nTotal - nDeleted : 0;
    CMonitorHeaderPanel& header = bDevices ? static_cast<CMonitorHeaderPanel&>(m_wndDevicesHeader)
                                           : static_cast<CMonitorHeaderPanel&>(m_wndNodesHeader);
    header.SetCount(FormatMonitorCount(count.nShown, count.nTotal, count.bAllShown));
    (bDevices ? m_wndDevicesToolbar : m_wndNodesToolbar).setVisible(count.nShown > 0);
}

// ---------------------------------------------------------------------------
// What the lists report

void CMonitorWnd::OnListClick(CCustomDrawListCtrl& list, int nRow)
{
    if (nRow >= 0 && IsDevices(list)) {
        ShowDeviceInformation(nRow);
        // Moving from row to row changes just the information text; the panel is repainted when
        // its actions are not in view yet.
        if (!m_wndDevicesSearch.IsActionsVisible())
            m_wndDevicesSearch.Repaint();
        return;
    }
    if (nRow >= 0) {
        ShowNodeInformation(nRow);
        if (!m_wndNodesSearch.IsActionsVisible())
            m_wndNodesSearch.Repaint();
        return;
    }
    // A click beside the rows. Both panels are checked, whichever list it came from.
    if (m_wndNodesSearch.IsActionsVisible())
        m_wndNodesSearch.Repaint();
    if (m_wndDevicesSearch.IsActionsVisible())
        m_wndDevicesSearch.Repaint();
}

void CMonitorWnd::OnListDoubleClick(int nRow)
{
    if (nRow < 0)
        return;
    // Takes no list: the panel whose actions are visible tells which one it was. They are up by
    // now, because the release of the first click has already gone through OnListClick.
    if (m_wndDevicesSearch.IsActionsVisible())
        m_wndDevicesSearch.m_wndActions.OnDeviceDetails();
    if (m_wndNodesSearch.IsActionsVisible())
        m_wndNodesSearch.m_wndActions.OnLearnMore();
}

void CMonitorWnd::OnListRightClick(CCustomDrawListCtrl& list, int nRow)
{
    if (nRow < 0)
        return;
    if (IsDevices(list))
        ShowDeviceCommands(nRow);
    else
        ShowNodeCommands(nRow);
}

void CMonitorWnd::OnListKey(CCustomDrawListCtrl& list, int nKey)
{
    if (nKey == Qt::Key_F3) {
        if (IsDevices(list))
            m_wndDevicesSearch.SearchNext();
        else
            m_wndNodesSearch.SearchNext();
        return;
    }
    if (nKey != Qt::Key_Up && nKey != Qt::Key_Down)
        return;
    // The filter sees the key before the list does, so the selection is still the old one and the
    // new row is worked out here. With nothing selected, Down gives -1 + 1 = 0, the first row, and
    // Up gives -2, which the range check drops, as it does a step past the last row.
    int nSelected = -1;
    if (list.selectionModel()->hasSelection())
        nSelected = list.selectionModel()->selectedRows().front().row();
    const int nRow = nKey == Qt::Key_Down ? nSelected + 1 : nSelected - 1;
    if (nRow >= 0 && nRow < list.model()->rowCount())
        OnListClick(list, nRow);
}

bool CMonitorWnd::eventFilter(QObject* pObject, QEvent* pEvent)
{
    for (CCustomDrawListCtrl* pList : {&m_wndDevicesList, &m_wndNodesList}) {
        if (pObject == pList && pEvent->type() == QEvent::KeyPress) {
            OnListKey(*pList, static_cast<QKeyEvent*>(pEvent)->key());
            break;
        }
        if (pObject != pList->viewport())
            continue;
        const auto type = pEvent->type();
        if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            break;
        const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        // The event was sent to the viewport, whose coordinates indexAt expects, so the position
        // needs no mapping.
        const QModelIndex index = pList->indexAt(pMouse->position().toPoint());
        const int nRow = index.isValid() ? index.row() : -1;
        if (type == QEvent::MouseButtonDblClick && pMouse->button() == Qt::LeftButton)
            OnListDoubleClick(nRow);
        else if (pMouse->button() == Qt::LeftButton)
            OnListClick(*pList, nRow);
        else if (pMouse->button() == Qt::RightButton)
            OnListRightClick(*pList, nRow);
        break;
    }
    // The base class returns false, so the events are only watched: the list still gets them and
    // moves its own selection.
    return QWidget::eventFilter(pObject, pEvent);
}

// ---------------------------------------------------------------------------
// Item information

std::vector<std::string> CMonitorWnd::RowTexts(const CCustomDrawListCtrl& list, int nRow) const
{
    std::vector<std::string> arrRow;
    // nRow counts rows as sorted on the screen; the texts are stored in source order.
    const int nSource = list.SourceRow(nRow);
    for (int c = 0; c < list.List().GetColumnCount(); ++c)
        arrRow.push_back(list.List().GetItemText(nSource, c));
    return arrRow;
}

void CMonitorWnd::ShowDeviceInformation(int nRow)
{
    const std::vector<std::string> arrRow = RowTexts(m_wndDevicesList, nRow);
    // Column 0 is the MAC, the key of the map. If the record is not found, the information box
    // keeps its old text.
    const CDbItem* pDevice = m_pDevices && !arrRow.empty() ? m_pDevices->m_map.Lookup(arrRow[0]) : nullptr;
    if (pDevice)
        WriteInformation(m_wndDevicesSearch.m_ctlHelp, DeviceInformation(*pDevice, arrRow));
}

void CMonitorWnd::ShowNodeInformation(int nRow)
{
    const std::vector<std::string> arrRow = RowTexts(m_wndNodesList, nRow);
    const CDbItem* pNode = m_pNodes && !arrRow.empty() ? m_pNodes->m_map.Lookup(arrRow[0]) : nullptr;
    if (!pNode)
        return;
    // The page keeps no snapshot of the ports, so this asks the hub for its present one. The local
    // pointer keeps the port's record alive until the text is written.
    const auto pPorts = m_hub.CopyPorts();
    // The key is the device and the interface index with a slash between: "A" and "7" look up
    // "A/7". A port that is not there leaves the VLAN text empty.
    const CDbItem* pPort = pPorts->m_map.Lookup(pNode->m_strNodeDevice.str() + "/" + pNode->m_strNodeIfIndex.str());
    WriteInformation(m_wndNodesSearch.m_ctlHelp,
                     NodeInformation(*pNode, arrRow, pPort ? pPort->m_strPortVlans.str() : std::string()));
}

// ---------------------------------------------------------------------------
// Local commands

void CMonitorWnd::ShowCommands(CCustomDrawListCtrl& list, const std::vector<std::string>& arrCommands, int nRow)
{
    if (arrCommands.empty())
        return;
    QMenu menu(this);
    // An entry carries its index and not its name, so two commands with the same name still run
    // their own command.
    for (size_t i = 0; i < arrCommands.size(); ++i)
        menu.addAction(QString::fromStdString(LocalCommandName(arrCommands[i])))->setData(qulonglong(i));
    // exec waits until the menu closes and returns null when nothing was chosen.
    const QAction* pChosen = menu.exec(QCursor::pos());
    if (pChosen) {
        const std::vector<std::string> arrRow = RowTexts(list, nRow);
        // Columns 1 and 2 are the address and the name in both lists, which lets one function
        // serve both. A missing column is passed as an empty string.
        RunLocalCommand(arrCommands[pChosen->data().toULongLong()], arrRow.size() > 1 ? arrRow[1] : std::string(),
                        arrRow.size() > 2 ? arrRow[2] : std::string());
    }
    (IsDevices(list) ? static_cast<CMonitorSearchPanel&>(m_wndDevicesSearch)
                     : static_cast<CMonitorSearchPanel&>(m_wndNodesSearch))
        .Repaint();
}

void CMonitorWnd::ShowDeviceCommands(int nRow)
{
    if (m_pViewerSettings)
        ShowCommands(m_wndDevicesList, m_pViewerSettings->m_arrDeviceCommands, nRow);
}

void CMonitorWnd::ShowNodeCommands(int nRow)
{
    // An empty command list shows no menu, as ShowCommands returns before it builds one.
    if (m_pViewerSettings)
        ShowCommands(m_wndNodesList, m_pViewerSettings->m_arrNodeCommands, nRow);
}
