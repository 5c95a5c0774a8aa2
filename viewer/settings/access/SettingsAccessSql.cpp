/*
 * Edits the export interval and the database connection text, keeping the password out of sight.
 * Two texts run side by side: the box shows a masked one, while m_strHeld has the one with the
 * password. ShowConnection sets both, and ConnectionText joins them again when Apply stores the
 * result. Browse asks for a data source, writes and opens it, then passes the resulting text
 * through ShowConnection like a loaded one.
 */
#include "viewer/settings/access/SettingsAccessSql.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/access/DataSourceDlg.h"
#include "viewer/settings/access/ExportMinutesBox.h"
#include "viewer/settings/kit/SettingsPageKit.h"
#include "viewer/utils/WaitCursor.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace settings_kit;

CSettingsAccessSql::CSettingsAccessSql(const SettingsContext& context, QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Set the preferred SQL properties that will be used for updating the selected database tables.", this));

    auto* pSchedule = new QGroupBox("Update schedule", this);
    auto* pRow = new QHBoxLayout(pSchedule);
    pRow->addWidget(Text("Update SQL tables every:", pSchedule));
    m_pMinutes = new CExportMinutesBox(pSchedule);
    m_pMinutes->setAccessibleName("Update SQL tables every (minutes)");
    pRow->addWidget(m_pMinutes);
    pRow->addWidget(Text("minutes.", pSchedule));
    pRow->addStretch();
    pLayout->addWidget(pSchedule);

    auto* pLocation = new QGroupBox("Database location", this);
    auto* pGrid = new QGridLayout(pLocation);
    m_pSqlite = new QRadioButton("SQLite", pLocation);
    m_pPostgres = new QRadioButton("PostgreSQL", pLocation);
    auto* pGroup = new QButtonGroup(pLocation);
    pGroup->addButton(m_pSqlite);
    pGroup->addButton(m_pPostgres);
    pGrid->addWidget(m_pSqlite, 0, 0);
    pGrid->addWidget(m_pPostgres, 1, 0);
    pGrid->addWidget(Text("Select the location of the SQL database:", pLocation), 2, 0, 1, 2);
    m_pConnection = new QLineEdit(pLocation);
    m_pConnection->setAccessibleName("SQL database connection");
    m_pBrowse = new QPushButton("Browse...", pLocation);
    pGrid->addWidget(m_pConnection, 3, 0);
    pGrid->addWidget(m_pBrowse, 3, 1);
    pLayout->addWidget(pLocation);
    pLayout->addStretch();
    m_pPostgres->setChecked(true);

    // A dialog that is not accepted yields no form, and SetUpDataSource then leaves the page
    // untouched.
    m_fnAskDataSource = [this](bool bServer) -> std::optional<odbc_setup::DataSourceForm> {
        CDataSourceDlg dlg(bServer, this);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Form();
    };
    connect(m_pMinutes, &CExportMinutesBox::edited, this, [this] { SetModified(); });
    connect(m_pConnection, &QLineEdit::textChanged, this, [this](const QString& strText) {
        if (!strText.isEmpty())
            SetModified();
    });
    connect(m_pBrowse, &QPushButton::clicked, this, &CSettingsAccessSql::SetUpDataSource);
}

// The box and m_strHeld must change together. If one were set alone, ConnectionText would merge
// the shown text with the password of a different connection.
void CSettingsAccessSql::ShowConnection(const std::string& strText)
{
    m_strHeld = strText;
    m_pConnection->setText(QString::fromStdString(odbc_setup::MaskPassword(strText)));
}

void CSettingsAccessSql::Load(const CZandrelDoc& doc)
{
    m_pMinutes->SetMinutes(doc.m_nSqlExportMinutes);
    {
        // Loading must not count as an edit, so textChanged is held back while the box is filled.
        const QSignalBlocker block(m_pConnection);
        ShowConnection(doc.m_strSqlConnection);
    }
    (odbc_setup::NamesSqlite(doc.m_strSqlConnection) ? m_pSqlite : m_pPostgres)->setChecked(true);
}

std::string CSettingsAccessSql::ConnectionText() const
{
    return odbc_setup::WithHeldPassword(m_pConnection->text().toStdString(), m_strHeld);
}

// The radio buttons are not stored. Load picks the button again from the connection text, and
// until then they just tell Browse which kind of data source to ask for.
void CSettingsAccessSql::Apply(CZandrelDoc& doc)
{
    doc.m_nSqlExportMinutes = m_pMinutes->Minutes();
    doc.m_strSqlConnection = ConnectionText();
}

void CSettingsAccessSql::SetUpDataSource()
{
    const bool bServer = m_pPostgres->isChecked();
    const std::optional<odbc_setup::DataSourceForm> form = m_fnAskDataSource(bServer);
    if (!form)
        return;
    // Stays empty when either the writing or the opening fails, so one check below covers both.
    // The inner block ends the wait cursor before a message box can appear.
    std::optional<std::string> strCompleted;
    {
        CWaitCursor wait;
        if (odbc_setup::WriteDataSource(*form))
            strCompleted = odbc_setup::OpenDataSource(form->bServer, form->strPassword);
    }
    if (!strCompleted) {
        m_context.fnMessage(QMessageBox::Information, IDS_DATABASE_OPEN_FAILED);
        return;
    }
    const odbc_setup::StoredText stored = odbc_setup::StoredConnectionText(*strCompleted, *form);
    // An unread server name is reported but does not stop the set-up: the text is still taken
    // over.
    if (stored.bServerNameUnread)
        m_context.fnMessage(QMessageBox::Information, IDS_DATABASE_VERIFY_FAILED);
    ShowConnection(stored.strText);
    // Needed besides the textChanged handler: if the new masked text equals the one shown, for
    // instance when just the password differs, setText raises no signal.
    SetModified();
}
