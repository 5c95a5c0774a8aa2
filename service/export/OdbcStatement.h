// One statement handle on an open connection: a statement run once, or
// prepared once and run for many rows with its parameters bound as texts
// (never written into the statement), the rows of a result read as texts,
// and the catalog's tables and columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "service/export/OdbcConnection.h"

class COdbcStatement {
public:
    // IsValid() is false when the connection gave no handle (LastError()
    // says why).
    explicit COdbcStatement(COdbcConnection& connection);

    bool IsValid() const { return m_stmt.IsValid(); }

    // Each returns false on failure with LastError() set: a result code
    // that SQL_SUCCEEDED refuses.
    bool ExecDirect(const std::string& strSql);
    bool Prepare(const std::string& strSql);
    // Runs the prepared statement with one text per "?", in order. The
    // texts are read only during the call.
    bool Execute(const std::vector<std::string>& arrParams);

    // The next row of the result: false at its end (bRow false) or on
    // failure (bRow false, LastError() set).
    bool Fetch(bool& bRow);
    // Column nColumn (from 1) of the current row as text; NULL reads empty.
    bool GetText(SQLUSMALLINT nColumn, std::string& strValue);
    // Ends the current result, so the handle can run the next statement.
    void CloseCursor();

    // Every table name of the catalog; and the column names of the tables
    // whose name the database takes for strTable (SameName).
    bool ListTables(std::vector<std::string>& arrNames);
    bool ListColumns(const std::string& strTable, std::vector<std::string>& arrNames);

    const std::string& LastError() const { return m_strError; }

private:
    bool Check(SQLRETURN rc);
    // The rows of the current result: column nName, only of rows whose
    // column nTable names strTable (no check when strTable is empty).
    bool ReadNames(SQLUSMALLINT nName, SQLUSMALLINT nTable, std::string_view strTable,
                   std::vector<std::string>& arrNames);

    COdbcConnection& m_connection;
    COdbcHandle m_stmt;
    std::vector<SQLLEN> m_arrLengths;
    std::string m_strError;
};
