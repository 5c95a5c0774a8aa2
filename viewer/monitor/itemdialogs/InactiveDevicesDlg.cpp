/*
 * Lists the devices whose m_bActive is zero and lets the user mark the ones to ignore. The
 * constructor builds the controls, Fill takes one snapshot of devices, settings and ignore list,
 * and LayOut then sizes the columns to the rows. Texts live in the list's own model and check
 * marks in the proxy m_rows above it, so row numbers here are shown (sorted) positions. OK gathers
 * the checked MACs and hands them to the application. A click on a row takes the other way out:
 * eventFilter passes it to OnClickDevice, which closes the dialog without saving and calls the
 * link to the monitor.
 */
#include "viewer/monitor/itemdialogs/InactiveDevicesDlg.h"

#include "common/settings/PreferredAddress.h"
#include "viewer/utils/LookKit.h"
#include "viewer/ZandrelApp.h"
#include "viewer/resources/StringTable.h"
#include "viewer/widgets/ColumnWidth.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

// Both outlive the dialog. The constructor does not sort by them, so a new dialog opens in the
// order of the device map, while the direction left by the last click still counts for the next
// one.
int CInactiveDevicesDlg::s_nSortColumn = -1;
bool CInactiveDevicesDlg::s_bSortAscending = true;

namespace {

// Handed to the proxy before any column exists, so it must stay equal to the position at which
// Fill inserts the address column.
constexpr int kColumnIp = 1;

// The text is wrapped in an anchor because QLabel emits linkActivated only for a link; the "#"
// target itself is not used. The font is set before adjustSize, since the size is measured with
// it, and LayOut later only moves these labels.
QLabel* LinkLabel(const QString& strText, QWidget* pParent)
{
    auto* pLabel = new QLabel(QString("<a href=\"#\" style=\"color:#0046d5;\">%1</a>").arg(strText), pParent);
    look::SetTahomaText(*pLabel, 13);
    pLabel->setCursor(Qt::PointingHandCursor);
    pLabel->adjustSize();
    return pLabel;
}

} // namespace

CInactiveDevicesDlg::CInactiveDevicesDlg(CZandrelApp& app, Links links, QWidget* pParent)
    : QDialog(pParent),
      m_app(app),
      m_links(std::move(links)),
      m_rows(kColumnIp)
{
    setWindowTitle("Inactive Devices Information");
    resize(375, 357);

    m_pTitle = new QLabel("Set the devices that will be ignored while inactive.", this);
    look::SetCaptionTitle(*m_pTitle);
    m_pTitle->adjustSize();
    m_pCheckAll = LinkLabel("Check all", this);
    m_pUncheckAll = LinkLabel("Uncheck all", this);
    connect(m_pCheckAll, &QLabel::linkActivated, this, [this] { OnCheckAll(); });
    connect(m_pUncheckAll, &QLabel::linkActivated, this, [this] { OnUncheckAll(); });
    m_pOk = new QPushButton("OK", this);
    m_pOk->setDefault(true);
    m_btnCancel = new QPushButton("Cancel", this);
    // accept is virtual, so this connection reaches the override below, which stores the list
    // before it closes the dialog.
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The list is a member, not a heap object: setParent only puts it into the window. Members are
    // destroyed before the QDialog base deletes its children, so it leaves the parent in time.
    // m_rows is declared after it and so goes first, while its source model still exists.
    m_ctlDevices.setParent(this);
    m_rows.setSourceModel(&m_ctlDevices.List());
    m_ctlDevices.setModel(&m_rows);
    m_ctlDevices.setSelectionMode(QAbstractItemView::SingleSelection);
    look::SetGreyRows(m_ctlDevices);
    m_ctlDevices.horizontalHeader()->setHighlightSections(false);
    connect(m_ctlDevices.horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int nColumn) { OnColumnClick(nColumn); });
    // Qt delivers mouse events of an item view to its viewport, so a filter on the list itself
    // would not see the clicks.
    m_ctlDevices.viewport()->installEventFilter(this);
    // Screen readers name the list by the caption above it.
    m_ctlDevices.setAccessibleName(m_pTitle->text());

    Fill();
    LayOut();
}

void CInactiveDevicesDlg::Fill()
{
    CListModel& list = m_ctlDevices.List();
    list.InsertColumn(0, LoadString(IDS_INACTIVE_COLUMN_MAC));
    list.InsertColumn(1, LoadString(IDS_INACTIVE_COLUMN_IP));
    list.InsertColumn(2, LoadString(IDS_INACTIVE_COLUMN_NAME));

    // The shared pointers keep the records alive during the loop, whatever the hub loads
    // meanwhile. Nothing is read again while the dialog is open.
    const std::shared_ptr<const HubDevices> pDevices = m_app.Hub().CopyDevices();
    const std::shared_ptr<const CZandrelDoc> pSettings = m_app.Hub().CopySettings();
    const std::vector<std::string> arrIgnored = m_app.Hub().IgnoredDevices();
    std::vector<std::vector<std::string>> arrRows;
    std::vector<bool> arrChecked;
    for (const auto& [strKey, pDevice] : pDevices->m_map) {
        if (pDevice->m_bActive != 0)
            continue;
        const std::string strMac = pDevice->m_strMac.str();
        // The given name wins over the system name; with both empty the cell stays empty.
        const std::string strName =
            !pDevice->m_strName.str().empty() ? pDevice->m_strName.str() : pDevice->m_strSysName.str();
        // The order must match the columns inserted above. Column 0 has to be the bare MAC,
        // because accept and OnClickDevice read it back from the row as the device's key.
        arrRows.push_back({strMac,
                           PreferredAddress(strMac, pDevice->m_strIpList.str(), pSettings->m_arrPreferredAddresses),
                           strName});
        // An exact comparison, so case counts. One entry is pushed for each row, which keeps the
        // two arrays in step by index.
        arrChecked.push_back(std::find(arrIgnored.begin(), arrIgnored.end(), strMac) != arrIgnored.end());
    }
    list.AppendRows(std::move(arrRows));
    for (size_t i = 0; i < arrChecked.size(); ++i)
        m_rows.SetChecked(int(i), arrChecked[i]); // unsorted yet: shown rows are the list's

    // Asked once, at opening. The flag decides the hand cursor, whether OnClickDevice does
    // anything and whether eventFilter swallows the click.
    m_bMonitorLinks = m_app.IsPermitted(PERM_DEVICES_MONITOR);
    if (m_bMonitorLinks)
        m_ctlDevices.viewport()->setCursor(Qt::PointingHandCursor);
}

// Runs at construction and again on each resize. Places and sizes are constant, so a larger dialog
// does not stretch the controls, but the column widths are computed anew each time.
void CInactiveDevicesDlg::LayOut()
{
    // Dialog units of the template: 1.5 pixels across, 1.625 down.
    auto X = [](int n) { return n * 3 / 2; };
    // Multiplied before dividing, so that only the final result is rounded down: Y(30) is 390 / 8
    // = 48 and X(223) is 669 / 2 = 334.
    auto Y = [](int n) { return n * 13 / 8; };
    m_pTitle->move(X(7), 4);
    m_ctlDevices.setGeometry(X(13), Y(30), X(223), Y(135));
    m_pCheckAll->move(X(26), Y(172) - 2);
    m_pUncheckAll->move(X(84), Y(172) - 2);
    m_pOk->setGeometry(X(135), Y(199), X(50), Y(14));
    m_btnCancel->setGeometry(X(193), Y(199), X(50), Y(14));
    // The list's client width from its own size: its viewport takes that
    // size only once shown, and wider columns put "DNS Name" out of sight
    // (and out of a screen reader's shown columns). A third each, the
    // addresses (the MAC beside its check box) growing to the widest
    // listed, from the name's room where it has more than it needs.
    const int nClient = m_ctlDevices.width() - 2 * m_ctlDevices.frameWidth();
    // Room for the vertical scroll bar is kept free even when it is not needed. With a list 334
    // wide, a frame of 1 and a bar of 17, the columns share 334 - 2 - 17 = 315 pixels.
    const int nUsable = nClient - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const std::vector<int> arrWidths =
        zcol::ShareWidths(m_ctlDevices, nUsable, {{33, {}, zcol::CheckBoxSpace(m_ctlDevices)}, {33, {}}, {34, {}}});
    for (int nColumn = 0; nColumn < 3; ++nColumn)
        m_ctlDevices.setColumnWidth(nColumn, std::max(arrWidths[size_t(nColumn)], 20));
}

int CInactiveDevicesDlg::RowCount() const
{
    return m_rows.rowCount();
}

std::string CInactiveDevicesDlg::RowText(int nRow, int nColumn) const
{
    return m_rows.index(nRow, nColumn).data().toString().toStdString();
}

bool CInactiveDevicesDlg::IsChecked(int nRow) const
{
    return m_rows.IsChecked(nRow);
}

QRect CInactiveDevicesDlg::CheckBoxRect(int nRow) const
{
    return ItemCheckBoxRect(m_ctlDevices, m_rows.index(nRow, 0));
}

// Changes the marks only; the ignore list stays as it is until OK.
void CInactiveDevicesDlg::OnCheckAll()
{
    m_rows.SetAllChecked(true);
}

void CInactiveDevicesDlg::OnUncheckAll()
{
    m_rows.SetAllChecked(false);
}

void CInactiveDevicesDlg::OnColumnClick(int nColumn)
{
    s_nSortColumn = nColumn;
    // The direction flips even when another column is clicked. From the initial true, a first
    // click on column 2 sorts it descending and a next click on column 0 sorts that ascending,
    // also if the dialog was reopened in between.
    s_bSortAscending = !s_bSortAscending;
    m_rows.sort(nColumn, s_bSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_ctlDevices.SetSortArrow(nColumn, s_bSortAscending);
}

void CInactiveDevicesDlg::OnClickDevice(int nRow)
{
    if (!m_bMonitorLinks || nRow < 0 || nRow >= RowCount())
        return;
    // Read before the dialog closes; the MAC, not the row number, identifies the device to the
    // monitor.
    const std::string strMac = RowText(nRow, 0);
    done(0); // nothing is saved
    if (m_links.fnShowDevice)
        m_links.fnShowDevice(strMac);
}

void CInactiveDevicesDlg::accept()
{
    std::vector<std::string> arrIgnored;
    for (int nRow = 0; nRow < RowCount(); ++nRow)
        if (IsChecked(nRow))
            arrIgnored.push_back(RowText(nRow, 0));
    // The hub takes the list under its lock (its reload threads read it),
    // and the viewer's settings are written at once.
    m_app.SetIgnoredDevices(std::move(arrIgnored));
    // Called after the new list is set, so that the icon is refreshed from it. The link may be
    // empty, and calling an empty std::function would throw.
    if (m_links.fnUpdateDevicesIcon)
        m_links.fnUpdateDevicesIcon();
    QDialog::accept();
}

bool CInactiveDevicesDlg::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // A click on a row's box toggles it (the list does that); a click on
    // the rest of the row opens the monitor.
    if (pObject == m_ctlDevices.viewport() && pEvent->type() == QEvent::MouseButtonRelease) {
        const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        const QPoint point = pMouse->position().toPoint();
        const QModelIndex index = m_ctlDevices.indexAt(point);
        // Only column 0 has a box. A click on it fails this test and goes on to the list, which
        // needs the event to toggle the mark.
        if (pMouse->button() == Qt::LeftButton && index.isValid()
            && !(index.column() == 0 && CheckBoxRect(index.row()).contains(point))) {
            OnClickDevice(index.row());
            // The index was valid, so the dialog has closed exactly when the flag is true. The
            // event is then consumed and the list does not handle a click for a closed dialog;
            // otherwise it goes on as usual.
            return m_bMonitorLinks;
        }
    }
    return QDialog::eventFilter(pObject, pEvent);
}

void CInactiveDevicesDlg::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    LayOut();
}

void CInactiveDevicesDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    look::PaintDialogLook(painter, *this, *m_btnCancel);
}
