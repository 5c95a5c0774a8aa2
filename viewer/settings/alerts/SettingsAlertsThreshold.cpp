/*
 * Builds and drives four numeric limits and five port filters from two constant tables, so that
 * the constructor, SetDefault, Load and Apply all loop over the same rows. Each row names its
 * CZandrelDoc field by a pointer to member, and its position is also the index into the widget
 * arrays. A limit has no separate on/off flag in the document: a negative number means off, and
 * the check box is derived from it. The settings kit's SetCheckedNumber and CheckedNumberValue
 * handle each box and spin box as a pair.
 */
#include "viewer/settings/alerts/SettingsAlertsThreshold.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace settings_kit;

namespace {

struct ThresholdRow {
    const char* pszText;
    const char* pszUnit;
    int nMax;
    int nDefault;
    // The document field this row loads from and stores to, used as doc.*pField.
    int32_t CZandrelDoc::*pField;
};

// The row order must match m_arrThresholdBoxes and m_arrThresholds. A new row also needs larger
// arrays and a higher loop limit, since the loops use the literal 4.
constexpr ThresholdRow kThresholds[] = {
    {"Enable alerts on receive rate higher than:", "%.", 99, 90, &CZandrelDoc::m_nReceiveThreshold},
    {"Enable alerts on transmit rate higher than:", "%.", 99, 90, &CZandrelDoc::m_nTransmitThreshold},
    {"Enable alerts on errors rate higher than:", "p/s.", 9999, 10, &CZandrelDoc::m_nErrorsThreshold},
    {"Enable alerts on broadcasts rate higher than:", "p/s.", 9999, 500, &CZandrelDoc::m_nBroadcastsThreshold},
};

struct FilterRow {
    const char* pszText;
    int32_t CZandrelDoc::*pField;
};

// The row order must match m_arrFilters, and the loops over it use the literal 5.
constexpr FilterRow kFilters[] = {
    {"Enable threshold alerts on rate back to normal.", &CZandrelDoc::m_bThresholdBackToNormal},
    {"Set threshold alerts on standard csmacd ports.", &CZandrelDoc::m_bThresholdEthernetPorts},
    {"Set threshold alerts on wireless 802.11 ports.", &CZandrelDoc::m_bThresholdWirelessPorts},
    {"Set threshold alerts on virtual ports.", &CZandrelDoc::m_bThresholdVirtualPorts},
    {"Set threshold alerts on other/unknown ports.", &CZandrelDoc::m_bThresholdOtherPorts},
};

} // namespace

CSettingsAlertsThreshold::CSettingsAlertsThreshold(const SettingsContext&, QWidget* pParent)
    : CSettingsPage(pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text("Set the preferred alerts options that will be used in case of change in the threshold "
                            "of specific network entity.",
                            this));
    auto* pThresholds = new QGroupBox("Thresholds", this);
    auto* pGrid = new QGridLayout(pThresholds);
    for (size_t i = 0; i < 4; ++i) {
        const ThresholdRow& row = kThresholds[i];
        m_arrThresholdBoxes[i] = Check(row.pszText, pThresholds);
        m_arrThresholds[i] = new QSpinBox(pThresholds);
        m_arrThresholds[i]->setAccessibleName(row.pszText);
        pGrid->addWidget(m_arrThresholdBoxes[i], int(i), 0);
        pGrid->addWidget(m_arrThresholds[i], int(i), 1);
        pGrid->addWidget(Text(row.pszUnit, pThresholds), int(i), 2);
        // The index is captured by value because the handler runs long after the loop has ended.
        connect(m_arrThresholdBoxes[i], &QCheckBox::clicked, this, [this, i](bool bOn) {
            // Passes 0 as the number whenever the user clicks the box, so a newly enabled limit
            // starts at 0 and not at its default. The last two arguments are the range, for
            // example 0 to 99 for the receive rate.
            SetCheckedNumber(*m_arrThresholdBoxes[i], *m_arrThresholds[i], bOn, 0, 0, kThresholds[i].nMax);
            SetModified();
        });
        connect(m_arrThresholds[i], &QSpinBox::valueChanged, this, [this] { SetModified(); });
    }
    pGrid->setColumnStretch(3, 1);
    pLayout->addWidget(pThresholds);
    auto* pFilters = new QGroupBox("Filters", this);
    auto* pFilterLayout = new QVBoxLayout(pFilters);
    for (size_t i = 0; i < 5; ++i) {
        m_arrFilters[i] = Check(kFilters[i].pszText, pFilters);
        pFilterLayout->addWidget(m_arrFilters[i]);
        connect(m_arrFilters[i], &QCheckBox::clicked, this, [this] { SetModified(); });
    }
    pLayout->addWidget(pFilters);
    CLinkLabel* pDefault = PageLink("Set default", this);
    pLayout->addWidget(pDefault, 0, Qt::AlignLeft);
    pLayout->addStretch();
    connect(pDefault, &QPushButton::clicked, this, &CSettingsAlertsThreshold::SetDefault);
}

void CSettingsAlertsThreshold::SetDefault()
{
    for (size_t i = 0; i < 4; ++i)
        SetCheckedNumber(*m_arrThresholdBoxes[i], *m_arrThresholds[i], true, kThresholds[i].nDefault, 0,
                         kThresholds[i].nMax);
    // setChecked does not emit clicked, so the filter handlers do not run and SetModified is
    // called explicitly below.
    for (QCheckBox* pBox : m_arrFilters)
        pBox->setChecked(true);
    SetModified();
}

void CSettingsAlertsThreshold::Load(const CZandrelDoc& doc)
{
    for (size_t i = 0; i < 4; ++i) {
        // The sign carries the on/off state: -1 loads with the box clear, 0 loads as an enabled
        // limit of 0, and 90 as an enabled limit of 90.
        const int nValue = doc.*kThresholds[i].pField;
        SetCheckedNumber(*m_arrThresholdBoxes[i], *m_arrThresholds[i], nValue >= 0, nValue, 0, kThresholds[i].nMax);
    }
    for (size_t i = 0; i < 5; ++i)
        m_arrFilters[i]->setChecked(doc.*kFilters[i].pField != 0);
}

void CSettingsAlertsThreshold::Apply(CZandrelDoc& doc)
{
    // The -1 passed here is the value stored for a clear box, and the next Load reads it as off.
    for (size_t i = 0; i < 4; ++i)
        doc.*kThresholds[i].pField = CheckedNumberValue(*m_arrThresholdBoxes[i], *m_arrThresholds[i], -1);
    for (size_t i = 0; i < 5; ++i)
        doc.*kFilters[i].pField = m_arrFilters[i]->isChecked() ? 1 : 0;
}
