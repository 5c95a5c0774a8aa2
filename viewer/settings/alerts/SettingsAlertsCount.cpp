/*
 * Edits how long alerts are kept and where they are archived. Both settings are optional and
 * stored without a switch of their own: zero days and an empty folder stand for off, so Load
 * derives the check boxes from the values. Ticking a box runs through the same helpers as Load,
 * SetCheckedNumber and SetArchive, and then marks the page as modified.
 */
#include "viewer/settings/alerts/SettingsAlertsCount.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace settings_kit;

namespace {
// Days passed on when the user clicks the box; Load passes the stored number instead.
constexpr int kKeepDaysOnTick = 30;
}

CSettingsAlertsCount::CSettingsAlertsCount(const SettingsContext&, QWidget* pParent)
    : CSettingsPage(pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Set the preferred alerts properties that will be used for storing and updating real-time alerts.", this));

    auto* pRemoval = new QGroupBox("Auto removal", this);
    auto* pRemovalRow = new QHBoxLayout(pRemoval);
    m_pKeep = Check("Remove alerts older than", pRemoval);
    m_pKeepDays = new QSpinBox(pRemoval);
    m_pKeepDays->setAccessibleName("Days to keep alerts");
    pRemovalRow->addWidget(m_pKeep);
    pRemovalRow->addWidget(m_pKeepDays);
    pRemovalRow->addWidget(Text("day(s).", pRemoval));
    pRemovalRow->addStretch();
    pLayout->addWidget(pRemoval);

    auto* pArchive = new QGroupBox("Auto archive", this);
    auto* pArchiveGrid = new QGridLayout(pArchive);
    m_pArchive = Check("Enable automatic alerts archiving", pArchive);
    m_pFolder = new QLineEdit(pArchive);
    m_pFolder->setAccessibleName("Archive folder");
    m_pBrowse = new QPushButton("Browse...", pArchive);
    pArchiveGrid->addWidget(m_pArchive, 0, 0, 1, 2);
    pArchiveGrid->addWidget(Text("Select the location of the archive folder:", pArchive), 1, 0, 1, 2);
    pArchiveGrid->addWidget(m_pFolder, 2, 0);
    pArchiveGrid->addWidget(m_pBrowse, 2, 1);
    pArchiveGrid->addWidget(Text("Note:", pArchive, 13, true), 3, 0, 1, 2);
    pArchiveGrid->addWidget(Text("Please make sure that the selected archive folder exists and this server has "
                                 "granted read/write access over it.",
                                 pArchive),
                            4, 0, 1, 2);
    pLayout->addWidget(pArchive);
    pLayout->addStretch();

    // Browse calls the picker through this member on each click, so putting another function in it
    // changes what Browse asks.
    m_fnPickFolder = [this] {
        return QFileDialog::getExistingDirectory(this, QString::fromStdString(LoadString(IDS_SELECT_ARCHIVE_FOLDER)),
                                                 m_pFolder->text());
    };
    connect(m_pKeep, &QCheckBox::clicked, this, [this](bool bOn) {
        SetCheckedNumber(*m_pKeep, *m_pKeepDays, bOn, kKeepDaysOnTick, 1, 999);
        SetModified();
    });
    connect(m_pKeepDays, &QSpinBox::valueChanged, this, [this] { SetModified(); });
    connect(m_pArchive, &QCheckBox::clicked, this, [this](bool bOn) {
        // Either way the folder starts out empty; unticking thereby also clears what Apply would
        // store.
        SetArchive(bOn, {});
        SetModified();
    });
    connect(m_pFolder, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] {
        const QString strFolder = m_fnPickFolder();
        // Cancelling gives an empty text and changes nothing. setText doesn't raise textEdited, so
        // SetModified is called here.
        if (!strFolder.isEmpty()) {
            m_pFolder->setText(strFolder);
            SetModified();
        }
    });
}

// Keeps box, folder and button in step: the folder can be typed or browsed for only while the box
// is ticked. setChecked doesn't raise clicked, so the click handler isn't entered again.
void CSettingsAlertsCount::SetArchive(bool bOn, const QString& strFolder)
{
    m_pArchive->setChecked(bOn);
    m_pFolder->setText(strFolder);
    m_pFolder->setEnabled(bOn);
    m_pBrowse->setEnabled(bOn);
}

void CSettingsAlertsCount::Load(const CZandrelDoc& doc)
{
    SetCheckedNumber(*m_pKeep, *m_pKeepDays, doc.m_nAlertsKeepDays != 0, doc.m_nAlertsKeepDays, 1, 999);
    // A stored folder means on: "D:/old" ticks the box and enables the field, while an empty text
    // does the opposite.
    SetArchive(!doc.m_strAlertsArchiveFolder.empty(), QString::fromStdString(doc.m_strAlertsArchiveFolder));
}

void CSettingsAlertsCount::Apply(CZandrelDoc& doc)
{
    // The 0 handed over matches Load, which takes zero days as an unticked box.
    doc.m_nAlertsKeepDays = CheckedNumberValue(*m_pKeep, *m_pKeepDays, 0);
    doc.m_strAlertsArchiveFolder = m_pFolder->text().toStdString();
}
