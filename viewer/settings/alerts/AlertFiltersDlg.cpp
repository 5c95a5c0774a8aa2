/*
 * Edits a list of type and pattern pairs that together form one stored filter text. The
 * constructor parses the stored text into rows, the Add button appends rows, and accept formats
 * the rows back into text for Store. Rows carry plain display text and no type value, so accept
 * has to recover each type from its name.
 */
#include "viewer/settings/alerts/AlertFiltersDlg.h"

#include "common/settings/SettingsEntries.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QGridLayout>
#include <QGroupBox>

using namespace settings_kit;

namespace {

// The type names must lie in the string table in the order of the type values: type 2 is read from
// IDS_FILTER_TYPE_FIRST + 2.
QString TypeName(int nType)
{
    return QString::fromStdString(LoadString(IDS_FILTER_TYPE_FIRST + unsigned(nType)));
}

} // namespace

CAlertFiltersDlg::CAlertFiltersDlg(std::string strKey, DestinationMap& mapFilters, const SettingsContext& context,
                                   QWidget* pParent)
    : CFiltersDlg(std::move(strKey), mapFilters, pParent),
      m_pType(new QComboBox(this)),
      m_pValue(new QLineEdit(this)),
      m_context(context)
{
    MakeList("Add Filter", IDS_FILTER_TYPE_COLUMN, IDS_FILTER_VALUE_COLUMN);
    for (int nType = ALERT_FILTER_MAC; nType <= ALERT_FILTER_DESCRIPTION; ++nType)
        m_pType->addItem(TypeName(nType), nType);
    // Starts with no type chosen, so UpdateAdd demands a deliberate choice besides a value.
    m_pType->setCurrentIndex(-1);
    m_pType->setAccessibleName("Filter type");
    m_pValue->setAccessibleName("Filter value");

    auto* pProperties = new QGroupBox("Filter properties", this);
    auto* pGrid = new QGridLayout(pProperties);
    pGrid->addWidget(Text("Filter type:", pProperties), 0, 0);
    pGrid->addWidget(m_pType, 0, 1);
    pGrid->addWidget(Text("Filter value (use * as wild card character):", pProperties), 1, 0, 1, 2);
    pGrid->addWidget(m_pValue, 2, 0);
    pGrid->addWidget(m_pAdd, 2, 1);
    LayOut(pProperties);

    for (const AlertFilterTerm& term : ParseAlertFilter(Stored()))
        new QTreeWidgetItem(m_pFilters, {TypeName(int(term.nType)), QString::fromStdString(term.strPattern)});

    connect(m_pType, &QComboBox::currentIndexChanged, this, [this] { UpdateAdd(); });
    connect(m_pValue, &QLineEdit::textChanged, this, [this] { UpdateAdd(); });
    connect(m_pAdd, &QPushButton::clicked, this, [this] {
        // A value containing ";" or "|" is refused, because these characters are separators in the
        // stored text. The input stays in place for correction.
        if (HoldsAnyOf(m_pValue->text().toStdString(), ";|")) {
            m_context.fnMessage(QMessageBox::Information, IDS_ENTRY_SEPARATORS);
            return;
        }
        new QTreeWidgetItem(m_pFilters, {m_pType->currentText(), m_pValue->text()});
        m_pValue->clear();
        m_pType->setCurrentIndex(-1);
        UpdateAdd();
    });
}

void CAlertFiltersDlg::UpdateAdd()
{
    m_pAdd->setEnabled(m_pType->currentIndex() >= 0 && !m_pValue->text().isEmpty());
}

void CAlertFiltersDlg::accept()
{
    std::vector<AlertFilterTerm> arrTerms;
    for (int i = 0; i < m_pFilters->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* pItem = m_pFilters->topLevelItem(i);
        // The position in the drop-down list is used as the type value: a name found at index 2
        // becomes type 2. This relies on the type values running from 0 without gaps, in the order
        // the constructor adds them, and on the names being distinct.
        const int nType = m_pType->findText(pItem->text(0));
        arrTerms.push_back({AlertFilterType(nType), pItem->text(1).toStdString()});
    }
    Store(FormatAlertFilter(arrTerms));
}
