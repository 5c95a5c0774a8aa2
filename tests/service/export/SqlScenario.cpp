#include "SqlScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "ExportFixture.h"
#include "service/export/ScanExportSql.h"
#include "service/export/SqlTableSync.h"

namespace {

std::vector<std::string> DefaultColumns(std::initializer_list<const char*> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

struct CScenario {
    const CSqlTestEngine& engine;
    CExportFixture f;
    std::vector<std::string> logs;

    explicit CScenario(const CSqlTestEngine& e)
        : engine(e)
    {
        f.doc.m_bSqlExport = 1;
        f.doc.m_nSqlExportMinutes = 5;
        f.doc.m_strSqlConnection = engine.strConnection;
        f.doc.m_strSqlDevicesTable = "Devices";
        f.doc.m_strSqlPortsTable = "Ports";
        f.doc.m_strSqlNodesTable = "Nodes";
        f.doc.m_strSqlAlertsTable = "Alerts";
        f.doc.m_arrSqlDevicesColumns = f.doc.m_arrHtmlDevicesColumns;
        f.doc.m_arrSqlPortsColumns = f.doc.m_arrHtmlPortsColumns;
        f.doc.m_arrSqlNodesColumns = f.doc.m_arrHtmlNodesColumns;
        f.doc.m_arrSqlAlertsColumns = DefaultColumns({"Occurrence", "Mac", "Ip", "Name", "Alert", "Description"});
    }

    void Pass()
    {
        CScanExportSql thread;
        thread.m_fnGetDoc = [pDoc = std::make_shared<const CZandrelDoc>(f.doc)] { return pDoc; };
        thread.m_source = {&f.devices, &f.ports, &f.nodes, nullptr, &f.alerts, nullptr};
        thread.m_fnLog = [this](const std::string& str) { logs.push_back(str); };
        thread.ExportOnce();
    }

    std::string One(const std::string& strSql)
    {
        const std::vector<std::string> rows = engine.fnQuery(strSql);
        return rows.size() == 1 ? rows[0] : "<" + std::to_string(rows.size()) + " rows>";
    }

    // "rows|distinct keys" of a table.
    std::string Counts(const std::string& strTable)
    {
        return One("SELECT count(*), count(DISTINCT \"PKey\") FROM \"" + strTable + "\";");
    }

    std::vector<std::string> Columns(const std::string& strTable)
    {
        std::vector<std::string> names = engine.fnQuery(engine.fnColumnsSql(strTable));
        std::sort(names.begin(), names.end());
        return names;
    }

    bool HasColumn(const std::string& strTable, const std::string& strColumn)
    {
        const std::vector<std::string> names = Columns(strTable);
        return std::find(names.begin(), names.end(), strColumn) != names.end();
    }

    std::string Value(const std::string& strTable, const std::string& strColumn, const std::string& strKey)
    {
        return One("SELECT \"" + strColumn + "\" FROM \"" + strTable + "\" WHERE \"PKey\" = '" + strKey + "';");
    }

    void ExpectKeyed(const std::string& strTable)
    {
        EXPECT_EQ(engine.fnQuery(engine.fnKeySql(strTable)), std::vector<std::string> {"PKey"}) << strTable;
    }
};

} // namespace

void RunSqlExportScenario(const CSqlTestEngine& engine)
{
    CScenario s(engine);
    CExportFixture& f = s.f;
    // 300 characters with quotes and a two-byte letter: stored cut to 250.
    std::string strLong = "O'Hara's \"hall\" é ";
    while (strLong.size() < 320)
        strLong += "0123456789";
    f.devices.Lookup("001122334455")->m_strSysLocation = strLong;
    auto firstChars = [](const std::string& str, size_t nChars) {
        size_t n = 0;
        for (size_t nCount = 0; n < str.size() && nCount < nChars; ++nCount)
            n += (static_cast<unsigned char>(str[n]) & 0xE0) == 0xC0 ? 2 : 1;
        return str.substr(0, n);
    };

    // Pass 1: the four tables made, keyed, one row per exported record.
    s.Pass();
    EXPECT_EQ(s.logs, std::vector<std::string> {});
    EXPECT_EQ(s.Counts("Devices"), "3|3");
    EXPECT_EQ(s.Counts("Ports"), "5|5");
    EXPECT_EQ(s.Counts("Nodes"), "3|3");
    EXPECT_EQ(s.Counts("Alerts"), "4|4");
    for (const char* pszTable : {"Devices", "Ports", "Nodes", "Alerts"})
        s.ExpectKeyed(pszTable);
    EXPECT_EQ(s.Columns("Nodes"),
              (std::vector<std::string> {"Connection", "Device", "FirstSeen", "Interface", "Ip", "LastSeen", "Mac",
                                         "Name", "PKey", "Type", "Users"}));
    EXPECT_EQ(s.Value("Devices", "SysLocation", "001122334455"), firstChars(strLong, 250));
    EXPECT_EQ(s.Value("Devices", "Description", "001122334455"), "Switch; \"model\" 'x'\t1");
    EXPECT_EQ(s.Value("Ports", "Activity", "0000000000FF/7"), "down");
    EXPECT_EQ(s.Value("Alerts", "Alert", "1700000000.0"), "Port down (Moderate, Moderate)");

    // Rows of others.
    s.engine.fnQuery("INSERT INTO \"Nodes\" (\"PKey\", \"Mac\") VALUES ('foreign', 'x');"
                     "INSERT INTO \"Ports\" (\"PKey\") VALUES ('foreign');"
                     "INSERT INTO \"Alerts\" (\"PKey\") VALUES ('foreign');");

    // Pass 2: in the devices list IpList emptied, Name renamed, Description
    // changed in letter case only, LastSeen removed from the list's end.
    std::vector<std::string>& devicesList = f.doc.m_arrSqlDevicesColumns;
    devicesList[2] = "";
    devicesList[3] = "HostName";
    devicesList[9] = "DESCRIPTION";
    devicesList.pop_back();
    f.devices.Lookup("001122334455")->m_strName = "sw1-new.lan";
    f.devices.RemoveKey("DEADBEEF0001");
    // Ports and alerts keep their rows; a removed port's row stays, so do the
    // rows of others, and an alert's row is never changed.
    f.doc.m_bSqlPortsKeep = 1;
    f.doc.m_bSqlAlertsKeep = 1;
    f.ports.RemoveKey("0000000000FF/7");
    f.alerts.RemoveKey("1700000001.0");
    f.alerts.Lookup("1700000000.0")->m_strName = "renamed";
    f.devices.Lookup("AABBCCDDEEFF")->m_strIpList = "10.0.0.2";
    for (int nPass = 2; nPass <= 3; ++nPass) {
        SCOPED_TRACE("pass " + std::to_string(nPass));
        s.Pass();
        EXPECT_EQ(s.logs, std::vector<std::string> {});
        EXPECT_EQ(s.Counts("Devices"), "2|2");
        EXPECT_EQ(s.Counts("Ports"), "6|6");
        EXPECT_EQ(s.Counts("Nodes"), "3|3");
        EXPECT_EQ(s.Counts("Alerts"), "5|5");
        for (const char* pszTable : {"Devices", "Ports", "Nodes", "Alerts"})
            s.ExpectKeyed(pszTable);
        EXPECT_TRUE(s.HasColumn("Devices", "PKey"));
        EXPECT_FALSE(s.HasColumn("Devices", "IpList"));
        EXPECT_FALSE(s.HasColumn("Devices", "Name"));
        EXPECT_FALSE(s.HasColumn("Devices", "LastSeen"));
        EXPECT_TRUE(s.HasColumn("Devices", "HostName"));
        EXPECT_EQ(s.Value("Devices", "HostName", "001122334455"), "sw1-new.lan");
        EXPECT_EQ(s.Value("Devices", "Ip", "AABBCCDDEEFF"), "10.0.0.2");
        // A name that differs in letter case only: the same column where the
        // engine folds quoted names, a new one where it keeps them apart.
        EXPECT_EQ(s.HasColumn("Devices", "DESCRIPTION"), engine.bCaseSensitive);
        EXPECT_EQ(s.HasColumn("Devices", "Description"), !engine.bCaseSensitive);
        EXPECT_EQ(s.Value("Devices", engine.bCaseSensitive ? "DESCRIPTION" : "Description", "001122334455"),
                  "Switch; \"model\" 'x'\t1");
        EXPECT_EQ(s.Value("Ports", "Activity", "0000000000FF/7"), "down");
        EXPECT_EQ(s.Value("Alerts", "Name", "1700000000.0"), "sw1.lan");
        EXPECT_EQ(s.Value("Alerts", "Mac", "1700000001.0"), "001122334455");
        EXPECT_EQ(s.One("SELECT count(*) FROM \"Nodes\" WHERE \"PKey\" = 'foreign';"), "0");
    }

    // A list without entries drops its table; a refused name leaves the
    // table alone and says why; the other tables are still written.
    f.doc.m_arrSqlNodesColumns.assign(10, "");
    f.doc.m_strSqlPortsTable = "Ports\"; DROP TABLE \"Devices";
    f.doc.m_arrSqlAlertsColumns[1] = "Mac Address";
    f.devices.Lookup("001122334455")->m_strName = "sw1-third.lan";
    s.Pass();
    EXPECT_EQ(s.Columns("Nodes"), std::vector<std::string> {});
    ASSERT_EQ(s.logs.size(), 2u);
    EXPECT_EQ(s.logs[0].rfind("Failed updating Ports table. The table name ", 0), 0u) << s.logs[0];
    EXPECT_EQ(s.logs[1].rfind("Failed updating Alerts table. The column name \"Mac Address\"", 0), 0u) << s.logs[1];
    EXPECT_EQ(s.Counts("Ports"), "6|6");
    EXPECT_EQ(s.Value("Devices", "HostName", "001122334455"), "sw1-third.lan");
}

void RunSqlRefusedRowScenario(const CSqlTestEngine& engine)
{
    CScenario s(engine);
    CExportFixture& f = s.f;
    // A table of the user's that refuses one address.
    engine.fnQuery("CREATE TABLE \"Checked\" (\"PKey\" VARCHAR(250) NOT NULL PRIMARY KEY, \"Mac\" VARCHAR(250), "
                   "\"Ip\" VARCHAR(250) CHECK (\"Ip\" <> '10.0.0.1'));");
    f.doc.m_strSqlDevicesTable = "Checked";
    f.doc.m_arrSqlDevicesColumns = {"Mac", "Ip"};
    f.doc.m_arrSqlPortsColumns.clear();
    f.doc.m_arrSqlNodesColumns.clear();
    f.doc.m_arrSqlAlertsColumns.clear();
    // 600 more devices over several commits; one in 40 has the refused
    // address, as has AABBCCDDEEFF of the fixture: 16 refused rows.
    for (int n = 0; n < 600; ++n) {
        // Room for any int: at -Og the compiler does not see that n < 600.
        char szMac[20];
        std::snprintf(szMac, sizeof szMac, "0200000%05d", n);
        f.Device(szMac, [n](CDbItem& d) {
            d.m_strIpList =
                n % 40 == 20 ? "10.0.0.1" : "10.1." + std::to_string(n / 250) + "." + std::to_string(n % 250);
        });
    }
    s.Pass();
    ASSERT_EQ(s.logs.size(), kSqlRowFailuresLogged + 1);
    for (size_t n = 0; n < kSqlRowFailuresLogged; ++n) {
        EXPECT_EQ(s.logs[n].rfind("Failed updating Switches table. The row \"", 0), 0u) << s.logs[n];
        EXPECT_NE(s.logs[n].find("\" could not be inserted and is skipped: "), std::string::npos) << s.logs[n];
    }
    EXPECT_EQ(s.logs.back(), "Failed updating Switches table. 6 more rows could not be written and were skipped.");
    EXPECT_EQ(s.Counts("Checked"), "587|587");
    EXPECT_EQ(s.One("SELECT count(*) FROM \"Checked\" WHERE \"Ip\" = '10.0.0.1';"), "0");
    EXPECT_EQ(s.Value("Checked", "Ip", "020000000599"), "10.1.2.99");

    // Pass 2: the refused rows but one of the fixture's are written now; a
    // row whose update is refused stays as it was.
    for (int n = 20; n < 600; n += 40)
        f.devices.Lookup((n < 100 ? "0200000000" : "020000000") + std::to_string(n))->m_strIpList =
            "10.2.0." + std::to_string(n / 40);
    f.devices.Lookup("020000000000")->m_strIpList = "10.0.0.1";
    s.logs.clear();
    s.Pass();
    ASSERT_EQ(s.logs.size(), 2u);
    EXPECT_EQ(s.logs[0].find("The row \"020000000000\" could not be updated and is skipped"), 32u) << s.logs[0];
    EXPECT_EQ(s.logs[1].find("The row \"AABBCCDDEEFF\" could not be inserted and is skipped"), 32u) << s.logs[1];
    EXPECT_EQ(s.Counts("Checked"), "602|602");
    EXPECT_EQ(s.Value("Checked", "Ip", "020000000000"), "10.1.0.0");
    EXPECT_EQ(s.Value("Checked", "Ip", "020000000020"), "10.2.0.0");
    EXPECT_EQ(s.Value("Checked", "Ip", "020000000580"), "10.2.0.14");
}
