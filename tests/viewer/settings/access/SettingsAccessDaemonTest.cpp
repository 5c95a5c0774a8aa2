// Labels: daemon
// The Access area against the real service and the real ODBC drivers, in
// the test's own network namespace: ticking an export writes its missing
// defaults in one hand-over (none when nothing is missing, none when
// unticking), Save stores the switch and the guest; the data source
// set-up writes the user's odbc.ini through unixODBC's installer and keeps
// a text naming the driver, which isql opens and the service exports to;
// and the PostgreSQL set-up keeps the password out of odbc.ini.
#include "tests/service/export/SqlTestEngines.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/access/AccessColumns.h"
#include "viewer/settings/access/AccessUsers.h"
#include "viewer/odbc/OdbcDataSource.h"
#include "viewer/settings/access/SettingsAccess.h"
#include "viewer/settings/access/SettingsAccessSql.h"
#include "viewer/settings/SettingsWnd.h"

#include "common/records/ArchiveClasses.h"
#include "tests/support/WaitLimit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Change = CDataHub::SettingsChange;

std::string FileText(const std::string& strPath)
{
    std::ifstream in(strPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ino_t FileId(const std::string& strPath)
{
    struct stat st { };
    return ::stat(strPath.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The first line isql prints for a query in batch mode.
std::string Isql(const std::string& strConnection, const std::string& strQuery, int* pnStatus = nullptr)
{
    return ztest::RunCommand("printf '%s\\n' '" + strQuery + "' | isql -b -d'|' -k '" + strConnection + "'", pnStatus);
}

class AccessDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        const std::string strReason = UseTestOdbcDrivers(m_odbc.Str());
        if (!strReason.empty())
            GTEST_SKIP() << strReason;
        // The set-up makes the user's odbc.ini itself.
        std::filesystem::remove(m_odbc.Path() / "odbc.ini");
    }

    bool StartDaemon(FixtureServer& fixture)
    {
        if (!(m_pDaemon = CTestDaemon::StartedForTest(&fixture)))
            return false;
        m_hub.SetServer(m_pDaemon->Target());
        return ReloadHubSettings(m_hub);
    }

    std::string ServiceFile() const { return m_pDaemon->State() + "/Zandrel.ini"; }

    SettingsContext Context()
    {
        return {m_hub, {}, [this](QMessageBox::Icon, unsigned nText) { m_arrMessages.push_back(nText); }};
    }

    ztest::CTempFolder m_odbc {"zandrel-odbc"};
    std::unique_ptr<CTestDaemon> m_pDaemon;
    CDataHub m_hub;
    std::vector<unsigned> m_arrMessages;
};

TEST_F(AccessDaemon, TickingAnExportHandsOverItsMissingDefaultsOnlyAndSaveStoresTheSwitchAndGuest)
{
    FixtureServer fixture;
    FillExportDefaults(fixture.m_settings, ExportKind::Html);
    FillExportDefaults(fixture.m_settings, ExportKind::Sql);
    fixture.m_settings.m_strHtmlDevicesPage = "MyDevices";
    fixture.m_settings.m_strHtmlNodesPage.clear();
    fixture.m_settings.m_arrAccessUsers.clear();
    if (!StartDaemon(fixture))
        return;
    const SettingsContext context = Context();
    CSettingsWnd wnd(context);
    wnd.resize(1000, 650);
    wnd.show();
    QTest::mouseClick(wnd.m_arrAreaButtons[1], Qt::LeftButton);
    auto& access = dynamic_cast<CSettingsAccess&>(*wnd.ShownPanel());
    auto Tick = [&](int nBox) {
        QCheckBox* pBox = access.Box(nBox);
        QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(6, pBox->height() / 2));
    };

    // HTML: the nodes page name is missing, so all four names are reset.
    Tick(1001);
    const CZandrelDoc html =
        m_pDaemon->ServiceSettings([](const CZandrelDoc& d) { return d.m_strHtmlNodesPage == "Nodes"; });
    EXPECT_EQ(html.m_strHtmlDevicesPage, "Devices");
    EXPECT_EQ(html.m_bHtmlExport, 0); // the switch waits for Save
    EXPECT_TRUE(wnd.m_btnSave.isEnabled());

    // SQL with everything set, then unticking HTML: nothing handed over.
    const ino_t nBefore = FileId(ServiceFile());
    Tick(1002);
    Tick(1001);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(FileId(ServiceFile()), nBefore);

    // Save with Access shown: HTML off, SQL on, and the guest with its 19
    // tokens, which turns access control on.
    QTest::mouseClick(&wnd.m_btnSave, Qt::LeftButton);
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVED});
    const CZandrelDoc saved = m_pDaemon->ServiceSettings([](const CZandrelDoc& d) { return d.m_bSqlExport == 1; });
    EXPECT_EQ(saved.m_bHtmlExport, 0);
    EXPECT_EQ(saved.m_strHtmlNodesPage, "Nodes");
    EXPECT_EQ(saved.m_arrAccessUsers, std::vector<std::string> {access_users::GuestEntry()});
}

TEST_F(AccessDaemon, TheSqliteSetUpKeepsATextThatIsqlOpensAndTheServiceExportsTo)
{
    const std::string strDatabase = m_odbc.Str() + "/export.db";
    const SettingsContext context = Context();
    CSettingsAccessSql page(context);
    page.Load(CZandrelDoc {});
    EXPECT_TRUE(page.m_pPostgres->isChecked());
    page.m_pSqlite->setChecked(true);
    page.m_fnAskDataSource = [&](bool bServer) -> std::optional<odbc_setup::DataSourceForm> {
        EXPECT_FALSE(bServer);
        odbc_setup::DataSourceForm form;
        form.strFile = strDatabase;
        return form;
    };
    page.SetUpDataSource();
    EXPECT_TRUE(m_arrMessages.empty());
    EXPECT_TRUE(page.IsModified());

    const std::string strIni = m_odbc.Str() + "/odbc.ini";
    struct stat st { };
    ASSERT_EQ(::stat(strIni.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string strIniText = FileText(strIni);
    EXPECT_NE(strIniText.find("[ZandrelDB]"), std::string::npos) << strIniText;
    EXPECT_NE(strIniText.find("Driver=SQLite3"), std::string::npos) << strIniText;

    const std::string strText = page.ConnectionText();
    EXPECT_EQ(strText.find("DSN="), std::string::npos) << strText;
    EXPECT_TRUE(strText.starts_with("DRIVER={SQLite3};")) << strText;
    int nStatus = -1;
    const std::string strOut = Isql(strText, "SELECT 40+2", &nStatus);
    EXPECT_EQ(nStatus, 0);
    EXPECT_NE(strOut.find("42"), std::string::npos) << strOut;

    // The page opened again on that text chooses SQLite.
    CZandrelDoc doc;
    page.Apply(doc);
    CSettingsAccessSql again(context);
    again.Load(doc);
    EXPECT_TRUE(again.m_pSqlite->isChecked());

    // The service, export on every minute, fills the four tables.
    FixtureServer fixture;
    fixture.BuildSmallNetwork();
    fixture.m_settings.m_strSqlConnection = doc.m_strSqlConnection;
    fixture.m_settings.m_nSqlExportMinutes = 1;
    fixture.m_settings.m_bSqlExport = 1;
    FillExportDefaults(fixture.m_settings, ExportKind::Sql);
    if (!StartDaemon(fixture))
        return;
    for (const char* pszTable : {"Devices", "Ports", "Nodes", "Alerts"}) {
        SCOPED_TRACE(pszTable);
        std::string strCount;
        for (auto until = std::chrono::steady_clock::now() + kWaitLimit; std::chrono::steady_clock::now() < until;
             std::this_thread::sleep_for(500ms)) {
            strCount = Isql(strText, std::string("SELECT COUNT(*) FROM ") + pszTable);
            if (!strCount.empty() && std::isdigit(static_cast<unsigned char>(strCount[0])) && strCount[0] != '0')
                break;
        }
        EXPECT_GT(std::atoi(strCount.c_str()), 0) << strCount << m_pDaemon->Log();
    }
}

TEST_F(AccessDaemon, ThePostgresSetUpKeepsThePasswordOutOfOdbcIniAndAddsTheServer)
{
    CPostgresTestServer server;
    if (const std::string strReason = server.Start(); !strReason.empty())
        GTEST_SKIP() << strReason;
    const std::string strPassword = "pa;ss}w0rd";
    const SettingsContext context = Context();
    CSettingsAccessSql page(context);
    page.Load(CZandrelDoc {});
    odbc_setup::DataSourceForm form;
    form.bServer = true;
    form.strServer = server.Folder(); // the server's socket folder: no network
    form.strPort = std::to_string(CPostgresTestServer::kPort);
    form.strDatabase = "zandrel";
    form.strUser = "postgres";
    form.strPassword = strPassword;
    // A SQLite set-up first, as a user who changes their mind: the second
    // set-up reaches the other driver.
    page.m_pSqlite->setChecked(true);
    page.m_fnAskDataSource = [&](bool) -> std::optional<odbc_setup::DataSourceForm> {
        odbc_setup::DataSourceForm sqlite;
        sqlite.strFile = m_odbc.Str() + "/first.db";
        return sqlite;
    };
    page.SetUpDataSource();
    EXPECT_TRUE(page.ConnectionText().starts_with("DRIVER={SQLite3};"));
    page.m_pPostgres->setChecked(true);
    page.m_fnAskDataSource = [&](bool bServer) -> std::optional<odbc_setup::DataSourceForm> {
        EXPECT_TRUE(bServer);
        return form;
    };
    page.SetUpDataSource();
    EXPECT_TRUE(m_arrMessages.empty());

    const std::string strIniText = FileText(m_odbc.Str() + "/odbc.ini");
    EXPECT_NE(strIniText.find("Driver=PostgreSQL ANSI"), std::string::npos) << strIniText;
    EXPECT_NE(strIniText.find("Servername=" + server.Folder()), std::string::npos);
    EXPECT_EQ(strIniText.find("pa;ss"), std::string::npos);
    const std::string strText = page.ConnectionText();
    EXPECT_EQ(strText.find("DSN="), std::string::npos) << odbc_setup::MaskPassword(strText);
    EXPECT_NE(strText.find("PWD={pa;ss}}w0rd};"), std::string::npos);
    EXPECT_EQ(page.m_pConnection->text().indexOf("pa;ss"), -1);
    EXPECT_NE(page.m_pConnection->text().indexOf("PWD=********"), -1);
    EXPECT_FALSE(odbc_setup::NamesSqlite(strText));
    int nStatus = -1;
    const std::string strOut = Isql(strText, "SELECT 40+2", &nStatus);
    EXPECT_NE(strOut.find("42"), std::string::npos) << strOut << odbc_setup::MaskPassword(strText);

    // A completed text without "SERVER=" gets the data source's Servername.
    const std::optional<std::string> strCompleted = odbc_setup::OpenDataSource(true, strPassword);
    ASSERT_TRUE(strCompleted);
    std::string strWithout;
    for (const auto& part : odbc_setup::ParseOdbcAttributes(*strCompleted)) {
        if (part.strKey != "SERVER" && part.strKey != "Servername")
            strWithout += strCompleted->substr(part.nStart, part.nEnd - part.nStart) + ";";
    }
    const odbc_setup::StoredText stored = odbc_setup::StoredConnectionText(strWithout, form);
    EXPECT_FALSE(stored.bServerNameUnread);
    EXPECT_NE(stored.strText.find("SERVER=" + server.Folder() + ";"), std::string::npos);
    EXPECT_EQ(stored.strText.find(";;"), std::string::npos);
}

} // namespace
