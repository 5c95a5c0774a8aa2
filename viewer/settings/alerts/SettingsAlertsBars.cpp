/*
 * Drives four check boxes from one table that keeps a box's caption next to the document field
 * behind it. The constructor, Load and Apply walk kRows and m_arrBoxes with the same index, so box
 * i stands for row i throughout.
 */
#include "viewer/settings/alerts/SettingsAlertsBars.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QGroupBox>
#include <QVBoxLayout>

using namespace settings_kit;

namespace {

struct BarRow {
    const char* pszLine;
    const char* pszBox;
    // A pointer to member: doc.*pField picks this row's field in whichever document is passed.
    int32_t CZandrelDoc::*pField;
};

// A fifth row would also need the loop bounds and the size of m_arrBoxes changed, as they spell
// out the 4.
constexpr BarRow kRows[] = {
    {"Set devices alert bars on standard ports.", "Enable standard ports", &CZandrelDoc::m_bBarsEthernetPorts},
    {"Set devices alert bars on wireless ports.", "Enable wireless ports", &CZandrelDoc::m_bBarsWirelessPorts},
    {"Set devices alert bars on virtual ports.", "Enable virtual ports", &CZandrelDoc::m_bBarsVirtualPorts},
    {"Set devices alert bars on unknown ports.", "Enable unknown ports", &CZandrelDoc::m_bBarsOtherPorts},
};

} // namespace

CSettingsAlertsBars::CSettingsAlertsBars(const SettingsContext&, QWidget* pParent)
    : CSettingsPage(pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Set the preferred filters that will be used for displaying the devices alert bars.", this));
    auto* pGroup = new QGroupBox("Filters", this);
    auto* pGroupLayout = new QVBoxLayout(pGroup);
    for (size_t i = 0; i < 4; ++i) {
        pGroupLayout->addWidget(Text(kRows[i].pszLine, pGroup));
        m_arrBoxes[i] = Check(kRows[i].pszBox, pGroup);
        pGroupLayout->addWidget(m_arrBoxes[i]);
        connect(m_arrBoxes[i], &QCheckBox::clicked, this, [this] { SetModified(); });
    }
    pLayout->addWidget(pGroup);
    AddCheckAllLinks(*pLayout, this, [this](bool bOn) {
        for (QCheckBox* pBox : m_arrBoxes)
            pBox->setChecked(bOn);
        // setChecked doesn't raise clicked, so the links have to mark the page as modified
        // themselves.
        SetModified();
    });
    pLayout->addStretch();
}

void CSettingsAlertsBars::Load(const CZandrelDoc& doc)
{
    for (size_t i = 0; i < 4; ++i)
        m_arrBoxes[i]->setChecked(doc.*kRows[i].pField != 0);
}

void CSettingsAlertsBars::Apply(CZandrelDoc& doc)
{
    // A ticked box is written as 1, whatever nonzero number was loaded.
    for (size_t i = 0; i < 4; ++i)
        doc.*kRows[i].pField = m_arrBoxes[i]->isChecked() ? 1 : 0;
}
