#pragma once
// The small form of the data source set-up: for SQLite the database file,
// for PostgreSQL the server, port, database, user and password (a password
// field).
#include "viewer/odbc/OdbcDataSource.h"

#include <QDialog>
#include <QLineEdit>

class CDataSourceDlg : public QDialog {
    Q_OBJECT
public:
    CDataSourceDlg(bool bServer, QWidget* pParent = nullptr);

    odbc_setup::DataSourceForm Form() const;

    QLineEdit* m_pFile = nullptr;
    QLineEdit* m_pServer = nullptr;
    QLineEdit* m_pPort = nullptr;
    QLineEdit* m_pDatabase = nullptr;
    QLineEdit* m_pUser = nullptr;
    QLineEdit* m_pPassword = nullptr;

private:
    bool m_bServer;
};
