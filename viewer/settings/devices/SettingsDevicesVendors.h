#pragma once
// The "Vendors" page of the devices' "Exclude Options": a text list of
// sysObjectID prefixes whose input is an editable drop-down that offers,
// each time it opens, the identification of every device (each once, case
// ignored; prefixes of others too), sorted.
#include "viewer/settings/kit/SettingsTextListPage.h"

#include <QComboBox>

class CSettingsDevicesVendors : public CSettingsTextListPage {
    Q_OBJECT
public:
    explicit CSettingsDevicesVendors(const SettingsContext& context, QWidget* pParent = nullptr);

    // Empties the drop-down (list and text) and fills it from the devices.
    void FillVendors();

    QComboBox* m_pVendor; // 1058

protected:
    QString InputText() const override;
    bool InputReady() const override;
    void ClearInput() override;
};
