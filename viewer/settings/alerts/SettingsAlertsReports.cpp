/*
 * Ties a row of check boxes to integer flags of the document. Box, label and field belong together
 * by index alone, so the two tables and the box array must keep the same order and length. The
 * first two entries are report types, the rest report details.
 */
#include "viewer/settings/alerts/SettingsAlertsReports.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QGroupBox>
#include <QVBoxLayout>

using namespace settings_kit;

namespace {

// Member pointers let Load and Apply run one loop over flags that are separate fields in the
// document.
constexpr int32_t CZandrelDoc::*kFields[] = {
    &CZandrelDoc::m_bDailyReport,       &CZandrelDoc::m_bWeeklyReport, &CZandrelDoc::m_bReportDate,
    &CZandrelDoc::m_bReportMac,         &CZandrelDoc::m_bReportIp,     &CZandrelDoc::m_bReportName,
    &CZandrelDoc::m_bReportDescription,
};

const char* const kLabels[] = {"Send daily report.", "Send weekly report.", "Date and Time",
                               "Mac address",        "IP address",          "Dns name",
                               "Alert description"};

} // namespace

CSettingsAlertsReports::CSettingsAlertsReports(const SettingsContext&, QWidget* pParent)
    : CSettingsPage(pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Select from the list below the report types that from will be sent to your recipients.", this));
    auto* pTypes = new QGroupBox("Report types", this);
    auto* pDetails = new QGroupBox("Report details", this);
    auto* pTypesBox = new QVBoxLayout(pTypes);
    auto* pDetailsBox = new QVBoxLayout(pDetails);
    for (size_t i = 0; i < m_arrBoxes.size(); ++i) {
        // Indexes 0 and 1 go into the types group, from 2 on into the details group; a new report
        // type would have to move this limit in both lines.
        m_arrBoxes[i] = Check(kLabels[i], i < 2 ? pTypes : pDetails);
        (i < 2 ? pTypesBox : pDetailsBox)->addWidget(m_arrBoxes[i]);
        connect(m_arrBoxes[i], &QCheckBox::clicked, this, [this] { SetModified(); });
    }
    pLayout->addWidget(pTypes);
    pLayout->addWidget(pDetails);
    AddCheckAllLinks(*pLayout, this, [this](bool bOn) {
        for (QCheckBox* pBox : m_arrBoxes)
            pBox->setChecked(bOn);
        // Setting boxes from code sends no clicked signal, so the change is reported once here.
        SetModified();
    });
    pLayout->addStretch();
}

// Any value other than 0 ticks the box; Apply writes it back as 1.
void CSettingsAlertsReports::Load(const CZandrelDoc& doc)
{
    for (size_t i = 0; i < m_arrBoxes.size(); ++i)
        m_arrBoxes[i]->setChecked(doc.*kFields[i] != 0);
}

void CSettingsAlertsReports::Apply(CZandrelDoc& doc)
{
    for (size_t i = 0; i < m_arrBoxes.size(); ++i)
        doc.*kFields[i] = m_arrBoxes[i]->isChecked() ? 1 : 0;
}
