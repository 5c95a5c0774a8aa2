#pragma once
// The export objects and their columns as the Access area offers them: per
// object (devices, ports, nodes, alerts) its name, description and columns
// in position order, for the HTML pages and the SQL tables (which differ
// only in the name of alerts column 0). A column list of the settings is
// positional: entry k is column k's name when exported, empty when not.
#include <array>
#include <span>
#include <string>
#include <vector>

class CZandrelDoc;

struct ExportColumn {
    const char* pszName;
    const char* pszDescription;
};

struct ExportObject {
    const char* pszName; // also the default page or table name
    const char* pszDescription;
    std::span<const ExportColumn> arrColumns; // the default list: all of them
    int nOffered;                             // how many the column page shows
};

enum class ExportKind {
    Html,
    Sql,
};

// Devices, ports, nodes, alerts: the order of the column page's list.
std::span<const ExportObject> ExportObjects(ExportKind kind);

// The settings' fields of one object of an export.
struct ExportFields {
    std::string* pName;
    std::vector<std::string>* pColumns;
    int32_t* pKeep; // SQL only
};
std::array<ExportFields, 4> ExportFieldsOf(CZandrelDoc& doc, ExportKind kind);

// What switching an export on writes: when any of the four names is empty
// all four become their defaults; each empty column list gets all its
// columns (and, for SQL, its keep flag 0). False when nothing changed.
bool FillExportDefaults(CZandrelDoc& doc, ExportKind kind);
