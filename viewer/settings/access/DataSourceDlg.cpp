/*
 * Builds one of two forms, chosen once by the constructor's bServer, and reads it back as a
 * DataSourceForm. Only the fields of the chosen form are created and the other pointers stay null,
 * so code that uses them must follow the same choice. The dialog itself only collects text; the
 * caller reads Form after the dialog is accepted.
 */
#include "viewer/settings/access/DataSourceDlg.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QPushButton>

CDataSourceDlg::CDataSourceDlg(bool bServer, QWidget* pParent)
    : QDialog(pParent),
      m_bServer(bServer)
{
    setWindowTitle(QString("Data source %1").arg(odbc_setup::kDataSource));
    auto* pForm = new QFormLayout(this);
    auto Field = [this, pForm](const char* pszLabel) {
        auto* pEdit = new QLineEdit(this);
        // The label's text without its colon names the field for screen readers.
        pEdit->setAccessibleName(QString(pszLabel).remove(':'));
        pForm->addRow(pszLabel, pEdit);
        return pEdit;
    };
    if (bServer) {
        m_pServer = Field("Server:");
        m_pPort = Field("Port:");
        m_pPort->setValidator(new QIntValidator(1, 65535, m_pPort));
        m_pPort->setText("5432");
        m_pDatabase = Field("Database:");
        m_pUser = Field("User:");
        m_pPassword = Field("Password:");
        m_pPassword->setEchoMode(QLineEdit::Password);
    } else {
        m_pFile = new QLineEdit(this);
        m_pFile->setAccessibleName("Database file");
        auto* pBrowse = new QPushButton("Browse...", this);
        auto* pRow = new QHBoxLayout;
        pRow->addWidget(m_pFile);
        pRow->addWidget(pBrowse);
        pForm->addRow("Database file:", pRow);
        connect(pBrowse, &QPushButton::clicked, this, [this] {
            // The save dialog lets the user name a file that does not exist yet. Picking one
            // writes nothing here, so no overwrite question is asked. Cancel returns an empty
            // string and keeps the old text.
            const QString strFile =
                QFileDialog::getSaveFileName(this, "Database file", m_pFile->text(), "SQLite databases (*.db *.sqlite)",
                                             nullptr, QFileDialog::DontConfirmOverwrite);
            if (!strFile.isEmpty())
                m_pFile->setText(strFile);
        });
    }
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pForm->addRow(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

odbc_setup::DataSourceForm CDataSourceDlg::Form() const
{
    odbc_setup::DataSourceForm form;
    form.bServer = m_bServer;
    if (m_bServer) {
        form.strServer = m_pServer->text().trimmed().toStdString();
        form.strPort = m_pPort->text().trimmed().toStdString();
        form.strDatabase = m_pDatabase->text().trimmed().toStdString();
        form.strUser = m_pUser->text().trimmed().toStdString();
        // Not trimmed like the others, since blanks can be part of a password.
        form.strPassword = m_pPassword->text().toStdString();
    } else {
        form.strFile = m_pFile->text().trimmed().toStdString();
    }
    return form;
}
