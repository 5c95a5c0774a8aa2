/*
 * Builds a page with an update interval and a target folder, and moves both values between its
 * controls and the settings document. Load fills the controls from the document and Apply writes
 * them back; in between, the controls are the sole place where the values live. Edits reach the
 * base class through SetModified, wired up in the constructor. Browse goes through a replaceable
 * function and ends in the same text box as typing, so both routes are handled alike.
 */
#include "viewer/settings/access/SettingsAccessHtml.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/access/ExportMinutesBox.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace settings_kit;

CSettingsAccessHtml::CSettingsAccessHtml(const SettingsContext&, QWidget* pParent)
    : CSettingsPage(pParent)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Set the preferred HTML properties that will be used for updating the selected pages.", this));

    auto* pSchedule = new QGroupBox("Update schedule", this);
    auto* pRow = new QHBoxLayout(pSchedule);
    pRow->addWidget(Text("Update HTML pages every:", pSchedule));
    m_pMinutes = new CExportMinutesBox(pSchedule);
    m_pMinutes->setAccessibleName("Update HTML pages every (minutes)");
    pRow->addWidget(m_pMinutes);
    pRow->addWidget(Text("minutes.", pSchedule));
    pRow->addStretch();
    pLayout->addWidget(pSchedule);

    auto* pLocation = new QGroupBox("Folder location", this);
    auto* pGrid = new QGridLayout(pLocation);
    pGrid->addWidget(Text("Note:", pLocation, 13, true), 0, 0, 1, 2);
    pGrid->addWidget(Text("Please make sure that the selected archive folder exists and this server has granted "
                          "read/write access over it.",
                          pLocation),
                     1, 0, 1, 2);
    pGrid->addWidget(Text("Select the location of the HTML folder:", pLocation), 2, 0, 1, 2);
    m_pFolder = new QLineEdit(pLocation);
    m_pFolder->setAccessibleName("HTML folder");
    m_pBrowse = new QPushButton("Browse...", pLocation);
    pGrid->addWidget(m_pFolder, 3, 0);
    pGrid->addWidget(m_pBrowse, 3, 1);
    pLayout->addWidget(pLocation);
    pLayout->addStretch();

    // The dialog opens at the folder now in the box. The page must outlive the function, since it
    // captures this.
    m_fnPickFolder = [this] {
        return QFileDialog::getExistingDirectory(this, QString::fromStdString(LoadString(IDS_SELECT_HTML_FOLDER)),
                                                 m_pFolder->text());
    };
    connect(m_pMinutes, &CExportMinutesBox::edited, this, [this] { SetModified(); });
    connect(m_pFolder, &QLineEdit::textChanged, this, [this](const QString& strText) {
        if (!strText.isEmpty())
            SetModified();
    });
    // A cancelled dialog gives an empty string and leaves the box as it was. A chosen folder needs
    // no SetModified here, because setText raises textChanged when the text differs.
    connect(m_pBrowse, &QPushButton::clicked, this, [this] {
        const QString strFolder = m_fnPickFolder();
        if (!strFolder.isEmpty())
            m_pFolder->setText(strFolder);
    });
}

void CSettingsAccessHtml::Load(const CZandrelDoc& doc)
{
    m_pMinutes->SetMinutes(doc.m_nHtmlExportMinutes);
    // Without the blocker, showing a stored folder would raise textChanged and mark the page
    // modified before the user has touched it.
    const QSignalBlocker block(m_pFolder);
    m_pFolder->setText(QString::fromStdString(doc.m_strHtmlFolder));
}

void CSettingsAccessHtml::Apply(CZandrelDoc& doc)
{
    doc.m_nHtmlExportMinutes = m_pMinutes->Minutes();
    doc.m_strHtmlFolder = m_pFolder->text().toStdString();
}
