/*
 * Sets how one device is managed: the device's state, the state of its ports and its preferred
 * address. Each of the two lists has a model for the texts, a proxy for the check marks and a
 * view. The constructor places the controls from top to bottom, since the height the radio buttons
 * need shifts what lies below, and then ShowSettings fills them from the viewer's settings. On OK,
 * accept gathers everything into one DeviceManagement, has it applied in a single settings change
 * and, once that is saved, corrects the device's row in the monitor's list.
 */
#include "viewer/monitor/itemdialogs/ManageDeviceDlg.h"

#include "common/text/DecimalText.h"
#include "common/records/DeviceIpList.h"
#include "viewer/widgets/CustomDrawListCtrl.h"
#include "viewer/utils/LookKit.h"
#include "viewer/details/MonitorRows.h"
#include "viewer/resources/StringTable.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>

namespace {

// Written by PortRowText and searched for by PortRowIfIndex, so both must use this one text. The
// search takes the first match, and only a number stands before it, so a description may contain "
// : " as well.
constexpr const char* kPortSeparator = " : ";

// A port's row: its interface number right-aligned in seven characters, so
// that the rows sorted by text stand in number order, and its description.
std::string PortRowText(const CDbItem& port)
{
    // Seven is a minimum width: 9 becomes six blanks and "9", 10 five blanks and "10", and as a
    // blank sorts before a digit, 9 comes first. A longer number is printed whole, and 32
    // characters hold any long long.
    char szNumber[32];
    std::snprintf(szNumber, sizeof szNumber, "%7lld", static_cast<long long>(ReadDecimal(port.m_strPortIfIndex)));
    return szNumber + std::string(kPortSeparator) + port.m_strPortDescr.str();
}

// The interface number of a port's row: its text up to " : ", without the
// blanks before it.
std::string PortRowIfIndex(const std::string& strRow)
{
    // "     12 : eth0" gives "12". Without a separator the whole text is taken, and a text of
    // blanks only becomes empty.
    std::string str = strRow.substr(0, strRow.find(kPortSeparator));
    str.erase(0, str.find_first_not_of(" \t"));
    return str;
}

// Common set-up of both lists. The edit triggers are off so that the texts cannot be changed; in
// Qt's item views the check boxes still work without them.
void SetUpCheckList(QTableView& view, QAbstractItemModel& rows, QWidget* pParent)
{
    view.setParent(pParent);
    view.setModel(&rows);
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.setShowGrid(false);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    look::SetGreyRows(view);
    // Rows as high as the list's text, so that the box shows several.
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 4);
}

} // namespace

CManageDeviceDlg::CManageDeviceDlg(CDataHub& hub, CCustomDrawListCtrl* pDevicesList, std::string strMac,
                                   QWidget* pParent)
    : QDialog(pParent),
      m_hub(hub),
      m_pDevicesList(pDevicesList),
      m_strMac(std::move(strMac)),
      m_portRows(-1),
      m_addressRows(-1)
{
    // The order of the steps below matters. The font comes before the child widgets, which inherit
    // it. PlaceStatusButtons needs the frame made by PlaceTitleAndGroups and sets m_nBelow, which
    // the later steps use through Below. ShowSettings needs all controls in place.
    setWindowTitle("Manage Device and Interfaces");
    setFont(look::DialogFont());
    resize(look::DialogUnits(0, 0, 370, 275).size());
    PlaceTitleAndGroups();
    PlaceStatusButtons();
    PlacePortsList();
    PlaceAddressList();
    PlaceDialogButtons();
    m_fnMessage = [this](QMessageBox::Icon icon, unsigned nStringId) {
        QMessageBox box(icon, "Zandrel", QString::fromStdString(LoadString(nStringId)), QMessageBox::Ok, this);
        box.exec();
    };
    ShowSettings();
}

// The places below are in dialog units of the dialog's font; what lies
// below the status frame moves down by what the frame grew (m_nBelow).
QRect CManageDeviceDlg::Below(int x, int y, int cx, int cy) const
{
    // The growth is in pixels, so it is added after the conversion from dialog units. Only the
    // position moves; the size stays.
    return look::DialogUnits(x, y, cx, cy).translated(0, m_nBelow);
}

// The frame is a sibling of the controls that appear inside it, not their parent. Qt stacks
// siblings in the order they are added, so a frame has to be made before its controls or it would
// lie over them and take their clicks.
QGroupBox* CManageDeviceDlg::Group(const char* pszTitle, QRect rc)
{
    auto* pGroup = new QGroupBox(pszTitle, this);
    look::SetGreyText(*pGroup);
    pGroup->setGeometry(rc);
    return pGroup;
}

void CManageDeviceDlg::PlaceTitleAndGroups()
{
    m_pTitle = new QLabel("Select the preferred management options from the list below.", this);
    look::SetCaptionText(*m_pTitle, 13, true);
    m_pTitle->setGeometry(look::DialogUnits(7, 2, 356, 8).adjusted(0, 0, 0, 6));
    m_pStatusGroup = Group("Set device management status", look::DialogUnits(13, 30, 344, 45));
}

// The radios one under the other inside their frame's contents, each as
// tall as it needs; the frame, and all below it, grow by what they lack.
void CManageDeviceDlg::PlaceStatusButtons()
{
    // All three radios have the dialog as parent, which makes Qt keep just one of them checked.
    // Their coordinates are therefore the dialog's, not the frame's.
    auto Radio = [&](const char* pszText, QRect rc) {
        auto* pRadio = new QRadioButton(pszText, this);
        look::SetGreyText(*pRadio);
        pRadio->setGeometry(rc);
        return pRadio;
    };
    m_pManage = Radio("Manage selected device.", look::DialogUnits(20, 42, 100, 9));
    m_pManageWithoutPorts = Radio("Manage selected device without its ports.", look::DialogUnits(20, 53, 160, 9));
    m_pUnmanage = Radio("Unmanage selected device and all its ports.", look::DialogUnits(20, 64, 160, 9));
    // Applies the style now, before the dialog is shown, so that the contents rectangle read next
    // has the real margins. It is then moved from the frame's coordinates to the dialog's.
    m_pStatusGroup->ensurePolished();
    const QRect rcContents = m_pStatusGroup->contentsRect().translated(m_pStatusGroup->pos());
    int y = rcContents.top() + 1;
    for (QRadioButton* pRadio : {m_pManage, m_pManageWithoutPorts, m_pUnmanage}) {
        const QSize need = pRadio->sizeHint();
        pRadio->setGeometry(pRadio->x(), y, std::max(pRadio->width(), need.width()), need.height());
        y += need.height() + 1;
    }
    // With contents from 60 to 100 and three radios 17 high, y runs 61, 79, 97 and ends at 115, so
    // the frame grows by 15. If they fit, the maximum keeps the growth at 0 and the frame does not
    // shrink. Calls of Below are right only from here on.
    m_nBelow = std::max(0, y - rcContents.bottom());
    m_pStatusGroup->resize(m_pStatusGroup->width(), m_pStatusGroup->height() + m_nBelow);
    resize(look::DialogUnits(0, 0, 370, 275).size() + QSize(0, m_nBelow));
    // Screen readers name each list by its frame's caption.
    m_wndPortList.setAccessibleName(Group("Set ports management status", Below(13, 90, 344, 65))->title());
    m_wndAddressList.setAccessibleName(
        Group("Set device preferred address (in case of multiple addresses)", Below(13, 170, 343, 65))->title());
    // clicked is emitted for the user's action, not for setChecked. With toggled instead,
    // ShowSettings would run these handlers and overwrite the marks of the ports.
    connect(m_pManage, &QRadioButton::clicked, this, &CManageDeviceDlg::OnManage);
    connect(m_pManageWithoutPorts, &QRadioButton::clicked, this, &CManageDeviceDlg::OnManageWithoutPorts);
    connect(m_pUnmanage, &QRadioButton::clicked, this, &CManageDeviceDlg::OnUnmanage);
}

void CManageDeviceDlg::PlacePortsList()
{
    m_portRows.setSourceModel(&m_ports);
    SetUpCheckList(m_wndPortList, m_portRows, this);
    m_wndPortList.setGeometry(Below(20, 103, 265, 45));
    // Takes the place of the list while the device is unmanaged; ShowPorts shows one or the other.
    m_wndPortsUnmanagedNote = new QLabel("Not available while ports unmanaged.", this);
    look::SetGreyText(*m_wndPortsUnmanagedNote);
    m_wndPortsUnmanagedNote->setGeometry(Below(20, 102, 200, 10));
    m_wndPortsUnmanagedNote->hide();
    m_btnManageAll = new QPushButton("Manage All", this);
    m_btnManageAll->setGeometry(Below(290, 117, 60, 14));
    m_btnUnmanageAll = new QPushButton("Unmanage All", this);
    m_btnUnmanageAll->setGeometry(Below(290, 134, 60, 14));
    connect(m_btnManageAll, &QPushButton::clicked, this, &CManageDeviceDlg::OnManageAll);
    connect(m_btnUnmanageAll, &QPushButton::clicked, this, &CManageDeviceDlg::OnUnmanageAll);
}

void CManageDeviceDlg::PlaceAddressList()
{
    m_addressRows.setSourceModel(&m_addresses);
    SetUpCheckList(m_wndAddressList, m_addressRows, this);
    m_wndAddressList.setGeometry(Below(20, 183, 330, 45));
    // Two filters, because mouse events arrive at the viewport and key events at the list itself.
    m_wndAddressList.viewport()->installEventFilter(this);
    m_wndAddressList.installEventFilter(this); // the space key toggles a box too
    m_wndSingleAddressNote = new QLabel("Not available for single address device.", this);
    look::SetGreyText(*m_wndSingleAddressNote);
    m_wndSingleAddressNote->setGeometry(Below(20, 183, 200, 10));
    m_wndSingleAddressNote->hide();
}

void CManageDeviceDlg::PlaceDialogButtons()
{
    m_btnOk = new QPushButton("OK", this);
    m_btnOk->setDefault(true);
    m_btnOk->setGeometry(Below(257, 254, 50, 14));
    m_btnCancel = new QPushButton("Cancel", this);
    m_btnCancel->setGeometry(Below(313, 254, 50, 14));
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CManageDeviceDlg::ShowSettings()
{
    // The state shown is the one of the settings the viewer holds; OK reads
    // them afresh before it changes them.
    const std::shared_ptr<const CZandrelDoc> pDoc = m_hub.CopySettings();
    const DeviceManageState state = GetDeviceManageState(*pDoc, m_strMac);
    if (state == DeviceManageState::Unmanaged) {
        m_pUnmanage->setChecked(true);
        // Only hides the list: the ports are still filled in below, so they are there when the
        // user picks another state.
        ShowPorts(false);
    } else {
        (state == DeviceManageState::WithoutPorts ? m_pManageWithoutPorts : m_pManage)->setChecked(true);
    }
    FillPorts(*pDoc, state);
    FillAddresses(*pDoc);
    m_wndPortList.setColumnWidth(0, 300);
    m_wndAddressList.setColumnWidth(0, 400);
}

void CManageDeviceDlg::FillPorts(const CZandrelDoc& doc, DeviceManageState state)
{
    m_ports.InsertColumn(0, "");
    // PortsOf gives plain pointers to the records; this shared pointer is held so that they stay
    // valid through the loop.
    const std::shared_ptr<const HubPorts> pPorts = m_hub.CopyPorts();
    std::vector<std::vector<std::string>> arrRows;
    std::vector<bool> arrChecked;
    for (const CDbItem* pPort : pPorts->PortsOf(m_strMac)) {
        arrRows.push_back({PortRowText(*pPort)});
        // Ports start checked only in the Managed state; in the other two all boxes are empty. The
        // number is read back from the row's text, just as accept does, so loading and saving use
        // the same spelling of it.
        arrChecked.push_back(state == DeviceManageState::Managed
                             && IsPortManaged(doc, m_strMac, PortRowIfIndex(arrRows.back()[0])));
    }
    m_ports.AppendRows(std::move(arrRows));
    for (size_t i = 0; i < arrChecked.size(); ++i)
        m_portRows.SetChecked(int(i), arrChecked[i]); // not sorted yet: shown rows are the list's
    m_portRows.sort(0, Qt::AscendingOrder);
}

void CManageDeviceDlg::FillAddresses(const CZandrelDoc& doc)
{
    m_addresses.InsertColumn(0, "");
    CDbItem device;
    if (!m_hub.GetDevice(m_strMac, device))
        return; // an unknown device: no rows, no preferred address to change
    const std::string strIpList = device.m_strIpList.str();
    // No ";" means one address or none, so there is nothing to choose. The hidden list also tells
    // accept to leave the preferred address alone. A list such as "a;b" goes on to get its rows.
    if (strIpList.find(';') == std::string::npos) {
        m_wndAddressList.hide();
        m_wndSingleAddressNote->show();
        return;
    }
    std::vector<std::vector<std::string>> arrRows;
    for (std::string& strAddress : SplitIpList(strIpList))
        arrRows.push_back({std::move(strAddress)});
    m_addresses.AppendRows(std::move(arrRows));
    bool bAnyChecked = false;
    for (int nRow = 0; nRow < m_addresses.GetItemCount(); ++nRow) {
        // A preferred address is stored as the MAC, "/" and the address, and must match exactly to
        // be checked.
        const std::string strEntry = m_strMac + "/" + m_addresses.ItemText(nRow, 0);
        const bool bChecked =
            std::find(doc.m_arrPreferredAddresses.begin(), doc.m_arrPreferredAddresses.end(), strEntry)
            != doc.m_arrPreferredAddresses.end();
        m_addressRows.SetChecked(nRow, bChecked);
        bAnyChecked = bAnyChecked || bChecked;
    }
    // Without a preferred address, the one the device is shown at.
    const std::string strShown = FirstIpOfList(strIpList);
    // Stops at the first match, since bAnyChecked is part of the condition. If the shown address
    // is not among the rows, none is checked. A mark set here counts on OK like one set by the
    // user.
    for (int nRow = 0; !bAnyChecked && nRow < m_addresses.GetItemCount(); ++nRow)
        if (m_addresses.ItemText(nRow, 0) == strShown) {
            m_addressRows.SetChecked(nRow, true);
            bAnyChecked = true;
        }
}

// More than looks: accept takes the ports into the choice only while their list is not hidden. The
// marks themselves are kept while it is.
void CManageDeviceDlg::ShowPorts(bool bShow)
{
    m_wndPortList.setVisible(bShow);
    m_btnManageAll->setVisible(bShow);
    m_btnUnmanageAll->setVisible(bShow);
    m_wndPortsUnmanagedNote->setVisible(!bShow);
}

// Choosing this state checks every port and so replaces marks set one by one before; a click on
// the radio already chosen does the same.
void CManageDeviceDlg::OnManage()
{
    ShowPorts(true);
    m_portRows.SetAllChecked(true);
}

// The list stays visible with all boxes empty, unlike in OnUnmanage, so its rows are still part of
// the choice on OK.
void CManageDeviceDlg::OnManageWithoutPorts()
{
    ShowPorts(true);
    m_portRows.SetAllChecked(false);
}

void CManageDeviceDlg::OnUnmanage()
{
    ShowPorts(false);
}

// Touches the marks only; the chosen radio button stays.
void CManageDeviceDlg::OnManageAll()
{
    m_portRows.SetAllChecked(true);
}

void CManageDeviceDlg::OnUnmanageAll()
{
    m_portRows.SetAllChecked(false);
}

// Called from eventFilter, and so before the list handles the same event. For an unchecked row
// only the other marks are cleared here; its own is left to the list's toggle of the box.
void CManageDeviceDlg::OnAddressClick(int nRow)
{
    if (nRow < 0 || nRow >= AddressCount())
        return;
    if (m_addressRows.IsChecked(nRow)) {
        m_addressRows.SetChecked(nRow, false);
        return;
    }
    for (int nOther = 0; nOther < AddressCount(); ++nOther)
        if (nOther != nRow)
            m_addressRows.SetChecked(nOther, false);
}

DeviceManageState CManageDeviceDlg::ChosenState() const
{
    if (m_pUnmanage->isChecked())
        return DeviceManageState::Unmanaged;
    if (m_pManageWithoutPorts->isChecked())
        return DeviceManageState::WithoutPorts;
    // Also the answer if no radio were checked, though ShowSettings checks one at the start.
    return DeviceManageState::Managed;
}

std::string CManageDeviceDlg::PortText(int nRow) const
{
    return m_portRows.index(nRow, 0).data().toString().toStdString();
}

std::string CManageDeviceDlg::AddressText(int nRow) const
{
    return m_addressRows.index(nRow, 0).data().toString().toStdString();
}

QRect CManageDeviceDlg::AddressBoxRect(int nRow) const
{
    return ItemCheckBoxRect(m_wndAddressList, m_addressRows.index(nRow, 0));
}

void CManageDeviceDlg::accept()
{
    DeviceManagement choice;
    choice.strMac = m_strMac;
    choice.state = ChosenState();
    // isHidden asks whether the list itself was hidden. isVisible would also be false while the
    // dialog is not on screen, and the ports would then be left out.
    if (!m_wndPortList.isHidden())
        for (int nRow = 0; nRow < PortCount(); ++nRow)
            choice.arrPorts.push_back({PortRowIfIndex(PortText(nRow)), IsPortChecked(nRow)});
    if (!m_wndAddressList.isHidden())
        for (int nRow = 0; nRow < AddressCount(); ++nRow)
            if (IsAddressChecked(nRow)) {
                // The rows are not sorted after filling, so the row number is also the address's
                // place in the order SplitIpList gave. Only the first checked row counts.
                choice.preferred = DeviceManagement::Address {size_t(nRow), AddressText(nRow)};
                break;
            }

    // One read of the server's settings, the change, one save; a failed read
    // saves nothing. Only what the service took shows in the monitor.
    const std::shared_ptr<const CZandrelDoc> pSaved =
        m_hub.ChangeSettings([&](CZandrelDoc& doc) { ApplyDeviceManagement(doc, choice); });
    if (!pSaved) {
        if (m_fnMessage)
            m_fnMessage(QMessageBox::Critical, IDS_SETTINGS_SAVE_FAILED);
        // The dialog stays open with all choices, so OK can be tried again.
        return;
    }
    // Counts by the document just saved, not by the copy the dialog was filled from.
    m_hub.RecountDevices(*pSaved);
    CorrectDevicesRow(choice);
    QDialog::accept();
}

// Updates the one row in place, without a refill of the monitor's list. It relies on that list
// having the MAC and the state image in column 0 and the address in column 1. Without a list, or
// without a row for this device, nothing happens.
void CManageDeviceDlg::CorrectDevicesRow(const DeviceManagement& choice)
{
    if (m_pDevicesList == nullptr)
        return;
    CListModel& list = m_pDevicesList->List();
    const QString strMac = QString::fromStdString(m_strMac);
    for (int nRow = 0; nRow < list.GetItemCount(); ++nRow) {
        // Case is ignored in this comparison, so a MAC written differently in the list is still
        // found.
        if (QString::fromStdString(list.ItemText(nRow, 0)).compare(strMac, Qt::CaseInsensitive) != 0)
            continue;
        if (choice.preferred)
            list.SetItemText(nRow, 1, choice.preferred->strAddress);
        // A managed device shows its state, as the next fill will.
        CDbItem device;
        // The device is asked for again, as it may have changed since the dialog opened. One the
        // hub does not know counts as inactive; for an unmanaged device the result plays no part.
        const bool bActive = m_hub.GetDevice(m_strMac, device) && device.m_bActive != 0;
        list.SetItemImage(nRow, 0,
                          choice.state == DeviceManageState::Unmanaged ? STATE_UNKNOWN
                              : bActive                                ? STATE_ACTIVE
                                                                       : STATE_INACTIVE);
        return;
    }
}

bool CManageDeviceDlg::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // Acts on the press, while the other marks can still be cleared before the release completes
    // the click.
    if (pObject == m_wndAddressList.viewport() && pEvent->type() == QEvent::MouseButtonPress) {
        const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() == Qt::LeftButton) {
            const QModelIndex index = m_wndAddressList.indexAt(pMouse->position().toPoint());
            if (index.isValid())
                OnAddressClick(index.row());
        }
    }
    if (pObject == &m_wndAddressList && pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if ((nKey == Qt::Key_Space || nKey == Qt::Key_Select) && m_wndAddressList.currentIndex().isValid())
            OnAddressClick(m_wndAddressList.currentIndex().row());
    }
    // The event is not consumed after OnAddressClick: the list still has to see it to select the
    // row and toggle the box.
    return QDialog::eventFilter(pObject, pEvent);
}

void CManageDeviceDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    look::PaintDialogLook(painter, *this, *m_btnCancel);
}
