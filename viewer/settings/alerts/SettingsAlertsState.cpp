/*
 * Binds five check boxes to five flags of CZandrelDoc through one shared index, and keeps a
 * working port list for each of the two port alerts. Load copies flags and lists into the page,
 * the links hand a working list to m_fnChoosePorts, and Apply copies everything back. The document
 * is written only in Apply, so a list chosen in the dialog stays in the page until then.
 */
#include "viewer/settings/alerts/SettingsAlertsState.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/settings/alerts/PortsPropertiesDlg.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/utils/LookKit.h"
#include "viewer/widgets/LinkLabel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

using namespace settings_kit;

namespace {

// The position in this table is also the row in kLines and the index in m_arrBoxes, so the three
// must be reordered together. Indexes 3 and 4 are the port alerts, which the constructor and
// UpdatePortLinks rely on.
constexpr int32_t CZandrelDoc::*kStateFields[] = {&CZandrelDoc::m_bAlertDeviceDiscover, &CZandrelDoc::m_bAlertDeviceUp,
                                                  &CZandrelDoc::m_bAlertDeviceDown, &CZandrelDoc::m_bAlertPortUp,
                                                  &CZandrelDoc::m_bAlertPortDown};

// The first text of a row is the box or link caption and the accessible name; the second is the
// explanation shown below it.
const char* const kLines[5][2] = {
    {"Set alert on discovery of new device.", "Send alert when discovered a device that wasn't exist before."},
    {"Set alert on device state changed to up.", "Send alert when discovred a device  that wasn't active before."},
    {"Set alert on device state changed to down.", "Send alert when discovered a device that was active before."},
    {"Set alert on port state condition changed to up.", "Send alert when discovered a port that was inactive before."},
    {"Set alert on port state condition changed to down.", "Send alert when discovered a port that was active before."},
};

} // namespace

CSettingsAlertsState::CSettingsAlertsState(const SettingsContext& context, QWidget* pParent)
    : CSettingsPage(pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(Text("Set the preferred alerts options that will be used in case of change in the state of "
                            "specific network entity.",
                            this));
    auto* pGroup = new QGroupBox("Devices", this);
    auto* pGrid = new QGridLayout(pGroup);
    for (int i = 0; i < 5; ++i) {
        const bool bPort = i >= 3;
        // A port box gets no text of its own because the link beside it shows the caption. The
        // accessible name still carries the full text, so a screen reader can name the box.
        QCheckBox* pBox = Check(bPort ? QString() : QString(kLines[i][0]), pGroup);
        pBox->setAccessibleName(kLines[i][0]);
        m_arrBoxes[size_t(i)] = pBox;
        if (bPort) {
            // The link is the box's label: where a box draws its own text,
            // right of the indicator.
            CLinkLabel* pLink = PageLink(kLines[i][0], pGroup);
            (i == 3 ? m_pUpPortsLink : m_pDownPortsLink) = pLink;
            auto* pRow = new QHBoxLayout;
            pRow->setSpacing(pBox->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, pBox));
            pRow->addWidget(pBox);
            pRow->addWidget(pLink, 0, Qt::AlignVCenter);
            pRow->addStretch();
            // Each alert takes two grid rows, the box on the even one and its explanation on the
            // odd one: port up, i = 3, uses rows 6 and 7.
            pGrid->addLayout(pRow, i * 2, 0);
        } else {
            pGrid->addWidget(pBox, i * 2, 0);
        }
        pGrid->addWidget(Text(kLines[i][1], pGroup), i * 2 + 1, 0);
        connect(pBox, &QCheckBox::clicked, this, [this] {
            UpdatePortLinks();
            SetModified();
        });
    }
    pLayout->addWidget(pGroup);
    // Check all and Uncheck all leave the port links as they were.
    AddCheckAllLinks(*pLayout, this, [this](bool bOn) {
        // setChecked does not emit clicked, so the handlers connected above stay silent and the
        // change must be reported once here.
        for (QCheckBox* pBox : m_arrBoxes)
            pBox->setChecked(bOn);
        SetModified();
    });
    pLayout->addStretch();

    // The lambda keeps a reference to the caller's context, which must therefore outlive this
    // page.
    m_fnChoosePorts = [this, &context](std::vector<std::string>& arrPorts) {
        CPortsPropertiesDlg dlg(context.hub, arrPorts, this);
        return dlg.exec() == QDialog::Accepted;
    };
    connect(m_pUpPortsLink, &QPushButton::clicked, this, [this] { ChoosePorts(m_arrUpPorts); });
    connect(m_pDownPortsLink, &QPushButton::clicked, this, [this] { ChoosePorts(m_arrDownPorts); });
}

void CSettingsAlertsState::UpdatePortLinks()
{
    SetLinkLive(*m_pUpPortsLink, m_arrBoxes[3]->isChecked(), kPageLink);
    SetLinkLive(*m_pDownPortsLink, m_arrBoxes[4]->isChecked(), kPageLink);
}

void CSettingsAlertsState::ChoosePorts(std::vector<std::string>& arrPorts)
{
    if (m_fnChoosePorts(arrPorts))
        SetModified();
}

void CSettingsAlertsState::Load(const CZandrelDoc& doc)
{
    for (size_t i = 0; i < m_arrBoxes.size(); ++i)
        m_arrBoxes[i]->setChecked(doc.*kStateFields[i] != 0);
    m_arrUpPorts = doc.m_arrPortUpPorts;
    m_arrDownPorts = doc.m_arrPortDownPorts;
    // Needed because the setChecked calls above do not run the click handlers that otherwise
    // update the links.
    UpdatePortLinks();
}

void CSettingsAlertsState::Apply(CZandrelDoc& doc)
{
    for (size_t i = 0; i < m_arrBoxes.size(); ++i)
        doc.*kStateFields[i] = m_arrBoxes[i]->isChecked() ? 1 : 0;
    // The loop above must run first, as this reads the flag it has just written. With port up
    // unticked, m_bAlertPortUp is 0 and an empty list is stored, while m_arrUpPorts keeps the
    // ports and a later tick and Apply stores them again.
    doc.m_arrPortUpPorts = doc.m_bAlertPortUp ? m_arrUpPorts : std::vector<std::string>();
    doc.m_arrPortDownPorts = doc.m_bAlertPortDown ? m_arrDownPorts : std::vector<std::string>();
}
