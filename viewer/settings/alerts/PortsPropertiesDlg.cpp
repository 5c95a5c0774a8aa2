/*
 * Edits a list of port keys on a working copy, m_arrPorts, and writes it to the caller's vector in
 * accept alone. The constructor builds the controls first, then fills the device lists and wires
 * the signals, and last shows the state the list calls for. Picking a device leads to
 * ChooseDevice, which lists its ports with checks taken from the working copy; a check change
 * leads to OnPortChanged, which edits that copy. Ports come from a snapshot pointer taken once at
 * the start. The caller's vector must outlive the dialog.
 */
#include "viewer/settings/alerts/PortsPropertiesDlg.h"

#include "common/settings/PreferredAddress.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

CPortsPropertiesDlg::CPortsPropertiesDlg(const CDataHub& hub, std::vector<std::string>& arrPorts, QWidget* pParent)
    : QDialog(pParent),
      m_arrPorts(arrPorts),
      m_arrResult(arrPorts),
      m_pPortsSnapshot(hub.CopyPorts())
{
    setWindowTitle("Ports Properties");
    setAccessibleName("Ports Properties");
    auto* pLayout = new QVBoxLayout(this);
    AddChoiceButtons(*pLayout);
    AddDeviceLists(*pLayout);
    AddPortsList(*pLayout);
    FillDeviceLists(hub);
    // setChecked raises neither clicked nor idClicked, so ShowChoice and OnBy can set the buttons
    // without calling these handlers again.
    connect(m_pAllPorts, &QRadioButton::clicked, this, &CPortsPropertiesDlg::OnAllPorts);
    connect(m_pSpecificPorts, &QRadioButton::clicked, this, &CPortsPropertiesDlg::OnSpecificPorts);
    connect(m_arrBy[0]->group(), &QButtonGroup::idClicked, this, &CPortsPropertiesDlg::OnBy);
    connect(m_pPorts, &QListWidget::itemChanged, this, &CPortsPropertiesDlg::OnPortChanged);
    ShowChoice();
}

void CPortsPropertiesDlg::AddChoiceButtons(QVBoxLayout& layout)
{
    m_pAllPorts = new QRadioButton("All ports", this);
    m_pSpecificPorts = new QRadioButton("Only specific ports", this);
    layout.addWidget(m_pAllPorts);
    layout.addWidget(m_pSpecificPorts);
}

// A row a way to pick the device: its radio button and its list, named
// after the button.
void CPortsPropertiesDlg::AddDeviceLists(QVBoxLayout& layout)
{
    auto* pGrid = new QGridLayout;
    const char* kBy[] = {"Select device by name:", "Select device by IP:", "Select device by MAC:"};
    // A group of their own keeps these three apart from the two buttons above: radio buttons with
    // one parent would otherwise all exclude each other.
    auto* pByGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_arrBy[size_t(i)] = new QRadioButton(kBy[i], this);
        m_arrDevices[size_t(i)] = new QComboBox(this);
        m_arrDevices[size_t(i)]->setAccessibleName(kBy[i]);
        m_arrDevices[size_t(i)]->setMinimumWidth(220);
        // The id is the row number, which OnBy receives and uses as an index.
        pByGroup->addButton(m_arrBy[size_t(i)], i);
        pGrid->addWidget(m_arrBy[size_t(i)], i, 0);
        pGrid->addWidget(m_arrDevices[size_t(i)], i, 1);
    }
    layout.addLayout(pGrid);
}

// The chosen device's ports, and OK and Cancel under them.
void CPortsPropertiesDlg::AddPortsList(QVBoxLayout& layout)
{
    m_pSelectedLabel = settings_kit::Text("Selected ports:", this);
    layout.addWidget(m_pSelectedLabel);
    m_pPorts = new QListWidget(this);
    m_pPorts->setAccessibleName("Selected ports");
    // Sorted by text, so a row number says nothing about which port it shows; each item carries
    // its ifIndex instead.
    m_pPorts->setSortingEnabled(true);
    m_pPorts->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pPorts->setMinimumHeight(180);
    layout.addWidget(m_pPorts);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CPortsPropertiesDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CPortsPropertiesDlg::reject);
    layout.addWidget(pButtons);
}

void CPortsPropertiesDlg::FillDeviceLists(const CDataHub& hub)
{
    // The three device lists, sorted; each item's data is the device's
    // index in m_arrDeviceKeys. Names and addresses come from devices.
    const std::shared_ptr<const HubDevices> pDevices = hub.CopyDevices();
    const std::shared_ptr<const CZandrelDoc> pDoc = hub.CopySettings();
    std::array<std::vector<std::pair<QString, int>>, 3> arrLists;
    for (const auto& [strKey, pDevice] : pDevices->m_map) {
        // The index is the key's place, taken before the key is appended: the first device gets 0.
        // Sorting moves the pairs, but the index still leads to the same key.
        const int nIndex = int(m_arrDeviceKeys.size());
        m_arrDeviceKeys.emplace_back(strKey);
        const std::string strName = pDevice->m_strName.empty() ? std::string(pDevice->m_strSysName.View())
                                                               : std::string(pDevice->m_strName.View());
        arrLists[0].emplace_back(QString::fromStdString(strName), nIndex);
        arrLists[1].emplace_back(
            QString::fromStdString(
                PreferredAddress(pDevice->m_strMac.View(), pDevice->m_strIpList.View(), pDoc->m_arrPreferredAddresses)),
            nIndex);
        arrLists[2].emplace_back(QString::fromStdString(std::string(pDevice->m_strMac.View())), nIndex);
    }
    for (size_t i = 0; i < 3; ++i) {
        // Ignoring case, "alpha" comes before "Beta"; equal texts keep the order in which they
        // were read.
        std::stable_sort(arrLists[i].begin(), arrLists[i].end(), [](const auto& a, const auto& b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
        QComboBox* pCombo = m_arrDevices[i];
        for (const auto& [strText, nIndex] : arrLists[i])
            pCombo->addItem(strText, nIndex);
        // A combo box selects its first item when it stops being empty; -1 takes that back, so no
        // device looks chosen.
        pCombo->setCurrentIndex(-1);
        // activated fires for a pick by the user, not for setCurrentIndex, so resetting the lists
        // chooses no device.
        connect(pCombo, &QComboBox::activated, this, [this, pCombo](int nItem) {
            if (nItem >= 0)
                ChooseDevice(size_t(pCombo->itemData(nItem).toInt()));
        });
    }
}

// All ports for an empty list, with the device choice off; else the device
// choice by name.
void CPortsPropertiesDlg::ShowChoice()
{
    if (m_arrPorts.empty()) {
        m_pAllPorts->setChecked(true);
        for (size_t i = 0; i < 3; ++i) {
            m_arrBy[i]->setEnabled(false);
            m_arrDevices[i]->setEnabled(false);
        }
        m_pSelectedLabel->setEnabled(false);
    } else {
        m_pSpecificPorts->setChecked(true);
        OnBy(0);
    }
}

CPortsPropertiesDlg::~CPortsPropertiesDlg() = default;

void CPortsPropertiesDlg::OnAllPorts()
{
    // Only the working copy is emptied here; Cancel still leaves the caller's ports as they were.
    m_arrPorts.clear();
    m_pPorts->clear();
    m_strDevice.clear();
    auto* pGroup = m_arrBy[0]->group();
    // An exclusive group won't let its checked button be unchecked, so exclusivity is off while
    // all three are cleared.
    pGroup->setExclusive(false);
    for (size_t i = 0; i < 3; ++i) {
        m_arrBy[i]->setChecked(false);
        m_arrBy[i]->setEnabled(false);
        m_arrDevices[i]->setCurrentIndex(-1);
        m_arrDevices[i]->setEnabled(false);
    }
    pGroup->setExclusive(true);
    m_pSelectedLabel->setEnabled(false);
}

void CPortsPropertiesDlg::OnSpecificPorts()
{
    for (QRadioButton* pBy : m_arrBy)
        pBy->setEnabled(true);
    m_pSelectedLabel->setEnabled(true);
    OnBy(0);
}

void CPortsPropertiesDlg::OnBy(int nBy)
{
    m_arrBy[size_t(nBy)]->setChecked(true);
    // Emptying the list raises no itemChanged, so the working copy keeps its checked ports.
    m_pPorts->clear();
    for (int i = 0; i < 3; ++i) {
        m_arrBy[size_t(i)]->setEnabled(true);
        m_arrDevices[size_t(i)]->setEnabled(i == nBy);
    }
    m_pSelectedLabel->setEnabled(true);
}

void CPortsPropertiesDlg::ChooseDevice(size_t nIndex)
{
    if (nIndex >= m_arrDeviceKeys.size())
        return;
    m_strDevice = m_arrDeviceKeys[nIndex];
    // Setting up an item isn't a user's choice: the flag makes OnPortChanged ignore any
    // itemChanged raised meanwhile.
    m_bFilling = true;
    m_pPorts->clear();
    // The held ports are indexed by device: no scan of every port.
    for (const CDbItem* pPort : m_pPortsSnapshot->PortsOf(m_strDevice)) {
        const QString strIfIndex = QString::fromStdString(std::string(pPort->m_strPortIfIndex.View()));
        auto* pItem = new QListWidgetItem(QString::fromStdString(std::string(pPort->m_strPortDescr.View())));
        pItem->setData(Qt::UserRole, strIfIndex.toInt());
        pItem->setFlags(pItem->flags() | Qt::ItemIsUserCheckable);
        // The key is built from the number, not the text, as in OnPortChanged: for ifIndex 12 it
        // is the device key plus "/12". The two must stay alike, or checks would miss their
        // entries.
        const std::string strKey = m_strDevice + "/" + std::to_string(strIfIndex.toInt());
        const bool bChosen = std::find(m_arrPorts.begin(), m_arrPorts.end(), strKey) != m_arrPorts.end();
        pItem->setCheckState(bChosen ? Qt::Checked : Qt::Unchecked);
        m_pPorts->addItem(pItem);
    }
    m_bFilling = false;
}

void CPortsPropertiesDlg::OnPortChanged(QListWidgetItem* pItem)
{
    if (m_bFilling || m_strDevice.empty())
        return;
    const std::string strKey = m_strDevice + "/" + std::to_string(pItem->data(Qt::UserRole).toInt());
    auto it = std::find(m_arrPorts.begin(), m_arrPorts.end(), strKey);
    // itemChanged covers other item changes too, so the list is edited only when check and list
    // disagree; that also keeps a key from being added twice.
    const bool bChecked = pItem->checkState() == Qt::Checked;
    if (bChecked && it == m_arrPorts.end())
        m_arrPorts.push_back(strKey);
    else if (!bChecked && it != m_arrPorts.end())
        m_arrPorts.erase(it);
}

void CPortsPropertiesDlg::accept()
{
    m_arrResult = m_arrPorts;
    QDialog::accept();
}
