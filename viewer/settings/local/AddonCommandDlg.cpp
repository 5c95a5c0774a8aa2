/*
 * Builds a small form over the two strings given to the constructor and hands the result back in
 * the same members, m_strName and m_strCommand. OK runs accept(), which puts the name through
 * NameProblem and then either calls m_fnRefuse and stays open, or stores both texts and closes.
 * Cancel leaves the members as constructed, so a caller has to look at the dialog's result before
 * using them.
 */
#include "viewer/settings/local/AddonCommandDlg.h"

#include "common/settings/SettingsEntries.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

CAddonCommandDlg::CAddonCommandDlg(const QString& strName, const QString& strCommand, QWidget* pParent)
    : QDialog(pParent),
      m_strName(strName),
      m_strCommand(strCommand),
      m_editName(new QLineEdit(this)),
      m_editCommand(new QLineEdit(this))
{
    setWindowTitle("Command Properties");
    setAccessibleName("Command Properties");
    m_fnRefuse = [this](const QString& strText) { QMessageBox::information(this, windowTitle(), strText); };
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(settings_kit::Text("Command Name:", this));
    pLayout->addWidget(m_editName);
    pLayout->addWidget(settings_kit::Text("Command Location (use $ip or $name as arguments):", this));
    pLayout->addWidget(m_editCommand);
    m_editName->setAccessibleName("Command Name");
    m_editCommand->setAccessibleName("Command Location");
    m_editCommand->setMinimumWidth(360);
    if (!m_strName.isEmpty()) {
        // An existing command keeps its name, shown on white.
        m_editName->setText(m_strName);
        m_editName->setEnabled(false);
        QPalette palette = m_editName->palette();
        // Only the Disabled colour group is changed, since that is the one Qt paints this edit
        // with after setEnabled(false).
        palette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
        m_editName->setPalette(palette);
    }
    m_editCommand->setText(m_strCommand);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CAddonCommandDlg::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CAddonCommandDlg::reject);
    pLayout->addWidget(pButtons);
}

// The name is judged without its outer blanks, as accept() stores it: " Ping " passes as "Ping",
// and a name of blanks alone counts as empty.
QString CAddonCommandDlg::NameProblem(const QString& strName)
{
    const QString strTrimmed = strName.trimmed();
    if (strTrimmed.isEmpty())
        return "Please enter a command name.";
    switch (CheckEntryText(strTrimmed.toStdString(), ";")) {
    case EntryTextFault::None:
        return {};
    case EntryTextFault::Separator:
        return "A command name cannot hold \";\", please try again.";
    case EntryTextFault::ControlCharacter:
        return QString::fromStdString(LoadString(IDS_ENTRY_CONTROL));
    // Leaves the switch for the return below, so a value outside the cases cannot run off the end
    // without a result.
    case EntryTextFault::TooLong:
        break;
    }
    return QString::fromStdString(LoadString(IDS_ENTRY_TOO_LONG));
}

void CAddonCommandDlg::accept()
{
    const QString strProblem = NameProblem(m_editName->text());
    if (!strProblem.isEmpty()) {
        m_fnRefuse(strProblem);
        m_editName->setFocus();
        return;
    }
    // Reached only with a storable name; the command line, unlike the name, is taken with its
    // blanks.
    m_strName = m_editName->text().trimmed();
    m_strCommand = m_editCommand->text();
    QDialog::accept();
}
