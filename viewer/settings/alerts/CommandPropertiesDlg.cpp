/*
 * Edits one command's entry in a map that belongs to the caller. The constructor builds the form
 * and fills it from the entry stored under the name; nothing goes back to the map until accept has
 * passed its checks. The parser and the formatter work on a whole entry, name included, while the
 * map's value leaves the name out, so one direction adds it and the other strips it. The map and
 * the context are held by address and must outlive the dialog.
 */
#include "viewer/settings/alerts/CommandPropertiesDlg.h"

#include "common/settings/SettingsEntries.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace settings_kit;

CCommandPropertiesDlg::CCommandPropertiesDlg(std::string strName, DestinationMap& mapCommands,
                                             const SettingsContext& context, QWidget* pParent)
    : QDialog(pParent),
      m_pCommand(new QLineEdit(this)),
      m_pBrowse(new QPushButton("Browse...", this)),
      m_pParameters(new QLineEdit(this)),
      m_pUser(new QLineEdit(this)),
      m_pDomain(new QLineEdit(this)),
      m_pPassword(new QLineEdit(this)),
      m_strName(std::move(strName)),
      m_pmapCommands(&mapCommands),
      m_context(context)
{
    setWindowTitle("Command Properties");
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pPassword->setContextMenuPolicy(Qt::NoContextMenu);
    // Push buttons in a dialog are auto-default, so without this Enter in a field could press
    // Browse instead of OK.
    m_pBrowse->setAutoDefault(false);
    m_pCommand->setAccessibleName("Run command");
    m_pParameters->setAccessibleName("Parameters");
    m_pUser->setAccessibleName("User Name");
    m_pDomain->setAccessibleName("Domain Name");
    m_pPassword->setAccessibleName("Password");

    auto* pLayout = new QVBoxLayout(this);
    auto* pCommand = new QGroupBox("Command properties", this);
    auto* pGrid = new QGridLayout(pCommand);
    pGrid->addWidget(Text("Run command:", pCommand), 0, 0, 1, 2);
    // The fields start as children of the dialog; adding them to a group's layout makes the group
    // box their parent.
    pGrid->addWidget(m_pCommand, 1, 0);
    pGrid->addWidget(m_pBrowse, 1, 1);
    pGrid->addWidget(Text("Parameters ($date, $mac, $ip, $name, $alert, $description):", pCommand), 2, 0, 1, 2);
    pGrid->addWidget(m_pParameters, 3, 0, 1, 2);
    pLayout->addWidget(pCommand);
    auto* pAccount = new QGroupBox("Run as (optional)", this);
    auto* pAccountGrid = new QGridLayout(pAccount);
    pAccountGrid->addWidget(Text("User Name:", pAccount), 0, 0);
    pAccountGrid->addWidget(m_pUser, 0, 1);
    pAccountGrid->addWidget(Text("Domain Name:", pAccount), 1, 0);
    pAccountGrid->addWidget(m_pDomain, 1, 1);
    pAccountGrid->addWidget(Text("Password:", pAccount), 2, 0);
    pAccountGrid->addWidget(m_pPassword, 2, 1);
    pLayout->addWidget(pAccount);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pLayout->addWidget(pButtons);
    // accept is virtual, so this connection reaches the checks of the override below.
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A name with no entry yet leaves all five fields empty.
    if (const auto it = m_pmapCommands->find(m_strName); it != m_pmapCommands->end()) {
        const RunCommandEntry entry = ParseRunCommandEntry(m_strName + ";" + it->second);
        m_pCommand->setText(QString::fromStdString(entry.strProgram));
        m_pParameters->setText(QString::fromStdString(entry.strParameters));
        m_pUser->setText(QString::fromStdString(entry.strUser));
        m_pDomain->setText(QString::fromStdString(entry.strDomain));
        m_pPassword->setText(QString::fromStdString(entry.strPassword));
    }

    connect(m_pBrowse, &QPushButton::clicked, this, [this] {
        // Cancelling the file dialog gives an empty string, which leaves the typed command alone.
        const QString strFile = QFileDialog::getOpenFileName(this, "Select command file:", m_pCommand->text());
        if (!strFile.isEmpty())
            m_pCommand->setText(strFile);
    });
}

void CCommandPropertiesDlg::accept()
{
    if (m_pCommand->text().isEmpty()) {
        m_context.fnMessage(QMessageBox::Information, IDS_COMMAND_INVALID);
        return;
    }
    // All five fields are checked, the password too, before the map is touched; a refusal returns
    // with the dialog open and the typed texts kept.
    for (const QLineEdit* pField : {m_pCommand, m_pParameters, m_pUser, m_pDomain, m_pPassword}) {
        if (HoldsAnyOf(pField->text().toStdString(), ";|")) {
            m_context.fnMessage(QMessageBox::Information, IDS_ENTRY_SEPARATORS);
            return;
        }
    }
    RunCommandEntry entry;
    entry.strName = m_strName;
    entry.strProgram = m_pCommand->text().toStdString();
    entry.strParameters = m_pParameters->text().toStdString();
    entry.strUser = m_pUser->text().toStdString();
    entry.strDomain = m_pDomain->text().toStdString();
    entry.strPassword = m_pPassword->text().toStdString();
    // The map holds what follows the name and its ";".
    (*m_pmapCommands)[m_strName] = FormatRunCommandEntry(entry).substr(m_strName.size() + 1);
    QDialog::accept();
}
