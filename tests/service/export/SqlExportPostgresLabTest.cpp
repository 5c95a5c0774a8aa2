// Labels: database
// The database export on a database server: a PostgreSQL server that the
// test starts as the postgres user, listening only on a socket in a private
// folder, reached through the PostgreSQL ODBC driver and looked at with
// psql. Needs root (to run the server as postgres).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "SqlScenario.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPort = 54329;

std::string FindPostgresBin()
{
    std::string strBest;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(entry.path() / "bin/initdb") && entry.path().string() > strBest)
            strBest = entry.path().string();
    return strBest.empty() ? strBest : strBest + "/bin";
}

class SqlExportPostgresTest : public ::testing::Test {
protected:
    static inline ztest::CTempFolder* s_pFolder = nullptr;
    static inline std::string s_strBin;
    static inline std::string s_strSkip;

    static std::string Folder() { return s_pFolder->Str(); }

    static std::string AsPostgres(const std::string& strCommand, int* pnStatus)
    {
        return ztest::RunCommand("runuser -u postgres -- " + strCommand, pnStatus);
    }

    static void SetUpTestSuite()
    {
        if (::geteuid() != 0) {
            s_strSkip = "needs root to run the database server as the postgres user";
            return;
        }
        s_strBin = FindPostgresBin();
        if (s_strBin.empty() || ztest::RunCommand("id -u postgres 2>/dev/null").empty()) {
            s_strSkip = "the PostgreSQL server is not installed (scripts/install-deps.sh --tests)";
            return;
        }
        s_pFolder = new ztest::CTempFolder("zandrel-postgres");
        s_strSkip = UseTestOdbcDrivers(Folder());
        if (!s_strSkip.empty())
            return;
        int nStatus = 0;
        const std::string strData = Folder() + "/data";
        std::string strOut = ztest::RunCommand("chown -R postgres '" + Folder() + "'", &nStatus);
        strOut += AsPostgres(s_strBin + "/initdb --no-sync -A trust -U postgres -E UTF8 --locale=C -D '" + strData +
                                 "'",
                             &nStatus);
        if (nStatus == 0)
            strOut = AsPostgres(s_strBin + "/pg_ctl -w -D '" + strData + "' -l '" + Folder() + "/server.log' -o \"-k '" +
                                    Folder() + "' -p " + std::to_string(kPort) +
                                    " -c listen_addresses='' -c fsync=off\" start",
                                &nStatus);
        if (nStatus == 0)
            strOut = Psql("postgres", "CREATE DATABASE zandrel;", &nStatus);
        if (nStatus != 0)
            s_strSkip = "the database server did not start: " + strOut;
    }

    static void TearDownTestSuite()
    {
        if (s_pFolder == nullptr)
            return;
        int nStatus = 0;
        if (!s_strBin.empty())
            AsPostgres(s_strBin + "/pg_ctl -D '" + Folder() + "/data' -m immediate stop", &nStatus);
        delete s_pFolder;
        s_pFolder = nullptr;
    }

    static std::string Psql(const std::string& strDatabase, const std::string& strSql, int* pnStatus)
    {
        const std::string strFile = Folder() + "/query.sql";
        std::ofstream(strFile) << strSql << "\n";
        return ztest::RunCommand("psql -X -q -A -t -F '|' -v ON_ERROR_STOP=1 -h '" + Folder() + "' -p " +
                                     std::to_string(kPort) + " -U postgres -d " + strDatabase + " -f '" + strFile + "'",
                                 pnStatus);
    }

    void SetUp() override
    {
        if (!s_strSkip.empty())
            GTEST_SKIP() << s_strSkip;
    }
};

TEST_F(SqlExportPostgresTest, Scenario)
{
    CSqlTestEngine engine;
    engine.strConnection = "ODBC;DSN=ZandrelDB;DATABASE=zandrel;SERVER=" + Folder() + ";PORT=" +
                           std::to_string(kPort) + ";UID=postgres;PWD=unused;SSLmode=disable;";
    engine.fnQuery = [](const std::string& strSql) {
        int nStatus = 0;
        const std::string strOut = Psql("zandrel", strSql, &nStatus);
        EXPECT_EQ(nStatus, 0) << strSql << "\n" << strOut;
        std::vector<std::string> rows;
        std::istringstream in(strOut);
        for (std::string strLine; std::getline(in, strLine);)
            rows.push_back(strLine);
        return rows;
    };
    engine.fnColumnsSql = [](const std::string& strTable) {
        return "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() AND "
               "table_name = '" +
               strTable + "';";
    };
    engine.fnKeySql = [](const std::string& strTable) {
        return "SELECT k.column_name FROM information_schema.table_constraints c JOIN "
               "information_schema.key_column_usage k ON k.constraint_name = c.constraint_name AND k.table_name = "
               "c.table_name WHERE c.table_name = '" +
               strTable + "' AND c.constraint_type = 'PRIMARY KEY';";
    };
    engine.bCaseSensitive = true;
    RunSqlExportScenario(engine);
}

} // namespace
