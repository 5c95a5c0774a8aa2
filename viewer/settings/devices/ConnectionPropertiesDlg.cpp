/*
 * Edits one device's entry in a list of permanent connections, as either a root or a child hung on
 * a port of another device. The constructor fills both device lists from a hub snapshot and may
 * call Preselect to show an existing entry. Choosing a device fills the port list that belongs to
 * it, and the radio buttons decide which lists can be used. On OK, accept calls Commit, which
 * checks the choice, formats it as a string and replaces or appends the entry. Device lists carry
 * the device key as item data and port lists carry the interface index, and the code works with
 * that data, not the shown text.
 */
#include "viewer/settings/devices/ConnectionPropertiesDlg.h"

#include "common/settings/SettingsEntries.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace settings_kit;

namespace {

// The first entry of the device (its key, then "/"); end when none.
std::vector<std::string>::iterator FindEntry(std::vector<std::string>& arrConnections, const std::string& strKey)
{
    // The slash ends the key, so a search for "A1" finds "A1/3" but not "A10/3".
    const std::string strHead = strKey + "/";
    return std::find_if(arrConnections.begin(), arrConnections.end(),
                        [&](const std::string& strEntry) { return strEntry.starts_with(strHead); });
}

// Gives an empty string when nothing is selected, which Commit treats as a missing choice.
QString ComboData(const QComboBox& combo)
{
    return combo.currentIndex() < 0 ? QString() : combo.currentData().toString();
}

} // namespace

CConnectionPropertiesDlg::CConnectionPropertiesDlg(const SettingsContext& context,
                                                   std::vector<std::string>& arrConnections, DeviceDisplay mode,
                                                   const std::vector<std::string>& arrPreferred,
                                                   const std::string& strDevice, QWidget* pParent)
    : QDialog(pParent),
      m_context(context),
      m_arrConnections(arrConnections)
{
    setWindowTitle("Connection Properties");
    auto* pLayout = new QVBoxLayout(this);
    auto* pGrid = new QGridLayout;
    m_pDevice = new QComboBox(this);
    m_pRoot = new QRadioButton("Set as root connection", this);
    m_pChild = new QRadioButton("Set as specific child connection", this);
    m_pUplinkPort = new QComboBox(this);
    m_pDownlink = new QComboBox(this);
    m_pDownlinkPort = new QComboBox(this);
    const struct {
        const char* pszLabel;
        QComboBox* pCombo;
    } kCombos[] = {{"Selected Device:", m_pDevice},
                   {"Uplink Port:", m_pUplinkPort},
                   {"Downlink Device:", m_pDownlink},
                   {"Downlink Port:", m_pDownlinkPort}};
    int nRow = 0;
    for (const auto& combo : kCombos) {
        combo.pCombo->setAccessibleName(combo.pszLabel);
        combo.pCombo->setMinimumWidth(220);
        pGrid->addWidget(Text(combo.pszLabel, this), nRow, 0);
        pGrid->addWidget(combo.pCombo, nRow++, 1);
        // The radio buttons are placed right after the device row: device 0, root 1, child 2, then
        // the uplink port, downlink device and downlink port in rows 3 to 5.
        if (combo.pCombo == m_pDevice) {
            pGrid->addWidget(m_pRoot, nRow++, 0, 1, 2);
            pGrid->addWidget(m_pChild, nRow++, 0, 1, 2);
        }
    }
    pLayout->addLayout(pGrid);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CConnectionPropertiesDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CConnectionPropertiesDlg::reject);

    // The dialog starts as a root connection, which needs no ports or downlink device, so those
    // three lists start disabled.
    m_pRoot->setChecked(true);
    m_pUplinkPort->setEnabled(false);
    m_pDownlink->setEnabled(false);
    m_pDownlinkPort->setEnabled(false);

    const std::shared_ptr<const HubDevices> pDevices = m_context.hub.CopyDevices();
    std::vector<DeviceDisplayEntry> arrEntries;
    arrEntries.reserve(pDevices->m_map.GetCount());
    for (const auto& [strKey, pDevice] : pDevices->m_map) {
        // Devices marked as removed are left out, so they can't be picked for either end of a
        // connection.
        if (pDevice->m_bRemoved == 0)
            arrEntries.push_back({DeviceDisplayText(*pDevice, mode, arrPreferred), std::string(strKey)});
    }
    SortDeviceDisplay(arrEntries, mode);
    for (const DeviceDisplayEntry& entry : arrEntries) {
        const QString strKey = QString::fromStdString(entry.strKey);
        m_pDevice->addItem(entry.strText, strKey);
        m_pDownlink->addItem(entry.strText, strKey);
    }
    // Qt selects the first item added to an empty combo box. Clearing that makes the user choose,
    // and lets Commit notice that no choice was made.
    m_pDevice->setCurrentIndex(-1);
    m_pDownlink->setCurrentIndex(-1);

    connect(m_pRoot, &QRadioButton::clicked, this, &CConnectionPropertiesDlg::OnRoot);
    connect(m_pChild, &QRadioButton::clicked, this, &CConnectionPropertiesDlg::OnChild);
    connect(m_pDevice, &QComboBox::activated, this, &CConnectionPropertiesDlg::OnSelectDevice);
    connect(m_pDownlink, &QComboBox::activated, this, &CConnectionPropertiesDlg::OnSelectDownlinkDevice);
    // Must come after the lists are filled, because Preselect looks the device up in them.
    if (!strDevice.empty())
        Preselect(strDevice);
}

// Shows the stored entry of a device, going as far as the data allows. It stops if the device is
// not listed, has no entry, or its entry doesn't parse or has no uplink port, in which case the
// dialog stays on root.
void CConnectionPropertiesDlg::Preselect(const std::string& strDevice)
{
    if (!SelectData(*m_pDevice, QString::fromStdString(strDevice)))
        return;
    const auto it = FindEntry(m_arrConnections, strDevice);
    if (it == m_arrConnections.end())
        return;
    // With an entry found, the device is fixed and only its connection can be changed.
    m_pDevice->setEnabled(false);
    // setCurrentIndex does not emit activated, so the handler is called directly to fill the
    // uplink ports. This must happen before an uplink port can be selected below.
    OnSelectDevice();
    const std::optional<PermanentConnectionEntry> entry = ParsePermanentConnectionEntry(*it);
    if (!entry || entry->strUplinkPort.empty())
        return;
    m_pChild->setChecked(true);
    // OnSelectDevice ran while root was still checked and so disabled this list; it has to be
    // enabled again here.
    m_pUplinkPort->setEnabled(true);
    m_pDownlink->setEnabled(true);
    // A stored port is a device key, a slash and an interface index: "A1/3" gives "3", which is
    // what the port lists hold as item data. Text without a slash gives an empty string.
    const auto ifIndex = [](const std::string& strPort) {
        const size_t nSlash = strPort.find('/');
        return nSlash == std::string::npos ? std::string() : strPort.substr(nSlash + 1);
    };
    SelectData(*m_pUplinkPort, QString::fromStdString(ifIndex(entry->strUplinkPort)));
    const std::string strDownlink = entry->strDownlinkPort.substr(0, entry->strDownlinkPort.find('/'));
    if (SelectData(*m_pDownlink, QString::fromStdString(strDownlink))) {
        // Fills and enables the downlink port list, which must be done before its port can be
        // selected. If the downlink device is no longer listed, this is skipped and the user has
        // to choose again.
        OnSelectDownlinkDevice();
        SelectData(*m_pDownlinkPort, QString::fromStdString(ifIndex(entry->strDownlinkPort)));
    }
}

// Selects the item with this data; without a match it returns false and leaves the selection
// alone.
bool CConnectionPropertiesDlg::SelectData(QComboBox& combo, const QString& strData)
{
    const int nIndex = combo.findData(strData);
    if (nIndex < 0)
        return false;
    combo.setCurrentIndex(nIndex);
    return true;
}

void CConnectionPropertiesDlg::OnRoot()
{
    // Clears the choices as well as disabling the lists, so a later switch to child starts without
    // old values.
    for (QComboBox* pCombo : {m_pUplinkPort, m_pDownlink, m_pDownlinkPort}) {
        pCombo->setCurrentIndex(-1);
        pCombo->setEnabled(false);
    }
}

void CConnectionPropertiesDlg::OnChild()
{
    // The downlink port list is left out because it is enabled only once a downlink device has
    // been chosen.
    m_pUplinkPort->setEnabled(true);
    m_pDownlink->setEnabled(true);
}

void CConnectionPropertiesDlg::FillPorts(QComboBox& combo, const QString& strDevice)
{
    combo.clear();
    // Override cursors are stacked in Qt, so each set needs its restore. An early return added
    // between the two would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The sorted vector holds plain pointers to the ports, so this snapshot must stay alive until
    // the items have been added.
    const std::shared_ptr<const HubPorts> pPorts = m_context.hub.CopyPorts();
    std::vector<const CDbItem*> arrPorts;
    for (const CDbItem* pPort : pPorts->PortsOf(strDevice.toStdString())) {
        if (pPort->m_bPortRemoved == 0)
            arrPorts.push_back(pPort);
    }
    // Sorts by description without regard to case. The stable sort keeps ports with equal
    // descriptions in the order the snapshot gave them.
    std::stable_sort(arrPorts.begin(), arrPorts.end(), [](const CDbItem* a, const CDbItem* b) {
        return QString::fromStdString(a->m_strPortDescr)
                   .compare(QString::fromStdString(b->m_strPortDescr), Qt::CaseInsensitive)
            < 0;
    });
    for (const CDbItem* pPort : arrPorts)
        combo.addItem(QString::fromStdString(pPort->m_strPortDescr), QString::fromStdString(pPort->m_strPortIfIndex));
    // Undoes Qt's automatic selection of the first item, so a port counts as chosen only after a
    // real choice.
    combo.setCurrentIndex(-1);
    QApplication::restoreOverrideCursor();
}

void CConnectionPropertiesDlg::OnSelectDevice()
{
    FillPorts(*m_pUplinkPort, ComboData(*m_pDevice));
    // The ports are filled for a root connection too, but can be used only while child is checked.
    m_pUplinkPort->setEnabled(m_pChild->isChecked());
}

void CConnectionPropertiesDlg::OnSelectDownlinkDevice()
{
    FillPorts(*m_pDownlinkPort, ComboData(*m_pDownlink));
    m_pDownlinkPort->setEnabled(true);
}

// Checks everything before touching the list, so a rejected choice shows a message and leaves
// m_arrConnections unchanged.
bool CConnectionPropertiesDlg::Commit()
{
    const std::string strDevice = ComboData(*m_pDevice).toStdString();
    std::string strEntry;
    if (m_pChild->isChecked()) {
        const std::string strUplink = ComboData(*m_pUplinkPort).toStdString();
        const std::string strDownlink = ComboData(*m_pDownlink).toStdString();
        const std::string strDownlinkPort = ComboData(*m_pDownlinkPort).toStdString();
        // A device hung on itself would be a loop in the topology.
        if (strDevice.empty() || strUplink.empty() || strDownlink.empty() || strDownlinkPort.empty()
            || strDownlink == strDevice) {
            m_context.fnMessage(QMessageBox::Information, IDS_CONNECTION_INVALID);
            return false;
        }
        // Each end is joined as device key, slash and interface index. Device "A1" with uplink 3
        // and downlink "B2" port 5 passes "A1/3" and "B2/5".
        strEntry = FormatPermanentConnection(strDevice + "/" + strUplink, strDownlink + "/" + strDownlinkPort);
    } else {
        if (strDevice.empty()) {
            m_context.fnMessage(QMessageBox::Information, IDS_CONNECTION_INVALID);
            return false;
        }
        strEntry = FormatRootConnection(strDevice);
    }
    // An entry found for the device is overwritten in place and keeps its position; otherwise the
    // new one goes to the end.
    const auto it = FindEntry(m_arrConnections, strDevice);
    if (it != m_arrConnections.end())
        *it = strEntry;
    else
        m_arrConnections.push_back(strEntry);
    return true;
}

void CConnectionPropertiesDlg::accept()
{
    // The dialog closes only if Commit succeeds; after a rejected choice it stays open for
    // correction.
    if (Commit())
        QDialog::accept();
}
