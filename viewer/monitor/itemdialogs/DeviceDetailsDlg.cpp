/*
 * Shows one device in a fixed-size dialog, with two drawn tabs that refill a single list, and runs
 * a rescan of that device. Refresh turns hub snapshots into m_arrRows and FillList copies those
 * rows into the list; sorting, printing and exporting work on m_arrRows too. A rescan starts in
 * OnRescanNow, is followed by OnTimer and ends through EndScan, while Withdraw closes the request
 * itself. The tab ids in m_nTab and the static s_bPortsTab must agree, because the sort and the
 * print heading read the static.
 */
#include "viewer/monitor/itemdialogs/DeviceDetailsDlg.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/widgets/ColumnWidth.h"
#include "viewer/widgets/CustomDrawListCtrl.h"
#include "viewer/utils/DeviceActions.h"
#include "viewer/dialogs/ExportDialog.h"
#include "viewer/dialogs/InformationDlg.h"
#include "viewer/widgets/LinkListCtrl.h"
#include "viewer/utils/LookKit.h"
#include "viewer/widgets/LinkLabel.h"
#include "viewer/utils/PageBuilder.h"
#include "viewer/utils/PagePrinter.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/core/reporting/ListExport.h"
#include "viewer/core/scan/SwitchScanRequest.h"
#include "viewer/details/MonitorImages.h"
#include "viewer/resources/StringTable.h"
#include "viewer/monitor/itemdialogs/ManageDeviceDlg.h"
#include "viewer/monitor/itemdialogs/PortHistoryPage.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

int CDeviceDetailsDlg::s_nSortColumn = -1;
// OnColumnClick flips this before it sorts, so starting at false makes the first click sort
// ascending.
bool CDeviceDetailsDlg::s_bSortAscending = false;
bool CDeviceDetailsDlg::s_bPortsTab = true;
bool CDeviceDetailsDlg::s_bVlanColumn = false;

namespace {

// Converts a rectangle in dialog units to pixels by the dialog font, so the layout grows with that
// font. Callers that need just a size or a point pass zeros for the rest.
QRect Du(int x, int y, int cx, int cy)
{
    return look::DialogUnitsToPixels(look::DialogFont(), QRect(x, y, cx, cy));
}

QString Text(unsigned nId)
{
    return QString::fromStdString(LoadString(nId));
}

// Column 0 of the list: the row's state icon alone.
class CStateIconDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the pixmaps, not a copy, so the vector has to outlive any painting of
    // the list.
    CStateIconDelegate(const std::vector<QPixmap>& ilStates, QObject* pParent)
        : QStyledItemDelegate(pParent),
          m_ilStates(ilStates)
    {
    }

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The text is dropped from this copy of the option alone. The cell keeps it, and
        // OnLinkClick reads the port index from it.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, pPainter, opt.widget);
        const int nImage = index.data(CListModel::kImageRole).toInt();
        // An index outside the pixmaps draws the cell's background without an icon.
        if (nImage >= 0 && size_t(nImage) < m_ilStates.size()) {
            const QPixmap& pixmap = m_ilStates[size_t(nImage)];
            // Centres the icon in the row's height: a 16 pixel icon in a 20 pixel row starts 2
            // pixels down.
            pPainter->drawPixmap(opt.rect.left() + 4, opt.rect.top() + (opt.rect.height() - pixmap.height()) / 2,
                                 pixmap);
        }
    }

private:
    const std::vector<QPixmap>& m_ilStates;
};

// The blue of the note's link and the tabs' links.
const QColor kTabLinkColour(0, 70, 213);

const char* const kUnmanagedNote =
    "The selected device ports are currently unmanaged, to change the device management status go to ";

} // namespace

// m_flow is built from the hub parameter and not from m_hub, because m_hub is declared after
// m_flow and is not yet bound at that point.
CDeviceDetailsDlg::CDeviceDetailsDlg(CDataHub& hub, CCustomDrawListCtrl* pDevicesList, const std::string& strMac,
                                     const std::string& strAddress, const std::string& strName, QWidget* pParent)
    : QDialog(pParent),
      m_strAddress(strAddress),
      m_strMac(strMac),
      m_strName(strName),
      m_pDevicesList(pDevicesList),
      m_flow(hub, &CZandrelDoc::m_arrScanNowRequests),
      m_hub(hub),
      m_ilStates(PaintStateImages())
{
    setWindowTitle(QString::fromStdString("Device Details for - "
                                          + (strName.empty() ? strAddress : strName + " (" + strAddress + ")")));
    setFixedSize(Du(0, 0, 495, 300).size());
    CreateCaption();
    CreateScanGroup();
    CreateUnmanagedNote();
    CreateList();
    m_pClose = new QPushButton("Close", this);
    m_pClose->setGeometry(Du(438, 279, 50, 14));
    SetDefaultHandlers();
    ConnectSignals();
    // Comes last because it shows, hides and fills widgets that the steps above create.
    ShowDevice();
}

void CDeviceDetailsDlg::CreateCaption()
{
    auto* pCaption = new QLabel("View device information or rescan current details.", this);
    look::SetCaptionTitle(*pCaption);
    pCaption->move(Du(7, 2, 0, 0).topLeft());
    pCaption->adjustSize();
    m_pTelnet = NewCaptionLink("Device Telnet", this);
    m_pWeb = NewCaptionLink("Device Web", this);
    m_pExport = NewCaptionLink("Export", this);
    m_pPrint = NewCaptionLink("Print", this);
    look::PlaceCaptionLinks(width() - 10, {m_pPrint, m_pExport, m_pWeb, m_pTelnet});
}

void CDeviceDetailsDlg::CreateScanGroup()
{
    // The label, buttons and bar below are siblings of this box, not its children. Their positions
    // therefore count from the dialog's corner, and being created later they stack above the box.
    auto* pGroup = new QGroupBox("Device Scan Information", this);
    pGroup->setGeometry(Du(15, 30, 465, 40));
    look::SetGroupCaption(*pGroup);
    m_pStatus = new QLabel("Click the rescan button to start a new scan...", this);
    look::SetBodyText(*m_pStatus);
    // The line's eight units are shorter than its text's face: it keeps its
    // middle and takes the height the text needs, or its tops and tails
    // are cut as if the frame ran through them.
    QRect rcStatus = Du(21, 43, 220, 8);
    // Applies the style and font first, so that the size hint measures the text as it will be
    // drawn.
    m_pStatus->ensurePolished();
    const int nTextHeight = m_pStatus->sizeHint().height();
    // The missing height is split between top and bottom, and an odd pixel goes to the bottom. For
    // a line of 13 pixels and text of 18, the top moves up 5 / 2 = 2 and the bottom down 6 / 2 =
    // 3, which makes 18.
    if (nTextHeight > rcStatus.height())
        rcStatus.adjust(0, -(nTextHeight - rcStatus.height()) / 2, 0, (nTextHeight - rcStatus.height() + 1) / 2);
    m_pStatus->setGeometry(rcStatus);
    m_pStopScan = new QPushButton("Stop Scan", this);
    m_pStopScan->setGeometry(Du(314, 40, 50, 14));
    m_pStopScan->setEnabled(false);
    m_pRescanNow = new QPushButton("Rescan Now", this);
    m_pRescanNow->setGeometry(Du(369, 40, 50, 14));
    m_pRefresh = new QPushButton("Refresh", this);
    m_pRefresh->setGeometry(Du(424, 40, 50, 14));
    m_pProgress = new QProgressBar(this);
    m_pProgress->setGeometry(Du(21, 57, 453, 8));
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->setTextVisible(false);
}

void CDeviceDetailsDlg::CreateUnmanagedNote()
{
    m_pUnmanagedNote = new QLabel(kUnmanagedNote, this);
    look::SetBodyText(*m_pUnmanagedNote);
    m_pUnmanagedNote->move(Du(15, 100, 0, 0).topLeft());
    m_pUnmanagedNote->adjustSize();
    m_pManageLink = new CLinkLabel("Manage device", this, 13, kTabLinkColour);
    // The link continues the note's sentence on the same line, so the note must have its final
    // size before its right edge is read.
    m_pManageLink->move(m_pUnmanagedNote->geometry().right() + 4, m_pUnmanagedNote->y());
    m_pUnmanagedNote->hide();
    m_pManageLink->hide();
}

void CDeviceDetailsDlg::CreateList()
{
    m_pList = new CLinkListCtrl(this);
    m_pList->setGeometry(Du(15, 110, 465, 150));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    look::SetGreyRows(*m_pList);
    // The view does not take ownership of a delegate; the list is given as its parent so that it
    // is deleted with the list.
    m_pList->setItemDelegateForColumn(0, new CStateIconDelegate(m_ilStates, m_pList));
    m_pList->horizontalHeader()->setSectionsClickable(true);

    m_pTabPorts = new CLinkLabel("Ports details", this, 13, kTabLinkColour);
    m_pTabConnectivity = new CLinkLabel("Connectivity", this, 13, kTabLinkColour);
    // The filter sees the pointer enter and leave the links, which drives the hover highlight
    // drawn in paintEvent.
    m_pTabPorts->installEventFilter(this);
    m_pTabConnectivity->installEventFilter(this);
    m_pTabPorts->hide();
    m_pTabConnectivity->hide();
}

// Fills the replaceable handlers with the real dialogs and the real database load. The lambdas
// capture this, so they must not be called after the dialog is gone.
void CDeviceDetailsDlg::SetDefaultHandlers()
{
    m_fnMessage = [this](QMessageBox::Icon icon, const QString& strText) {
        QMessageBox box(icon, "Zandrel", strText, QMessageBox::Ok, this);
        box.exec();
    };
    m_fnShowPage = [this](const QString& strTitle, const std::string& strHtml) {
        CInformationDlg dlg(strTitle, strHtml, m_strAddress, m_strAddress, this);
        dlg.exec();
    };
    m_fnManageDevice = [this](CCustomDrawListCtrl* pList, const std::string& strMac) {
        CManageDeviceDlg dlg(m_hub, pList, strMac, parentWidget());
        dlg.exec();
    };
    m_fnLoadDatabase = [this] { m_hub.LoadDatabase(HubLoadOptions {1, std::chrono::milliseconds(0)}); };
}

void CDeviceDetailsDlg::ConnectSignals()
{
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &CDeviceDetailsDlg::OnTimer);
    connect(m_pRefresh, &QPushButton::clicked, this, &CDeviceDetailsDlg::Refresh);
    connect(m_pRescanNow, &QPushButton::clicked, this, &CDeviceDetailsDlg::OnRescanNow);
    connect(m_pStopScan, &QPushButton::clicked, this, &CDeviceDetailsDlg::OnStopScan);
    // Close goes through reject, as Escape does in QDialog, so both ways out withdraw an open scan
    // request.
    connect(m_pClose, &QPushButton::clicked, this, &CDeviceDetailsDlg::reject);
    connect(m_pPrint, &QPushButton::clicked, this, &CDeviceDetailsDlg::OnPrint);
    connect(m_pExport, &QPushButton::clicked, this, &CDeviceDetailsDlg::OnExport);
    connect(m_pWeb, &QPushButton::clicked, this, &CDeviceDetailsDlg::OnDeviceWeb);
    connect(m_pTelnet, &QPushButton::clicked, this, &CDeviceDetailsDlg::OnDeviceTelnet);
    connect(m_pManageLink, &QPushButton::clicked, this, &CDeviceDetailsDlg::OnManageDevice);
    connect(m_pTabPorts, &QPushButton::clicked, this, [this] { OnTab(kTabPorts); });
    connect(m_pTabConnectivity, &QPushButton::clicked, this, [this] { OnTab(kTabConnectivity); });
    connect(m_pList->horizontalHeader(), &QHeaderView::sectionClicked, this, &CDeviceDetailsDlg::OnColumnClick);
    connect(m_pList, &CLinkListCtrl::linkActivated, this, &CDeviceDetailsDlg::OnLinkClick);
}

void CDeviceDetailsDlg::ShowDevice()
{
    // The device's state: a device the hub does not know counts as active.
    const std::shared_ptr<const CZandrelDoc> pSettings = m_hub.CopySettings();
    CDbItem device;
    if (m_hub.GetDevice(m_strMac, device))
        m_bDeviceActive = device.m_bActive != 0;
    // A device is managed unless its MAC stands in the unmanaged list, compared as an exact
    // string.
    m_bDeviceManaged =
        std::find(pSettings->m_arrUnmanagedDevices.begin(), pSettings->m_arrUnmanagedDevices.end(), m_strMac)
        == pSettings->m_arrUnmanagedDevices.end();
    // Read once per dialog and not again in Refresh, so the columns, the rows and the sort
    // comparison agree on whether there is a VLAN column.
    s_bVlanColumn = pSettings->m_bScanVlans != 0;

    if (m_bDeviceManaged) {
        m_pTabPorts->show();
        m_pTabConnectivity->show();
        // The statics outlive the dialog, so the tab is set back here: a dialog closed on
        // Connectivity is followed by one that opens on Ports details.
        s_bPortsTab = true;
        m_nTab = kTabPorts;
        Refresh();
    } else {
        m_pList->hide();
        m_pRescanNow->setEnabled(false);
        m_pUnmanagedNote->show();
        m_pManageLink->show();
    }
}

QString CDeviceDetailsDlg::Status() const
{
    return m_pStatus->text();
}

void CDeviceDetailsDlg::Message(QMessageBox::Icon icon, const QString& strText)
{
    if (m_fnMessage)
        m_fnMessage(icon, strText);
}

// Rebuilds columns, rows and widths from scratch for the tab in m_nTab. Links go first, then items
// and columns, so that nothing of the former tab stays behind when the column set changes.
void CDeviceDetailsDlg::Refresh()
{
    CWaitCursor wait;
    m_pList->RemoveAllLinks();
    CListModel& list = m_pList->List();
    list.DeleteAllItems();
    list.DeleteAllColumns();
    m_arrRows.clear();
    m_hub.LoadPortsHistory(); // the history pages see the service's newest history

    const std::shared_ptr<const CZandrelDoc> pSettings = m_hub.CopySettings();
    DetailsContext context;
    context.strMac = m_strMac;
    context.bDeviceActive = m_bDeviceActive;
    context.bDeviceManaged = m_bDeviceManaged;
    context.bVlans = s_bVlanColumn;
    // The context holds a plain pointer, so pSettings has to stay alive until the rows are built.
    context.pSettings = pSettings.get();

    std::vector<std::string> arrColumns;
    if (m_nTab == kTabPorts) {
        arrColumns = PortsColumns(s_bVlanColumn);
        m_arrRows = BuildPortsRows(context, *m_hub.CopyPorts());
    } else if (m_nTab == kTabConnectivity) {
        arrColumns = ConnectivityColumns(s_bVlanColumn);
        m_arrRows = BuildConnectivityRows(context, *m_hub.CopyDevices(), *m_hub.CopyPorts(), *m_hub.CopyNodes());
    }
    for (size_t i = 0; i < arrColumns.size(); ++i)
        list.InsertColumn(int(i), arrColumns[i]);
    // The state column shows its icon alone: screen readers read its word.
    std::vector<std::string> arrStateWords;
    for (int nImage = 0; nImage < int(m_ilStates.size()); ++nImage)
        arrStateWords.push_back(DetailsStateWord(nImage));
    list.SetColumnImageNames(0, std::move(arrStateWords));
    m_pList->setAccessibleName(m_nTab == kTabPorts ? "Ports details" : "Connectivity");

    // Widths: 25 pixels for the state; the Connectivity tab's Last Seen
    // 135; the rest share what is left.
    const int nUsable = m_pList->viewport()->width() > 0 ? m_pList->width() - 4 : Du(0, 0, 465, 0).width() - 4;
    // Room for a vertical scroll bar is taken off whether or not the rows need one.
    const int nScroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int nColumns = int(arrColumns.size());
    std::vector<int> arrWidths(arrColumns.size());
    if (nColumns > 0) {
        arrWidths[0] = 25;
        const bool bPorts = m_nTab == kTabPorts;
        const int nShared = bPorts ? nColumns - 1 : nColumns - 2;
        // 160 is the state column's 25 plus Last Seen's 135. With 700 usable pixels, a scroll bar
        // of 20 and six columns, Ports details gives (700 - 20 - 25) / 5 = 131 to each shared
        // column and Connectivity (700 - 20 - 160) / 4 = 130. The max keeps the divisor from being
        // zero.
        const int nWidth = (nUsable - nScroll - (bPorts ? 25 : 160)) / std::max(nShared, 1);
        for (int c = 1; c <= nShared; ++c)
            arrWidths[size_t(c)] = nWidth;
        if (!bPorts)
            arrWidths.back() = 135;
    }
    // The cells must be in the list before the widths are fitted, since WidestCell measures the
    // list itself.
    FillList();

    // Then every header and every row's text shows whole (the addresses
    // and times at their widest), the room taken from the columns that have
    // more than they need. The state column draws its icon alone.
    const QFontMetrics metrics = m_pList->fontMetrics();
    std::vector<int> arrLeast, arrContent;
    for (int c = 0; c < nColumns; ++c) {
        const std::string& strHeader = arrColumns[size_t(c)];
        QString strValue;
        if (m_nTab == kTabConnectivity && strHeader == LoadString(IDS_LINKS_COLUMN_MAC))
            strValue = zcol::WidestMac(metrics);
        else if (m_nTab == kTabConnectivity && strHeader == LoadString(IDS_LINKS_COLUMN_IP))
            strValue = zcol::WidestIpv4(metrics);
        else if (m_nTab == kTabConnectivity && strHeader == LoadString(IDS_LINKS_COLUMN_LAST_SEEN))
            strValue = zcol::WidestDateTime(metrics);
        const int nLeast = zcol::FitWidth(*m_pList, QString::fromStdString(strHeader), strValue);
        // Column 0 counts its header alone: its cell text is never drawn and would widen the
        // column for nothing.
        arrContent.push_back(c == 0 ? nLeast : std::max(nLeast, zcol::WidestCell(*m_pList, c)));
        arrLeast.push_back(arrContent.back()); // the list scrolls rather than cut a row's text
    }
    arrWidths = zcol::FitWidths(std::move(arrWidths), arrLeast, arrContent);
    for (int c = 0; c < nColumns; ++c)
        m_pList->setColumnWidth(c, arrWidths[size_t(c)]);
}

// Copies m_arrRows into the list in its present order, so list row r shows m_arrRows[r]. Refresh
// calls it after building the rows and OnColumnClick after sorting them; the columns must already
// be there.
void CDeviceDetailsDlg::FillList()
{
    // Links are set by row and column position, so the old ones are cleared before other rows take
    // those positions.
    m_pList->RemoveAllLinks();
    CListModel& list = m_pList->List();
    list.DeleteAllItems();
    std::vector<std::vector<std::string>> arrCells;
    std::vector<std::vector<int>> arrImages;
    for (const DetailsRow& row : m_arrRows) {
        arrCells.push_back(row.arrCells);
        // One image per row, which belongs to column 0.
        arrImages.push_back({row.nImage});
    }
    list.AppendRows(std::move(arrCells), std::move(arrImages));
    if (m_nTab == kTabPorts) {
        // The four rate cells open the port's history pages.
        const int nColumns = list.GetColumnCount();
        for (int r = 0; r < list.GetItemCount(); ++r) {
            // The rate cells are the last four columns, with or without the VLAN column: of ten
            // columns, 6 to 9 become links.
            for (int c = nColumns - 4; c < nColumns; ++c)
                m_pList->SetLink(r, c, {});
        }
    }
}

// Switches the tab and rebuilds the list. Clicks on the tab links come here, and so does OnTimer
// when a scan is done.
void CDeviceDetailsDlg::OnTab(int nTab)
{
    // Refresh has columns and rows for these two ids alone; another id would leave the list empty.
    if (nTab != kTabPorts && nTab != kTabConnectivity)
        return;
    m_nTab = nTab;
    s_bPortsTab = nTab == kTabPorts;
    update();
    Refresh();
}

void CDeviceDetailsDlg::OnRescanNow()
{
    const std::string strFolder = m_hub.ServerPath();
    // The lambda looks up the device's entry in the switch-scan file. It captures the local
    // strFolder by reference, so it must not be run after this method returns.
    if (!m_flow.Start(m_strMac, [&] {
            CScanSwitchItem item;
            return FindSwitchScan(strFolder, m_strMac, item);
        })) {
        Message(QMessageBox::Critical, Text(IDS_SCAN_DEVICE_FAILED));
        return;
    }
    // While a scan is out, Stop Scan is the one enabled button of the three. EndScan reverses
    // this.
    m_pRescanNow->setEnabled(false);
    m_pRefresh->setEnabled(false);
    m_pStopScan->setEnabled(true);
    m_pStatus->setText(Text(IDS_RESCAN_DEVICE));
    m_pProgress->setValue(0);
    m_timer.start();
}

// Puts the controls back to rest and stops the ticks. It does not touch m_flow, so a caller that
// also has to take the request back calls Withdraw as well.
void CDeviceDetailsDlg::EndScan(const QString& strStatus)
{
    m_timer.stop();
    m_pStatus->setText(strStatus);
    m_pStopScan->setEnabled(false);
    // An unmanaged device keeps its rescan button disabled.
    m_pRescanNow->setEnabled(m_bDeviceManaged);
    m_pRefresh->setEnabled(true);
    m_pProgress->setValue(0);
}

// Ends the flow and warns if the settings could not be saved; other outcomes pass silently.
void CDeviceDetailsDlg::Withdraw()
{
    if (m_flow.End() == CDataHub::SettingsChange::Failed)
        Message(QMessageBox::Warning, Text(IDS_SETTINGS_SAVE_FAILED));
}

void CDeviceDetailsDlg::OnStopScan()
{
    // The timer is stopped before Withdraw, whose message box runs an event loop in which the
    // ticks would otherwise go on.
    EndScan(Text(IDS_RESCAN_STOPPED));
    Withdraw();
}

void CDeviceDetailsDlg::OnTimer()
{
    // The bar cycles; the file is read at each wrap, about every ten seconds.
    const int nPos = m_pProgress->value() >= 100 ? 1 : m_pProgress->value() + 1;
    // After 100 the bar goes on at 1, not 0, so a round is exactly 100 ticks of 100 ms.
    m_pProgress->setValue(nPos);
    if (nPos != 100)
        return;

    CScanSwitchItem item;
    // FindSwitchScan runs before the cases are chosen, so item is ready to be read after the Entry
    // case.
    switch (m_flow.OnLook(FindSwitchScan(m_hub.ServerPath(), m_strMac, item))) {
    case CScanRequestFlow::Tick::Nothing:
        return;
    case CScanRequestFlow::Tick::Failed:
        EndScan(QString());
        Message(QMessageBox::Critical, Text(IDS_SCAN_DEVICE_FAILED));
        return;
    case CScanRequestFlow::Tick::Entry:
        break;
    }
    m_pStatus->setText(QString::fromStdString(SwitchScanStatus(item)));
    // An unfinished entry just updates the status; the timer runs on and the next round looks
    // again.
    if (!item.m_bDone)
        return;
    // The order matters: the hub gets the new data, OnTab rebuilds the rows from it, and then the
    // controls are released and the request withdrawn. The dialog ends up on Ports details even if
    // Connectivity was showing.
    if (m_fnLoadDatabase)
        m_fnLoadDatabase();
    OnTab(kTabPorts);
    EndScan(QString::fromStdString(SwitchScanStatus(item)));
    Withdraw();
}

void CDeviceDetailsDlg::reject()
{
    m_timer.stop();
    const std::vector<std::string>& arrRequests = m_hub.CopySettings()->m_arrScanNowRequests;
    // The request is also withdrawn when this dialog's flow is idle but the settings still list
    // the MAC.
    if (m_flow.m_state != CScanRequestFlow::State::Idle
        || std::find(arrRequests.begin(), arrRequests.end(), m_strMac) != arrRequests.end()) {
        // An idle flow may never have been given a key by Start, so the MAC is set before End
        // runs.
        m_flow.m_strKey = m_strMac;
        Withdraw();
    }
    QDialog::reject();
}

void CDeviceDetailsDlg::OnLinkClick(int nRow, int nColumn)
{
    const CListModel& list = m_pList->List();
    const QString strIndex = QString::fromStdString(list.ItemText(nRow, 0)).trimmed();
    CDbItem port;
    // Ports are keyed by MAC, a slash and the index: a first cell of " 7 " is trimmed and looks up
    // the MAC followed by "/7". A port that is not found is passed to the page builder as null.
    const bool bFound = m_hub.GetPort(m_strMac + "/" + strIndex.toStdString(), port);
    const std::shared_ptr<const CZandrelDoc> pSettings = m_hub.CopySettings();
    const std::shared_ptr<const PortHistory> pHistory = m_hub.CopyPortsHistory();
    const std::string strPage =
        BuildPortHistoryPage(list.GetHeaderText(nColumn), bFound ? &port : nullptr, m_strName, m_strAddress, *pSettings,
                             m_bViewHistoryPorts ? pHistory.get() : nullptr);
    if (m_fnShowPage)
        m_fnShowPage("Port details", strPage);
}

// Sorts m_arrRows and refills the list. The direction flips at each click, whichever column is
// clicked: after column 2 ascending, a click on column 3 sorts descending.
void CDeviceDetailsDlg::OnColumnClick(int nColumn)
{
    s_nSortColumn = nColumn;
    s_bSortAscending = !s_bSortAscending;
    // Equal rows keep their former order, so sorting by one column and then another leaves ties in
    // the first order. Both directions use a strict comparison, as std::stable_sort requires:
    // equal rows must give false.
    std::stable_sort(m_arrRows.begin(), m_arrRows.end(), [](const DetailsRow& a, const DetailsRow& b) {
        const int n = CompareDetailsRows(a, b, s_nSortColumn, s_bPortsTab, s_bVlanColumn);
        return s_bSortAscending ? n < 0 : n > 0;
    });
    FillList();
    m_pList->SetSortArrow(s_nSortColumn, s_bSortAscending);
}

// Copies the rows with the first cell replaced by the word for the state icon, which paper and
// text files cannot show.
std::vector<std::vector<std::string>> CDeviceDetailsDlg::WordRows(bool bPrint) const
{
    std::vector<std::vector<std::string>> arrRows;
    for (const DetailsRow& row : m_arrRows) {
        std::vector<std::string> arrCells = row.arrCells;
        if (!arrCells.empty()) {
            std::string strWord = DetailsStateWord(row.nImage);
            // For an icon without a word, print keeps the cell's own text while export writes an
            // empty cell.
            if (!strWord.empty() || !bPrint)
                arrCells[0] = strWord;
        }
        arrRows.push_back(std::move(arrCells));
    }
    return arrRows;
}

std::string CDeviceDetailsDlg::PrintPage() const
{
    const std::string strWhat = LoadString(s_bPortsTab ? IDS_PORTS_REPORT_FOR : IDS_CONNECTIVITY_REPORT_FOR);
    const std::string strHeading =
        "Zandrel - " + strWhat + " " + (m_strName.empty() ? m_strAddress : m_strName + " (" + m_strAddress + ")");
    const std::string strCount = "Report created at "
        + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString() + " includes "
        + std::to_string(m_arrRows.size()) + " results.";
    const CListModel& list = m_pList->List();
    std::vector<PrintColumn> arrColumns;
    // The on-screen widths go along with the headers, so columns the user has resized reach the
    // print page at those widths.
    for (int c = 0; c < list.GetColumnCount(); ++c)
        arrColumns.push_back({list.GetHeaderText(c), m_pList->columnWidth(c)});
    return BuildListPrintPage(strHeading, strCount, arrColumns, WordRows(true));
}

void CDeviceDetailsDlg::OnPrint()
{
    CWaitCursor wait;
    PrintPageWithDialog(PrintPage(), this);
}

// Takes the headers from the list and the rows from m_arrRows, which Refresh builds together, so
// the columns match. It shows no message itself; OnExport reports a nonzero result.
int CDeviceDetailsDlg::ExportTo(const QString& strPath, const QString& strChosenFilter) const
{
    const CListModel& list = m_pList->List();
    std::vector<std::string> arrHeader;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        arrHeader.push_back(list.GetHeaderText(c));
    const std::string strPath8 = strPath.toStdString();
    const char chSeparator = ExportSeparator(strChosenFilter.toStdString(), strPath8);
    return WriteListExport(strPath8, BuildListExport(arrHeader, WordRows(false), chSeparator));
}

void CDeviceDetailsDlg::OnExport()
{
    QString strPath, strFilter;
    // A cancelled file dialog ends here without a message.
    if (!AskExportFile(this, strPath, strFilter))
        return;
    const int nError = ExportTo(strPath, strFilter);
    if (nError != 0)
        Message(QMessageBox::Warning, ExportFailureText(strPath, nError));
}

void CDeviceDetailsDlg::OnDeviceWeb()
{
    CWaitCursor wait;
    if (!OpenDeviceWeb(m_strAddress))
        Message(QMessageBox::Warning,
                "Zandrel cannot open the web page of \"" + QString::fromStdString(m_strAddress) + "\".");
}

void CDeviceDetailsDlg::OnDeviceTelnet()
{
    CWaitCursor wait;
    if (!StartTelnet(m_strAddress))
        Message(QMessageBox::Warning,
                "Zandrel cannot start a telnet session to \"" + QString::fromStdString(m_strAddress) + "\".");
}

void CDeviceDetailsDlg::OnManageDevice()
{
    // Closes this dialog before the other one opens. done does not pass through reject, so no scan
    // request is withdrawn on this path.
    done(0);
    if (m_fnManageDevice)
        m_fnManageDevice(m_pDevicesList, m_strMac);
}

// Gives a tab's frame from the list's corner. With the list at 20, 150, the shown Ports tab runs
// from 18, 128 to 118, 158; a tab not shown starts 2 pixels lower. The bottom reaches 8 pixels
// below the list's top, where the list covers it, so the tab seems to grow out of the list.
QRect CDeviceDetailsDlg::TabRect(int nTab, bool bShown) const
{
    const int L = m_pList->x();
    const int T = m_pList->y();
    const int nLeft = nTab == kTabPorts ? L - 2 : L + 96;
    const int nRight = nTab == kTabPorts ? L + 98 : L + 198;
    return QRect(QPoint(nLeft, bShown ? T - 22 : T - 20), QPoint(nRight, T + 8));
}

bool CDeviceDetailsDlg::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pObject == m_pTabPorts || pObject == m_pTabConnectivity) {
        const int nTab = pObject == m_pTabPorts ? kTabPorts : kTabConnectivity;
        // The shown tab takes no hover state, as it is highlighted already. In m_nHoverTab, 0
        // means none, which is neither tab's id.
        if (pEvent->type() == QEvent::Enter && nTab != m_nTab && m_nHoverTab != nTab) {
            m_nHoverTab = nTab;
            update();
        } else if (pEvent->type() == QEvent::Leave && m_nHoverTab != 0) {
            m_nHoverTab = 0;
            update();
        }
    }
    // The events are only watched: passing them on lets the links react to the pointer as usual.
    return QDialog::eventFilter(pObject, pEvent);
}

void CDeviceDetailsDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    look::PaintDialogLook(painter, *this, *m_pClose);
    // An unmanaged device has no tabs, just the dialog's background.
    if (!m_bDeviceManaged)
        return;

    const int L = m_pList->x();
    const int T = m_pList->y();
    for (int nTab : {kTabPorts, kTabConnectivity}) {
        const bool bShown = nTab == m_nTab;
        const QRect rc = TabRect(nTab, bShown);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(look::kPanelOutline);
        painter.setBrush(palette().color(QPalette::Light));
        painter.drawRoundedRect(rc, 3, 3);
        // The frame's round corners need smoothing; the highlight's one-pixel lines are drawn
        // without it to stay sharp.
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPushButton* pTab = nTab == kTabPorts ? m_pTabPorts : m_pTabConnectivity;
        // The link follows its tab up or down by 2 pixels. Moving a widget to where it already is
        // does nothing, so this does not set off endless repaints.
        pTab->move((nTab == kTabPorts ? L + 8 : L + 108), bShown ? T - 18 : T - 16);
        if (bShown || nTab == m_nHoverTab) {
            const int X = rc.left();
            // The highlight is three lines of 100, 98 and 96 pixels, narrowing upwards to suit the
            // round corners. With the list's top at 150 they lie at 130, 129 and 128 on the shown
            // tab, and 2 lower on a hovered one, so the last line meets the frame's top edge
            // either way.
            const int nDown = bShown ? 0 : 2;
            painter.setPen(QColor(255, 200, 60));
            painter.drawLine(X, T - 20 + nDown, X + 99, T - 20 + nDown);
            painter.drawLine(X + 1, T - 21 + nDown, X + 98, T - 21 + nDown);
            painter.setPen(QColor(230, 140, 45));
            painter.drawLine(X + 2, T - 22 + nDown, X + 97, T - 22 + nDown);
        }
    }
}
