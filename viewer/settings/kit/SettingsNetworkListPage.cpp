/*
 * A page that edits a list of networks, each an address and a mask, kept in the document as one
 * string per network. Load fills the list from the spec's field and Apply writes the list back
 * over it; between the two, Add and Remove change only the list and mark the page modified. Apply
 * replaces the whole field, so it must follow a Load, or the stored networks are lost.
 */
#include "viewer/settings/kit/SettingsNetworkListPage.h"

#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "common/text/IpToNumber.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsListKit.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/widgets/IpAddressEdit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <bit>

using namespace settings_kit;
using namespace settings_list;

namespace {
// Shown at the start and again after each added network. It has 24 set bits, so it passes a
// minimum of up to 24.
const QString kDefaultMask = "255.255.255.0";
}

CSettingsNetworkListPage::CSettingsNetworkListPage(const SettingsContext& context, const NetworkListSpec& spec,
                                                   QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context),
      m_spec(spec)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text(spec.pszDescription, this));
    auto* pProperties = new QGroupBox("Network properties", this);
    auto* pGrid = new QGridLayout(pProperties);
    m_pAddress = new CIpAddressEdit(pProperties);
    m_pAddress->SetAccessibleName("Network address:");
    m_pMask = new CIpAddressEdit(pProperties);
    m_pMask->SetAccessibleName("Network mask:");
    m_pMask->SetText(kDefaultMask);
    m_btnAdd = new QPushButton("Add", pProperties);
    m_btnAdd->setDefault(true);
    // Starts disabled because the address is empty; the changed signals of both fields then keep
    // it up to date through UpdateAdd.
    m_btnAdd->setEnabled(false);
    pGrid->addWidget(Text("Network address:", pProperties), 0, 0);
    pGrid->addWidget(m_pAddress, 0, 1);
    pGrid->addWidget(Text("Network mask:", pProperties), 1, 0);
    pGrid->addWidget(m_pMask, 1, 1);
    pGrid->addWidget(m_btnAdd, 1, 2);
    pLayout->addWidget(pProperties);
    auto* pCurrent = new QGroupBox("Current networks", this);
    auto* pCurrentLayout = new QVBoxLayout(pCurrent);
    // The columns' order matters: FindRow searches column 0 for the address, and Apply reads the
    // address from column 0 and the mask from column 1.
    m_pList = NewList({TableText(IDS_NETWORK_COLUMN), TableText(IDS_MASK_COLUMN)}, 145, true, pCurrent);
    m_pList->setAccessibleName("Current networks");
    pCurrentLayout->addWidget(m_pList);
    m_pRemove = PageLink("Remove network", pCurrent);
    pCurrentLayout->addWidget(m_pRemove, 0, Qt::AlignLeft);
    pLayout->addWidget(pCurrent, 1);
    connect(m_pAddress, &CIpAddressEdit::changed, this, &CSettingsNetworkListPage::UpdateAdd);
    connect(m_pMask, &CIpAddressEdit::changed, this, &CSettingsNetworkListPage::UpdateAdd);
    connect(m_btnAdd, &QPushButton::clicked, this, &CSettingsNetworkListPage::Add);
    connect(m_pRemove, &QPushButton::clicked, this, &CSettingsNetworkListPage::Remove);
}

void CSettingsNetworkListPage::UpdateAdd()
{
    m_btnAdd->setEnabled(!m_pAddress->Text().isEmpty() && !m_pMask->Text().isEmpty());
}

bool CSettingsNetworkListPage::MaskPasses(const QString& strMask, int nMinBits)
{
    uint32_t nMask = 0;
    return ParseIpNumber(strMask.toStdString(), nMask) && nMask != 0 && std::popcount(nMask) >= nMinBits;
}

bool CSettingsNetworkListPage::Add()
{
    const QString strAddress = m_pAddress->Text();
    const QString strMask = m_pMask->Text();
    // Checked here as well as in UpdateAdd, so a call that does not come from the button cannot
    // add half an entry.
    if (strAddress.isEmpty() || strMask.isEmpty())
        return false;
    if (FindRow(*m_pList, strAddress) >= 0) {
        m_context.fnMessage(QMessageBox::Information, IDS_NETWORK_EXISTS);
        return false;
    }
    // With a minimum of 0 the mask is not examined at all, not even for being zero.
    if (m_spec.nMinMaskBits > 0 && !MaskPasses(strMask, m_spec.nMinMaskBits)) {
        m_context.fnMessage(QMessageBox::Information, IDS_NETWORK_MASK_TOO_BIG);
        return false;
    }
    AppendRow(*m_pList, {strAddress, strMask});
    // The inputs are reset only after a row was added; on a refusal they keep what was typed, so
    // the user can correct it.
    m_pMask->SetText(kDefaultMask);
    m_pAddress->Clear();
    m_btnAdd->setEnabled(false);
    SetModified();
    return true;
}

void CSettingsNetworkListPage::Remove()
{
    // With no row selected nothing changes, and the page is not marked modified.
    if (RemoveSelectedRow(*m_pList))
        SetModified();
}

void CSettingsNetworkListPage::Load(const CZandrelDoc& doc)
{
    // Emptied first, so a repeated Load does not double the rows. Filling does not call
    // SetModified, since these are the stored values.
    m_pList->clear();
    for (const std::string& strEntry : doc.*m_spec.pField)
        AppendEntryRow(*m_pList, strEntry, '/');
}

void CSettingsNetworkListPage::Apply(CZandrelDoc& doc)
{
    std::vector<std::string>& arrField = doc.*m_spec.pField;
    // Cleared before the rows are added, so removed networks vanish from the document and an empty
    // list leaves an empty field. The rows' order is kept.
    arrField.clear();
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pItem = m_pList->topLevelItem(i);
        arrField.push_back(FormatNetworkEntry(pItem->text(0).toStdString(), pItem->text(1).toStdString()));
    }
}
