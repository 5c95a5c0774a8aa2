/*
 * Edits the address filters stored as text under one key. The constructor splits that text into
 * rows, the add button appends to them, and accept gathers the rows into one text and hands it to
 * Store. Until then the changes live only in the list.
 */
#include "viewer/settings/snmp/CommunityFiltersDlg.h"

#include "common/settings/SettingsEntries.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/widgets/IpAddressEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QStringList>

using namespace settings_kit;

CCommunityFiltersDlg::CCommunityFiltersDlg(std::string strKey, DestinationMap& mapFilters, QWidget* pParent)
    : CFiltersDlg(std::move(strKey), mapFilters, pParent),
      m_pAddress(new CIpAddressEdit(this)),
      m_pMask(new CIpAddressEdit(this))
{
    MakeList("Add Community Filter", IDS_FILTER_ADDRESS_COLUMN, IDS_FILTER_MASK_COLUMN);
    m_pAddress->SetAccessibleName("Filter address");
    m_pMask->SetAccessibleName("Filter mask");

    auto* pProperties = new QGroupBox("Filter properties", this);
    auto* pGrid = new QGridLayout(pProperties);
    pGrid->addWidget(Text("Filter address:", pProperties), 0, 0);
    pGrid->addWidget(m_pAddress, 0, 1);
    pGrid->addWidget(Text("Filter mask:", pProperties), 1, 0);
    pGrid->addWidget(m_pMask, 1, 1);
    pGrid->addWidget(m_pAdd, 2, 1, Qt::AlignRight);
    LayOut(pProperties);

    // "a/m;b/n;" gives two rows, and the empty piece after the last semicolon is skipped. A piece
    // without a slash gets no row, so it is gone from the text once the dialog is accepted.
    for (const QString& strTerm : QString::fromStdString(Stored()).split(';', Qt::SkipEmptyParts)) {
        const qsizetype nSlash = strTerm.indexOf('/');
        if (nSlash >= 0)
            new QTreeWidgetItem(m_pFilters, {strTerm.left(nSlash), strTerm.mid(nSlash + 1)});
    }

    // A looser test than the one made on the click: the button opens as soon as neither field is
    // blank, even if an address is still unfinished.
    const auto updateAdd = [this] { m_pAdd->setEnabled(!m_pAddress->IsBlank() && !m_pMask->IsBlank()); };
    connect(m_pAddress, &CIpAddressEdit::changed, this, updateAdd);
    connect(m_pMask, &CIpAddressEdit::changed, this, updateAdd);
    connect(m_pAdd, &QPushButton::clicked, this, [this] {
        // Both must be whole addresses; the user goes on typing otherwise.
        if (m_pAddress->Text().isEmpty() || m_pMask->Text().isEmpty())
            return;
        // The list given as parent owns the new item, so nothing here deletes it.
        new QTreeWidgetItem(m_pFilters, {m_pAddress->Text(), m_pMask->Text()});
        m_pAddress->Clear();
        m_pMask->Clear();
    });
}

// Reads the rows from top to bottom, so their order in the list becomes the order in the stored
// text.
void CCommunityFiltersDlg::accept()
{
    std::vector<NetworkEntry> arrNetworks;
    for (int i = 0; i < m_pFilters->topLevelItemCount(); ++i) {
        NetworkEntry entry;
        entry.strAddress = m_pFilters->topLevelItem(i)->text(0).toStdString();
        entry.strMask = m_pFilters->topLevelItem(i)->text(1).toStdString();
        arrNetworks.push_back(std::move(entry));
    }
    Store(FormatAddressFilter(arrNetworks));
}
