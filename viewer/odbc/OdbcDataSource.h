#pragma once
// The ODBC data source "ZandrelDB" of the database export, as the SQL
// options set it up: the user's own odbc.ini (ODBCINI honoured) gets the
// data source through unixODBC's installer, the data source is opened once
// for the driver's completed connection text, and the text the settings
// keep names the driver itself (the service, another user, cannot read this
// user's odbc.ini). The password is never written to odbc.ini.
//
// Connection texts are KEY=value parts separated by ";"; a value holding
// ";", "{" or "}" (or blanks at either end) is written in braces with each
// "}" doubled.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace odbc_setup {

inline constexpr const char* kDataSource = "ZandrelDB";
inline constexpr const char* kSqliteDriver = "SQLite3";
inline constexpr const char* kServerDriver = "PostgreSQL ANSI";
// What a password shows as in a connection field.
inline constexpr const char* kPasswordMask = "********";

struct OdbcAttribute {
    std::string strKey;
    std::string strValue; // without braces
    size_t nStart = 0;    // the part in the text, "KEY=value" without its ";"
    size_t nEnd = 0;
    size_t nValueStart = 0; // the value as written (braces included)
};

std::vector<OdbcAttribute> ParseOdbcAttributes(std::string_view strText);
// The first part with the key (any letter case); null when none.
const OdbcAttribute* FindOdbcAttribute(const std::vector<OdbcAttribute>& arrParts, std::string_view strKey);
// A value as a connection text holds it: braced when it must be.
std::string OdbcValue(std::string_view strValue);

// The text with every non-empty password (each "PWD" part) shown as
// kPasswordMask.
std::string MaskPassword(std::string_view strText);
// The text typed over a masked one: a password still showing the mask is
// the one held in its place (strHeld's password of the same rank, or
// none); a retyped one stays.
std::string WithHeldPassword(std::string_view strTyped, std::string_view strHeld);

// Whether a connection text is for the embedded database: it names the
// SQLite3 driver or a ".db" or ".sqlite" file.
bool NamesSqlite(std::string_view strText);

struct DataSourceForm {
    bool bServer = false;
    std::string strFile; // SQLite: the database file
    std::string strServer;
    std::string strPort;
    std::string strDatabase;
    std::string strUser;
    std::string strPassword; // used to open, never written
};

// Writes the data source into the user's odbc.ini, the file unixODBC
// writes (ODBCINI, else ".odbc.ini" in the account's home folder of the
// password database, whatever $HOME says), made 0600 when missing; false when a value cannot be written (a line break) or the
// installer failed.
bool WriteDataSource(const DataSourceForm& form);
// Opens "DSN=ZandrelDB" (with the password when one is given) and returns
// the driver's completed connection text; nothing when it did not open.
// The driver is named too: the driver manager keeps the data source's
// driver of its first open for the life of the process, so a second set-up
// with the other driver would reach the old one.
std::optional<std::string> OpenDataSource(bool bServer, std::string_view strPassword);
// The data source's "Servername"; nothing when its section cannot be read.
std::optional<std::string> ReadServerName();

struct StoredText {
    std::string strText;
    bool bServerNameUnread = false; // a server text lacked "SERVER=" and odbc.ini could not supply it
};
// The text the settings keep from a completed one: "DRIVER={...};" first,
// the "DSN=" part dropped, for a server "SERVER=" added from fnServerName
// when missing, and the form's password (when given) as "PWD=".
StoredText StoredConnectionText(std::string_view strCompleted, const DataSourceForm& form,
                                std::optional<std::string> (*fnServerName)() = ReadServerName);

} // namespace odbc_setup
