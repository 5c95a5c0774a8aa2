#pragma once
// The "Tables" page of "SQL Options": the columns of the four database
// tables and whether each keeps the rows of records that no longer exist.
#include "viewer/settings/access/SettingsAccessColumns.h"

class CSettingsAccessTables : public CSettingsAccessColumns {
public:
    explicit CSettingsAccessTables(const SettingsContext&, QWidget* pParent = nullptr)
        : CSettingsAccessColumns(ExportKind::Sql, pParent)
    {
    }
};
