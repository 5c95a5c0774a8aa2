// One pass of the database export on an open connection: the devices,
// ports, nodes and alerts tables, in this order, each brought in line with
// its records (CSqlTableSync). A table's failure is logged and the pass goes
// on with the next table.
//
// The maps are read under their locks a batch of records at a time, each
// record turned into its row's values under the lock; the rows are written
// with the lock released, then the pause runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "service/export/ExportCells.h"
#include "service/export/ExportSource.h"
#include "service/export/OdbcConnection.h"

class CZandrelDoc;

// The records read under the lock at a time.
inline constexpr size_t kSqlExportBatch = 256;

// The table's settings: its name, column list and keep flag; and its
// failure message.
const std::string& SqlTableName(const CZandrelDoc& doc, ExportTableKind nKind);
const std::vector<std::string>& SqlTableColumns(const CZandrelDoc& doc, ExportTableKind nKind);
bool SqlTableKeeps(const CZandrelDoc& doc, ExportTableKind nKind);
const char* SqlTableFailure(ExportTableKind nKind);

class CSqlExportPass {
public:
    CSqlExportPass(const CZandrelDoc& doc, const CExportSource& source, COdbcConnection& connection);

    // Called after every batch of records; returning false (the service
    // stops) ends the pass at once, rolling back what is not committed.
    std::function<bool()> m_fnPause;
    // The event log.
    std::function<void(const std::string&)> m_fnLog;

    // The four tables; false when a pause ended the pass.
    bool Run();
    // One table; false when a pause ended it.
    bool WriteTable(ExportTableKind nKind);

private:
    const CZandrelDoc& m_doc;
    CExportSource m_source;
    COdbcConnection& m_connection;
    CExportSettings m_settings;
};
