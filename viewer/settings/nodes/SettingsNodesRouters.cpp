/*
 * Edits the document's router list as rows of address and type. The rows are the page's only
 * working copy: Load fills them from the entries, split at the slash, Add and Remove change them,
 * and Apply rebuilds the whole document list from them in row order. The type is kept as its
 * displayed text, which Apply compares with the known type names.
 */
#include "viewer/settings/nodes/SettingsNodesRouters.h"

#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsListKit.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/widgets/IpAddressEdit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace settings_kit;
using namespace settings_list;

CSettingsNodesRouters::CSettingsNodesRouters(const SettingsContext& context, QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Set the preferred remote seed or standalone routers that will be used for nodes discovery.", this));
    auto* pProperties = new QGroupBox("Router properties", this);
    auto* pGrid = new QGridLayout(pProperties);
    m_pAddress = new CIpAddressEdit(pProperties);
    m_pAddress->SetAccessibleName("Router address:");
    m_pType = new QComboBox(pProperties);
    // The chosen text goes into the row as it stands, and Apply matches it against
    // ROUTER_SEED_ROOT and ROUTER_STAND_ALONE, so these strings have to agree with those names.
    m_pType->addItems({TableText(IDS_ROUTER_SEED_ROOT), TableText(IDS_ROUTER_STAND_ALONE)});
    m_pType->setAccessibleName("Discovery type:");
    m_btnAdd = new QPushButton("Add", pProperties);
    m_btnAdd->setEnabled(false);
    pGrid->addWidget(Text("Router address:", pProperties), 0, 0);
    pGrid->addWidget(m_pAddress, 0, 1);
    pGrid->addWidget(Text("Discovery type:", pProperties), 1, 0);
    pGrid->addWidget(m_pType, 1, 1);
    pGrid->addWidget(m_btnAdd, 1, 2);
    pLayout->addWidget(pProperties);
    auto* pCurrent = new QGroupBox("Current routers", this);
    auto* pCurrentLayout = new QVBoxLayout(pCurrent);
    m_pList = NewList({TableText(IDS_ROUTER_COLUMN), TableText(IDS_ROUTER_TYPE_COLUMN)}, 145, true, pCurrent);
    m_pList->setAccessibleName("Current routers");
    pCurrentLayout->addWidget(m_pList);
    m_pRemove = PageLink("Remove router", pCurrent);
    pCurrentLayout->addWidget(m_pRemove, 0, Qt::AlignLeft);
    pLayout->addWidget(pCurrent, 1);
    connect(m_pAddress, &CIpAddressEdit::changed, this,
            [this] { m_btnAdd->setEnabled(!m_pAddress->Text().isEmpty()); });
    connect(m_btnAdd, &QPushButton::clicked, this, &CSettingsNodesRouters::Add);
    connect(m_pRemove, &QPushButton::clicked, this, &CSettingsNodesRouters::Remove);
}

// Returns true only when a row was added. A refused address stays in the field for the user to
// correct.
bool CSettingsNodesRouters::Add()
{
    const QString strAddress = m_pAddress->Text();
    // The button is disabled while there is no address, but this method is public and can be
    // called without it.
    if (strAddress.isEmpty())
        return false;
    // Only the address is looked up, so a router listed as seed root cannot be added again as
    // stand-alone. Changing its type means removing the row first.
    if (FindRow(*m_pList, strAddress) >= 0) {
        m_context.fnMessage(QMessageBox::Information, IDS_ITEM_EXISTS);
        return false;
    }
    AppendRow(*m_pList, {strAddress, m_pType->currentText()});
    m_btnAdd->setEnabled(false);
    m_pAddress->Clear();
    // The next router starts from the first type, seed root, and not from the one used last.
    m_pType->setCurrentIndex(0);
    SetModified();
    return true;
}

void CSettingsNodesRouters::Remove()
{
    // With no row removed there is nothing to apply, so the page keeps its state.
    if (RemoveSelectedRow(*m_pList))
        SetModified();
}

void CSettingsNodesRouters::Load(const CZandrelDoc& doc)
{
    // Emptied first so that loading again does not list the routers twice.
    m_pList->clear();
    for (const std::string& strEntry : doc.m_arrRouters)
        AppendEntryRow(*m_pList, strEntry, '/');
}

void CSettingsNodesRouters::Apply(CZandrelDoc& doc)
{
    // Starting from nothing is what makes removed rows disappear from the document.
    doc.m_arrRouters.clear();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pItem = m_pList->topLevelItem(i);
        const std::string strAddress = pItem->text(0).toStdString();
        const std::string strType = pItem->text(1).toStdString();
        // Once the type is one of the two known names, the second argument alone tells them apart:
        // true for seed root, false for stand-alone.
        if (strType == ROUTER_SEED_ROOT || strType == ROUTER_STAND_ALONE)
            doc.m_arrRouters.push_back(FormatRouterEntry(strAddress, strType == ROUTER_SEED_ROOT));
        else // a row read from an entry of another kind goes back as it came
            doc.m_arrRouters.push_back(strAddress + "/" + strType);
    }
}
