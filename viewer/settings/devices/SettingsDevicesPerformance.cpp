/*
 * Edits thread counts and rate limits for three scanners with one set of loops. The table
 * kScanners supplies the labels and the document fields, and its index i also selects the matching
 * widgets in the three member arrays. Load moves values from the document to the widgets, Apply
 * moves them back, and SetDefault touches the widgets alone, so defaults reach the document only
 * through Apply.
 */
#include "viewer/settings/devices/SettingsDevicesPerformance.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/kit/SettingsListKit.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace settings_kit;

namespace {

// One scanner's texts and settings; the member pointers let the same code reach a different pair
// of document fields for each row.
struct ScannerRow {
    const char* pszGroup;
    const char* pszThreads;
    const char* pszRate;
    int32_t CZandrelDoc::*pThreads;
    int32_t CZandrelDoc::*pRate;
};

// The loops run to a fixed 3, as do the widget arrays, so adding a scanner means changing the
// table, the loops and the arrays together.
constexpr ScannerRow kScanners[] = {
    {"Port scanning", "Port scanner threads (1 lowest - 64 highest):", "Use maximum Port scanning rate limit of:",
     &CZandrelDoc::m_nPortScanThreads, &CZandrelDoc::m_nPortScanRate},
    {"MAC scanning", "MAC scanner threads (1 lowest - 64 highest):", "Use maximum MAC scanning rate limit of:",
     &CZandrelDoc::m_nMacScanThreads, &CZandrelDoc::m_nMacScanRate},
    {"IP scanning", "IP scanner threads (1 lowest - 64 highest):", "Use maximum IP scanning rate limit of:",
     &CZandrelDoc::m_nIpScanThreads, &CZandrelDoc::m_nIpScanRate},
};

constexpr int kMaxThreads = 64;
constexpr int kMaxRate = 999;

} // namespace

CSettingsDevicesPerformance::CSettingsDevicesPerformance(const SettingsContext&, QWidget* pParent)
    : CSettingsPage(pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Set the preferred speed performance that will be used for scanning network devices.", this));
    for (size_t i = 0; i < 3; ++i) {
        const ScannerRow& row = kScanners[i];
        auto* pGroup = new QGroupBox(row.pszGroup, this);
        auto* pGrid = new QGridLayout(pGroup);
        m_arrThreads[i] = new QSpinBox(pGroup);
        m_arrThreads[i]->setRange(1, kMaxThreads);
        m_arrThreads[i]->setAccessibleName(row.pszThreads);
        m_arrRateBoxes[i] = Check(row.pszRate, pGroup);
        m_arrRates[i] = new QSpinBox(pGroup);
        m_arrRates[i]->setAccessibleName(row.pszRate);
        SetCheckedNumber(*m_arrRateBoxes[i], *m_arrRates[i], false, 0, 1, kMaxRate);
        pGrid->addWidget(Text(row.pszThreads, pGroup), 0, 0);
        pGrid->addWidget(m_arrThreads[i], 0, 1);
        pGrid->addWidget(m_arrRateBoxes[i], 1, 0);
        pGrid->addWidget(m_arrRates[i], 1, 1);
        pGrid->addWidget(Text("p/s.", pGroup), 1, 2);
        // The empty fourth column takes the spare width and keeps labels and edits side by side.
        pGrid->setColumnStretch(3, 1);
        pLayout->addWidget(pGroup);
        // A click passes 1 as the number, so a newly ticked limit starts from 1 and not from the
        // stored 0.
        connect(m_arrRateBoxes[i], &QCheckBox::clicked, this, [this, i](bool bOn) {
            SetCheckedNumber(*m_arrRateBoxes[i], *m_arrRates[i], bOn, 1, 1, kMaxRate);
            SetModified();
        });
        connect(m_arrThreads[i], &QSpinBox::textChanged, this, [this] { SetModified(); });
        connect(m_arrRates[i], &QSpinBox::textChanged, this, [this] { SetModified(); });
    }
    CLinkLabel* pDefault = PageLink("Set default", this);
    pLayout->addWidget(pDefault, 0, Qt::AlignLeft);
    pLayout->addStretch();
    connect(pDefault, &QPushButton::clicked, this, &CSettingsDevicesPerformance::SetDefault);
}

void CSettingsDevicesPerformance::SetDefault()
{
    for (size_t i = 0; i < 3; ++i) {
        m_arrThreads[i]->setValue(1);
        SetCheckedNumber(*m_arrRateBoxes[i], *m_arrRates[i], false, 0, 1, kMaxRate);
    }
    // Called explicitly because setValue emits nothing when the count is already 1.
    SetModified();
}

void CSettingsDevicesPerformance::Load(const CZandrelDoc& doc)
{
    for (size_t i = 0; i < 3; ++i) {
        // setValue would emit textChanged and mark a freshly loaded page as modified. The blocker
        // ends with each pass, so later edits are reported again.
        const QSignalBlocker block(m_arrThreads[i]);
        // The spin box holds the value to its range: a stored 0 shows as 1, and 100 shows as 64.
        m_arrThreads[i]->setValue(doc.*kScanners[i].pThreads);
        // Zero stands for no limit, so it doubles as the state of the box: 250 loads as ticked
        // with 250, 0 as unticked.
        const int nRate = doc.*kScanners[i].pRate;
        SetCheckedNumber(*m_arrRateBoxes[i], *m_arrRates[i], nRate != 0, nRate, 1, kMaxRate);
    }
}

void CSettingsDevicesPerformance::Apply(CZandrelDoc& doc)
{
    for (size_t i = 0; i < 3; ++i) {
        doc.*kScanners[i].pThreads = settings_list::NumberWithin(*m_arrThreads[i], 1, kMaxThreads);
        // An unticked box stores 0 whatever its edit shows, which Load turns back into an unticked
        // box.
        doc.*kScanners[i].pRate =
            m_arrRateBoxes[i]->isChecked() ? settings_list::NumberWithin(*m_arrRates[i], 0, kMaxRate) : 0;
    }
}
