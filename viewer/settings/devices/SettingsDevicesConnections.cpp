/*
 * Shows and edits a working copy of the permanent connections. Load copies the list and the
 * preferred addresses out of the document, the buttons change only the copy, and Apply writes it
 * back. Every change follows the same path: alter m_arrConnections, rebuild the rows with
 * RefreshList, then call SetModified. The rows are a sorted, filtered view, so they are tied to
 * the list by device key and not by position.
 */
#include "viewer/settings/devices/SettingsDevicesConnections.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/settings/devices/ConnectionPropertiesDlg.h"
#include "viewer/settings/kit/SettingsListKit.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace settings_kit;

// The context is kept by reference and must outlive the page, as RefreshList and the editor use it
// later.
CSettingsDevicesConnections::CSettingsDevicesConnections(const SettingsContext& context, QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Set permanent devices connections that will be used for devices interconnecting trunks.", this));
    auto* pGroup = new QGroupBox("Permanent connections", this);
    auto* pGroupLayout = new QVBoxLayout(pGroup);
    m_pByName = new QRadioButton("Display connections on devices names", pGroup);
    m_pByAddress = new QRadioButton("Display connections on devices IP Addresses", pGroup);
    m_pByKey = new QRadioButton("Display connections on devices MAC addresses", pGroup);
    pGroupLayout->addWidget(m_pByName);
    pGroupLayout->addWidget(m_pByAddress);
    pGroupLayout->addWidget(m_pByKey);
    m_pList = settings_list::NewList({QString()}, 290, true, pGroup);
    m_pList->setAccessibleName("Permanent connections");
    pGroupLayout->addWidget(m_pList, 1);
    auto* pButtons = new QHBoxLayout;
    m_pRemove = PageLink("Remove connection", pGroup);
    m_btnAdd = new QPushButton("Add...", pGroup);
    m_btnModify = new QPushButton("Modify...", pGroup);
    m_btnModify->setEnabled(false);
    pButtons->addWidget(m_pRemove);
    pButtons->addStretch();
    pButtons->addWidget(m_btnAdd);
    pButtons->addWidget(m_btnModify);
    pGroupLayout->addLayout(pButtons);
    pLayout->addWidget(pGroup, 1);
    // One mode is checked from the start, so Mode has a valid answer before the user picks one.
    m_pByName->setChecked(true);
    m_fnRunEditor = [](CConnectionPropertiesDlg& dlg) { return dlg.exec(); };
    // clicked comes from the user and not from setChecked, so the default set above does not
    // rebuild the list.
    for (QRadioButton* pRadio : {m_pByName, m_pByAddress, m_pByKey})
        connect(pRadio, &QRadioButton::clicked, this, &CSettingsDevicesConnections::RefreshList);
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_btnModify->setEnabled(!m_pList->selectedItems().isEmpty()); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, &CSettingsDevicesConnections::OnModify);
    connect(m_btnAdd, &QPushButton::clicked, this, &CSettingsDevicesConnections::OnAdd);
    connect(m_btnModify, &QPushButton::clicked, this, &CSettingsDevicesConnections::OnModify);
    connect(m_pRemove, &QPushButton::clicked, this, &CSettingsDevicesConnections::OnRemove);
}

DeviceDisplay CSettingsDevicesConnections::Mode() const
{
    if (m_pByKey->isChecked())
        return DeviceDisplay::Key;
    return m_pByAddress->isChecked() ? DeviceDisplay::Address : DeviceDisplay::Name;
}

void CSettingsDevicesConnections::RefreshList()
{
    m_pList->clear();
    m_btnModify->setEnabled(false);
    const DeviceDisplay mode = Mode();
    // The shared pointer keeps this device set alive while the loop uses raw pointers into it.
    const std::shared_ptr<const HubDevices> pDevices = m_context.hub.CopyDevices();
    std::vector<DeviceDisplayEntry> arrEntries;
    for (const std::string& strEntry : m_arrConnections) {
        // The key is the part before the first slash: "K1/x" gives "K1". With no slash, find
        // returns npos and substr yields the whole entry.
        const std::string strKey = strEntry.substr(0, strEntry.find('/'));
        const CDbItem* pDevice = pDevices->m_map.Lookup(strKey);
        if (!pDevice)
            continue; // kept and saved, not shown
        arrEntries.push_back({DeviceDisplayText(*pDevice, mode, m_arrPreferred), strKey});
    }
    SortDeviceDisplay(arrEntries, mode);
    for (const DeviceDisplayEntry& entry : arrEntries) {
        QTreeWidgetItem* pItem = settings_list::AppendRow(*m_pList, {entry.strText});
        // The key leads back to the entry, since sorting and skipped devices make a row's index
        // differ from its index in m_arrConnections.
        pItem->setData(0, Qt::UserRole, QString::fromStdString(entry.strKey));
    }
}

QStringList CSettingsDevicesConnections::Rows() const
{
    return settings_list::RowTexts(*m_pList, {});
}

// Shared by adding and modifying; an empty key means a new connection.
void CSettingsDevicesConnections::OpenEditor(const std::string& strDevice)
{
    // The dialog holds m_arrConnections by reference, so after OK the change is already in the
    // working list and only the view and the modified mark are left to update.
    CConnectionPropertiesDlg dlg(m_context, m_arrConnections, Mode(), m_arrPreferred, strDevice, this);
    if (m_fnRunEditor(dlg) != QDialog::Accepted)
        return;
    RefreshList();
    SetModified();
}

void CSettingsDevicesConnections::OnAdd()
{
    OpenEditor({});
}

void CSettingsDevicesConnections::OnModify()
{
    // A double click arrives here too, and the selection, not the clicked item, decides what is
    // edited.
    const QList<QTreeWidgetItem*> arrSelected = m_pList->selectedItems();
    if (!arrSelected.isEmpty())
        OpenEditor(arrSelected.front()->data(0, Qt::UserRole).toString().toStdString());
}

void CSettingsDevicesConnections::OnRemove()
{
    const QList<QTreeWidgetItem*> arrSelected = m_pList->selectedItems();
    if (arrSelected.isEmpty())
        return;
    // The slash closes the key, so that removing "K1" cannot match an entry starting with "K10/".
    const std::string strHead = arrSelected.front()->data(0, Qt::UserRole).toString().toStdString() + "/";
    // The search stops at the first match, so one call removes at most one entry.
    const auto it = std::find_if(m_arrConnections.begin(), m_arrConnections.end(),
                                 [&](const std::string& strEntry) { return strEntry.starts_with(strHead); });
    if (it == m_arrConnections.end())
        return;
    m_arrConnections.erase(it);
    RefreshList();
    SetModified();
}

void CSettingsDevicesConnections::Load(const CZandrelDoc& doc)
{
    m_arrConnections = doc.m_arrPermanentConnections;
    m_arrPreferred = doc.m_arrPreferredAddresses;
    // Both copies must be in place first, because the texts and the address order depend on
    // m_arrPreferred.
    RefreshList();
}

void CSettingsDevicesConnections::Apply(CZandrelDoc& doc)
{
    // The whole working list is written, including entries without a row. The preferred addresses
    // are only read here and are not written back.
    doc.m_arrPermanentConnections = m_arrConnections;
}
