#pragma once
// The "Pages" page of "HTML Options": the columns of the four HTML pages.
#include "viewer/settings/access/SettingsAccessColumns.h"

class CSettingsAccessPages : public CSettingsAccessColumns {
public:
    explicit CSettingsAccessPages(const SettingsContext&, QWidget* pParent = nullptr)
        : CSettingsAccessColumns(ExportKind::Html, pParent)
    {
    }
};
