/*
 * Supplies a path field and a browse button as the input of a text list page. Browse only fills
 * the field: setText emits textChanged, which runs UpdateAdd just as typing does, and the path is
 * not put in the list by choosing it.
 */
#include "viewer/settings/nodes/SettingsNodesFiles.h"

#include "viewer/settings/kit/SettingsListMembers.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QFileDialog>
#include <QHBoxLayout>

CSettingsNodesFiles::CSettingsNodesFiles(const SettingsContext& context, QWidget* pParent)
    : CSettingsTextListPage(context, list_members::kNodesFiles, pParent)
{
    m_pInputLayout->addWidget(settings_kit::Text("File location:", this));
    auto* pRow = new QHBoxLayout;
    m_pEdit = new QLineEdit(this);
    m_pEdit->setAccessibleName("File location:");
    m_btnBrowse = new QPushButton("Browse...", this);
    pRow->addWidget(m_pEdit, 1);
    pRow->addWidget(m_btnBrowse);
    m_pInputLayout->addLayout(pRow);
    m_fnChooseFile = [this] { return QFileDialog::getOpenFileName(this, QString(), QString(), "All Files (*.*)"); };
    connect(m_pEdit, &QLineEdit::textChanged, this, &CSettingsNodesFiles::UpdateAdd);
    connect(m_btnBrowse, &QPushButton::clicked, this, &CSettingsNodesFiles::Browse);
}

void CSettingsNodesFiles::Browse()
{
    const QString strPath = m_fnChooseFile();
    // Cancelling the dialog gives an empty path and must not wipe what was already typed.
    if (!strPath.isEmpty())
        m_pEdit->setText(strPath);
}
