#pragma once
// The "General" page of "SQL Options": how often the service writes the
// database tables, and the connection text, which the user may type or
// have set up by Browse (the data source "ZandrelDB" of the chosen driver,
// opened once for the driver's completed text). A password in the text
// shows as asterisks and is kept unless retyped.
#include "viewer/odbc/OdbcDataSource.h"
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <optional>

class CExportMinutesBox;

class CSettingsAccessSql : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsAccessSql(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "General"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    // The connection text to store: as shown, with the held password in
    // place of its mask.
    std::string ConnectionText() const;
    // Browse: the data source set-up.
    void SetUpDataSource();

    CExportMinutesBox* m_pMinutes; // 1035 with 1053
    QRadioButton* m_pSqlite;       // 1024
    QRadioButton* m_pPostgres;     // 1023
    QLineEdit* m_pConnection;      // 1036
    QPushButton* m_pBrowse;        // 1040
    // Asks for the data source's values (nothing: cancelled); tests
    // replace it.
    std::function<std::optional<odbc_setup::DataSourceForm>(bool bServer)> m_fnAskDataSource;

private:
    void ShowConnection(const std::string& strText);

    const SettingsContext& m_context;
    std::string m_strHeld; // the text with its password, as last loaded or set up
};
