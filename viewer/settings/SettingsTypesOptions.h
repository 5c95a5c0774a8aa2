#pragma once
// The "Types" page of "Types Options": which kinds of node the type
// scanner looks for, with "Check all" and "Uncheck all".
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>

#include <array>

class CSettingsTypesOptions : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsTypesOptions(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Types"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;
    void SetAll(bool bOn); // "Check all" and "Uncheck all"

    std::array<QCheckBox*, 4> m_arrBoxes {}; // 1001, 1002, 1004, 1014
};
