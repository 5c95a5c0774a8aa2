// Labels: database
// The database export on a database server: a PostgreSQL server that the
// test starts as the postgres user, listening only on a socket in a private
// folder, reached through the PostgreSQL ODBC driver and looked at with
// psql. Needs root (to run the server as postgres).
#include <gtest/gtest.h>

#include <sstream>

#include "SqlScenario.h"

namespace {

class SqlExportPostgresTest : public ::testing::Test {
protected:
    static inline CPostgresTestServer* s_pServer = nullptr;
    static inline std::string s_strSkip;

    static void SetUpTestSuite()
    {
        s_pServer = new CPostgresTestServer;
        s_strSkip = s_pServer->Start();
        if (s_strSkip.empty())
            s_strSkip = UseTestOdbcDrivers(s_pServer->Folder());
    }

    static void TearDownTestSuite()
    {
        delete s_pServer;
        s_pServer = nullptr;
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
    engine.strConnection = s_pServer->ConnectionText();
    engine.fnQuery = [](const std::string& strSql) {
        int nStatus = 0;
        const std::string strOut = s_pServer->Psql("zandrel", strSql, &nStatus);
        EXPECT_EQ(nStatus, 0) << strSql << "\n" << strOut;
        std::vector<std::string> rows;
        std::istringstream in(strOut);
        for (std::string strLine; std::getline(in, strLine);)
            rows.push_back(strLine);
        return rows;
    };
    engine.fnColumnsSql = [](const std::string& strTable) {
        return "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() AND "
               "table_name = '"
            + strTable + "';";
    };
    engine.fnKeySql = [](const std::string& strTable) {
        return "SELECT k.column_name FROM information_schema.table_constraints c JOIN "
               "information_schema.key_column_usage k ON k.constraint_name = c.constraint_name AND k.table_name = "
               "c.table_name WHERE c.table_name = '"
            + strTable + "' AND c.constraint_type = 'PRIMARY KEY';";
    };
    engine.bCaseSensitive = true;
    RunSqlExportScenario(engine);
}

} // namespace
