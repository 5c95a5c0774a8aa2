/*
 * Holds the common frame of the filter dialogs and their link to the caller's map. A subclass
 * makes its inputs, calls MakeList and then LayOut, reads the old text with Stored and finishes
 * with Store. Until Store runs, changes live only in the widgets.
 */
#include "viewer/settings/kit/FiltersDlg.h"

#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QVBoxLayout>

using namespace settings_kit;

// The map is kept by address and must outlive the dialog.
CFiltersDlg::CFiltersDlg(std::string strKey, DestinationMap& mapFilters, QWidget* pParent)
    : QDialog(pParent),
      m_strKey(std::move(strKey)),
      m_pmapFilters(&mapFilters)
{
    setWindowTitle("Set Filters");
}

void CFiltersDlg::MakeList(const QString& strAdd, unsigned nFirstColumn, unsigned nSecondColumn)
{
    m_pAdd = new QPushButton(strAdd, this);
    m_pFilters = new QTreeWidget(this);
    m_pRemove = PageLink("Remove filter", this);
    m_pFilters->setAccessibleName("Included filters");
    m_pFilters->setRootIsDecorated(false);
    m_pFilters->setHeaderLabels(
        {QString::fromStdString(LoadString(nFirstColumn)), QString::fromStdString(LoadString(nSecondColumn))});
    m_pFilters->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_pAdd->setEnabled(false);
    // Push buttons in a dialog are auto-default; switching it off keeps Enter in an input from
    // pressing "Add".
    m_pAdd->setAutoDefault(false);
    // Deleting the item also takes it out of the tree; the map is untouched.
    connect(m_pRemove, &QPushButton::clicked, this, [this] {
        if (const QList<QTreeWidgetItem*> arrSelected = m_pFilters->selectedItems(); !arrSelected.isEmpty())
            delete arrSelected.first();
    });
}

// MakeList must have run, since m_pFilters and m_pRemove are null until then.
void CFiltersDlg::LayOut(QGroupBox* pProperties)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pProperties);
    auto* pIncluded = new QGroupBox("Included filters", this);
    auto* pList = new QVBoxLayout(pIncluded);
    pList->addWidget(m_pFilters);
    pList->addWidget(m_pRemove, 0, Qt::AlignLeft);
    pLayout->addWidget(pIncluded, 1);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::string CFiltersDlg::Stored() const
{
    // find leaves the map unchanged, where operator[] would insert an empty entry for a missing
    // key.
    const auto it = m_pmapFilters->find(m_strKey);
    return it == m_pmapFilters->end() ? std::string() : it->second;
}

void CFiltersDlg::Store(const std::string& strFilter)
{
    if (strFilter.empty())
        m_pmapFilters->erase(m_strKey);
    else
        (*m_pmapFilters)[m_strKey] = strFilter;
    // The qualified call goes past any accept() override, so an override may end in Store without
    // calling itself again.
    QDialog::accept();
}
