// The connection texts of the data source set-up: values braced where
// they must be, a password masked and kept unless retyped, the driver told
// from the text, and the stored text made from a completed one. The data
// source itself, written by the real unixODBC, lands in a private file
// wherever unixODBC puts it.
#include "viewer/odbc/OdbcDataSource.h"

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace odbc_setup;

TEST(OdbcText, ValuesAreBracedOnlyWhenTheyMustBe)
{
    const struct {
        const char* pszValue;
        const char* pszWritten;
    } kCases[] = {{"plain", "plain"}, {"a;b", "{a;b}"},     {"x}y", "{x}}y}"},
                  {"{z", "{{z}"},     {" lead", "{ lead}"}, {"", ""}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszValue);
        EXPECT_EQ(OdbcValue(c.pszValue), c.pszWritten);
        // Read back, the value is the one given.
        const auto arrParts = ParseOdbcAttributes(std::string("PWD=") + c.pszWritten + ";UID=u");
        ASSERT_EQ(arrParts.size(), 2u);
        EXPECT_EQ(arrParts[0].strValue, c.pszValue);
        EXPECT_EQ(arrParts[1].strValue, "u");
    }
}

TEST(OdbcText, APasswordShowsMaskedAndIsKeptUnlessRetyped)
{
    const std::string strHeld = "DRIVER={PostgreSQL ANSI};SERVER=db;PWD={s;cr}}t};UID=me;";
    const std::string strShown = MaskPassword(strHeld);
    EXPECT_EQ(strShown, "DRIVER={PostgreSQL ANSI};SERVER=db;PWD=********;UID=me;");
    EXPECT_EQ(WithHeldPassword(strShown, strHeld), strHeld);
    // Other parts edited, the mask left: the held password stays.
    EXPECT_EQ(WithHeldPassword("DRIVER={PostgreSQL ANSI};SERVER=db2;PWD=********;UID=me;", strHeld),
              "DRIVER={PostgreSQL ANSI};SERVER=db2;PWD={s;cr}}t};UID=me;");
    // Retyped or removed: as typed.
    EXPECT_EQ(WithHeldPassword("SERVER=db;PWD=new;", strHeld), "SERVER=db;PWD=new;");
    EXPECT_EQ(WithHeldPassword("SERVER=db;", strHeld), "SERVER=db;");
    // Nothing to mask.
    EXPECT_EQ(MaskPassword("DRIVER={SQLite3};Database=/x.db;PWD=;"), "DRIVER={SQLite3};Database=/x.db;PWD=;");
    // A text with several password parts (a driver may read a later one):
    // each is masked, and each mask left gives back the held one in its place.
    const std::string strSeveral = "SERVER=db;PWD=;PWD=first;pwd={se;c};";
    const std::string strSeveralShown = MaskPassword(strSeveral);
    EXPECT_EQ(strSeveralShown, "SERVER=db;PWD=;PWD=********;pwd=********;");
    EXPECT_EQ(WithHeldPassword(strSeveralShown, strSeveral), strSeveral);
    EXPECT_EQ(WithHeldPassword("SERVER=db;PWD=;PWD=new;pwd=********;", strSeveral),
              "SERVER=db;PWD=;PWD=new;pwd={se;c};");
}

TEST(OdbcText, TheDriverIsToldFromTheText)
{
    const struct {
        const char* pszText;
        bool bSqlite;
    } kCases[] = {
        {"DRIVER={SQLite3};Database=/var/x", true},
        {"Database=/srv/zandrel.DB;", true},
        {"DATABASE=/srv/zandrel.sqlite", true},
        {"driver={sqlite3};", true},
        {"DRIVER={PostgreSQL ANSI};SERVER=h;", false},
        {"SERVER=h;DATABASE=zandrel", false},
        {"", false},
        {"Database=/srv/x.dbf", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_EQ(NamesSqlite(c.pszText), c.bSqlite);
    }
}

std::optional<std::string> ServerName()
{
    return std::string("db.example");
}
std::optional<std::string> NoSection()
{
    return std::nullopt;
}

TEST(OdbcText, TheStoredTextNamesTheDriverWithoutTheDataSource)
{
    DataSourceForm server;
    server.bServer = true;
    const struct {
        const char* pszCase;
        const char* pszCompleted;
        const char* pszPassword;
        std::optional<std::string> (*fnServerName)();
        const char* pszStored;
        bool bUnread;
    } kCases[] = {
        {"SERVER= missing, the text ends in ;", "DSN=ZandrelDB;DATABASE=z;", "", ServerName,
         "DRIVER={PostgreSQL ANSI};DATABASE=z;SERVER=db.example;", false},
        {"SERVER= present", "DSN=ZandrelDB;SERVER=h;PORT=5;PWD=old", "", ServerName,
         "DRIVER={PostgreSQL ANSI};SERVER=h;PORT=5;", false},
        {"odbc.ini unreadable", "DSN=ZandrelDB;DATABASE=z", "", NoSection, "DRIVER={PostgreSQL ANSI};DATABASE=z;",
         true},
        {"the form's password, braced", "DSN=ZandrelDB;SERVER=h;PWD=x", "a;b}", ServerName,
         "DRIVER={PostgreSQL ANSI};SERVER=h;PWD={a;b}}};", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        server.strPassword = c.pszPassword;
        const StoredText stored = StoredConnectionText(c.pszCompleted, server, c.fnServerName);
        EXPECT_EQ(stored.strText, c.pszStored);
        EXPECT_EQ(stored.bServerNameUnread, c.bUnread);
    }
    DataSourceForm sqlite;
    EXPECT_EQ(StoredConnectionText("DSN=ZandrelDB;Database=/d/x.db;NoTXN=;PWD=", sqlite, NoSection).strText,
              "DRIVER={SQLite3};Database=/d/x.db;NoTXN=;");
}

// A folder of its own under the temporary folder, removed at the end.
struct TempFolder {
    std::string strPath;
    TempFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "zandrel-odbc-XXXXXX").string();
        if (::mkdtemp(strTemplate.data()))
            strPath = strTemplate;
    }
    ~TempFolder()
    {
        std::error_code ec;
        if (!strPath.empty())
            std::filesystem::remove_all(strPath, ec);
    }
};

// The file's mode bits, or -1 when it is missing.
int ModeOf(const std::string& strPath)
{
    struct stat st { };
    return ::stat(strPath.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

std::string TextOf(const std::string& strPath)
{
    std::ifstream in(strPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(OdbcIni, TheDataSourceFileIsPrivateWhereverUnixOdbcWritesIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to lay a folder of its own over the account's home";
    const struct passwd* pAccount = ::getpwuid(::getuid());
    ASSERT_NE(pAccount, nullptr);
    const std::string strAccountHome = pAccount->pw_dir;
    // $HOME names another folder than the account's home; ODBCINI set or
    // not. The account's home is a tmpfs of this thread's own, so that the
    // real one is never written.
    const struct {
        const char* pszCase;
        bool bOdbcIni;
    } kCases[] = {{"ODBCINI unset: the account's home", false}, {"ODBCINI set: that file", true}};
    const char* pszHome = std::getenv("HOME");
    const std::string strHome = pszHome ? pszHome : "";
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        const TempFolder home;
        const TempFolder config;
        ASSERT_FALSE(home.strPath.empty() || config.strPath.empty());
        std::ofstream(config.strPath + "/odbcinst.ini") << "[SQLite3]\nDriver=libsqlite3odbc.so\n";
        const std::string strOdbcIni = config.strPath + "/odbc.ini";
        std::string strExpected;
        bool bMounted = false;
        std::thread([&] {
            // A mount namespace of this thread's own, the tmpfs gone with it.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", strAccountHome.c_str(), "tmpfs", 0, "size=1m,mode=0700") != 0)
                return;
            bMounted = true;
            ::setenv("HOME", home.strPath.c_str(), 1);
            ::setenv("ODBCSYSINI", config.strPath.c_str(), 1);
            if (c.bOdbcIni)
                ::setenv("ODBCINI", strOdbcIni.c_str(), 1);
            else
                ::unsetenv("ODBCINI");
            odbc_setup::DataSourceForm form;
            form.strFile = home.strPath + "/export.db";
            EXPECT_TRUE(odbc_setup::WriteDataSource(form));
            const std::string strWritten = c.bOdbcIni ? strOdbcIni : strAccountHome + "/.odbc.ini";
            EXPECT_EQ(ModeOf(strWritten), 0600);
            strExpected = TextOf(strWritten);
            EXPECT_EQ(ModeOf(home.strPath + "/.odbc.ini"), -1) << "$HOME's folder holds an odbc.ini";
            if (c.bOdbcIni) {
                EXPECT_EQ(ModeOf(strAccountHome + "/.odbc.ini"), -1);
            }
            ::umount2(strAccountHome.c_str(), MNT_DETACH);
        }).join();
        ::setenv("HOME", strHome.c_str(), 1);
        ::unsetenv("ODBCINI");
        ::unsetenv("ODBCSYSINI");
        if (!bMounted)
            GTEST_SKIP() << "no tmpfs over " << strAccountHome;
        EXPECT_NE(strExpected.find("[ZandrelDB]"), std::string::npos) << strExpected;
        EXPECT_NE(strExpected.find("export.db"), std::string::npos) << strExpected;
    }
}

} // namespace
