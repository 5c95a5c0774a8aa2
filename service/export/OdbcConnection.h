// One ODBC connection through the driver manager: opened with a driver
// connect string (the driver never prompts), with autocommit off so that the
// caller groups its statements into transactions. It knows the driver's
// identifier quote and how the driver compares quoted names.
#pragma once

#include <string>
#include <string_view>

#include "service/export/OdbcHandle.h"

class COdbcConnection {
public:
    COdbcConnection() = default;
    ~COdbcConnection();
    COdbcConnection(const COdbcConnection&) = delete;
    COdbcConnection& operator=(const COdbcConnection&) = delete;

    // Connects; false with LastError() holding the driver's diagnostic (any
    // password masked). The login time-out is 15 seconds.
    bool Open(const std::string& strConnect);
    // Rolls back what is not committed and disconnects.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    SQLHDBC Handle() const { return m_dbc.Get(); }

    // The end of the current transaction; false with LastError() set.
    bool Commit();
    void Rollback();

    // A name checked by IsSqlName, in the driver's identifier quotes (as it
    // is, when the driver has none).
    std::string QuoteName(std::string_view strName) const;
    // True when the database takes the two quoted names for one: letter case
    // counts only where the driver says quoted names are case-sensitive.
    bool SameName(std::string_view strA, std::string_view strB) const;
    // The driver's escape for "_" and "%" in catalog patterns (empty: none).
    const std::string& SearchEscape() const { return m_strSearchEscape; }

    const std::string& LastError() const { return m_strError; }
    void SetError(std::string strError) { m_strError = std::move(strError); }

private:
    COdbcHandle m_env;
    COdbcHandle m_dbc;
    bool m_bOpen = false;
    std::string m_strQuote;
    bool m_bCaseSensitive = true;
    std::string m_strSearchEscape;
    std::string m_strError;
};

// True for a plain identifier the export may use as a table or column name:
// a letter or "_", then up to 62 letters, digits or "_".
bool IsSqlName(std::string_view strName);
