/*
 * Edits the syslog facility and severity as plain list indexes from 0 to 7, which are also the
 * values kept in CZandrelDoc. The two radio buttons decide whether the lists are in use, and
 * EnableLists switches both together. Load goes from the stored flags to the radio buttons and
 * lists; Apply goes the other way. User clicks and list choices call SetModified, while the
 * selections made by Load do not, since clicked and activated are emitted for user actions only.
 */
#include "viewer/settings/alerts/SettingsAlertsSyslog.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

using namespace settings_kit;

namespace {

// A stored index outside the list selects nothing.
int EntryOf(int32_t nStored)
{
    // The limit 8 matches the number of entries the constructor adds, and -1 is QComboBox's value
    // for no selection. So 7 selects the last entry, while 8 and -3 both give -1.
    return nStored >= 0 && nStored < 8 ? nStored : -1;
}

} // namespace

CSettingsAlertsSyslog::CSettingsAlertsSyslog(const SettingsContext&, QWidget* pParent)
    : CSettingsPage(pParent),
      m_pStandard(new QRadioButton("Use standard syslog alerts", this)),
      m_pSpecific(new QRadioButton("Use specific syslog alerts", this)),
      m_pFacility(new QComboBox(this)),
      m_pSeverity(new QComboBox(this))
{
    m_form.addButton(m_pStandard);
    m_form.addButton(m_pSpecific);
    m_pFacility->setAccessibleName("Syslog facility:");
    m_pSeverity->setAccessibleName("Syslog severity:");
    // The string ids must be consecutive and in value order, because entry i of each list shows
    // the string at first id + i and is stored as i.
    for (unsigned i = 0; i < 8; ++i) {
        m_pFacility->addItem(QString::fromStdString(LoadString(IDS_SYSLOG_FACILITY_FIRST + i)));
        m_pSeverity->addItem(QString::fromStdString(LoadString(IDS_SYSLOG_SEVERITY_FIRST + i)));
    }
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Select the preferred syslog parameters that will be used for sending alert notifications.", this));
    pLayout->addWidget(m_pStandard);
    pLayout->addWidget(m_pSpecific);
    pLayout->addWidget(Text("Set the syslog facility that will be used for sending notifications to your preferred "
                            "syslog listeners.",
                            this));
    auto* pGrid = new QGridLayout;
    pGrid->addWidget(Text("Syslog facility:", this), 0, 0);
    pGrid->addWidget(m_pFacility, 0, 1);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(Text("Set the syslog severity that will be used for sending notifications to your preferred "
                            "syslog listeners.",
                            this));
    auto* pGrid2 = new QGridLayout;
    pGrid2->addWidget(Text("Syslog severity:", this), 0, 0);
    pGrid2->addWidget(m_pSeverity, 0, 1);
    pLayout->addLayout(pGrid2);
    pLayout->addStretch();
    EnableLists(false);

    connect(m_pStandard, &QRadioButton::clicked, this, [this] {
        EnableLists(false);
        // The lists are blanked as well as disabled, so no facility or severity appears to apply
        // to the standard form.
        m_pFacility->setCurrentIndex(-1);
        m_pSeverity->setCurrentIndex(-1);
        SetModified();
    });
    connect(m_pSpecific, &QRadioButton::clicked, this, [this] {
        EnableLists(true);
        // Starts from the first entries, so the form has a valid choice at once. A click on this
        // button while it is already checked also resets both lists to 0.
        m_pFacility->setCurrentIndex(0);
        m_pSeverity->setCurrentIndex(0);
        SetModified();
    });
    for (QComboBox* pList : {m_pFacility, m_pSeverity})
        connect(pList, &QComboBox::activated, this, [this] { SetModified(); });
}

void CSettingsAlertsSyslog::EnableLists(bool bEnable)
{
    m_pFacility->setEnabled(bEnable);
    m_pSeverity->setEnabled(bEnable);
}

void CSettingsAlertsSyslog::Load(const CZandrelDoc& doc)
{
    // Start from the blank, disabled state. If neither flag is set, the lists stay that way and
    // the radio buttons are not changed.
    m_pFacility->setCurrentIndex(-1);
    m_pSeverity->setCurrentIndex(-1);
    EnableLists(false);
    // The standard flag is tested first and wins if both are set.
    if (doc.m_bSyslogStandard) {
        m_pStandard->setChecked(true);
    } else if (doc.m_bSyslogSpecific) {
        m_pSpecific->setChecked(true);
        EnableLists(true);
        m_pFacility->setCurrentIndex(EntryOf(doc.m_nSyslogFacility));
        m_pSeverity->setCurrentIndex(EntryOf(doc.m_nSyslogSeverity));
    }
}

void CSettingsAlertsSyslog::Apply(CZandrelDoc& doc)
{
    if (m_pStandard->isChecked()) {
        doc.m_bSyslogStandard = 1;
        doc.m_bSyslogSpecific = 0;
        doc.m_nSyslogFacility = 0;
        doc.m_nSyslogSeverity = 0;
    } else if (m_pSpecific->isChecked()) {
        doc.m_bSyslogStandard = 0;
        doc.m_bSyslogSpecific = 1;
        // currentIndex is -1 when nothing is selected. A stored 9, for example, loads as -1
        // through EntryOf and is written back here as 0.
        doc.m_nSyslogFacility = std::max(m_pFacility->currentIndex(), 0);
        doc.m_nSyslogSeverity = std::max(m_pSeverity->currentIndex(), 0);
    }
}
