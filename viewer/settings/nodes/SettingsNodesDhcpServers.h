#pragma once
// The "Servers" page of the DHCP sheet: a text list of DHCP servers, each
// added by its address or by its name as the radio chooses.
#include "viewer/settings/kit/SettingsTextListPage.h"

#include <QRadioButton>

class CIpAddressEdit;

class CSettingsNodesDhcpServers : public CSettingsTextListPage {
    Q_OBJECT
public:
    explicit CSettingsNodesDhcpServers(const SettingsContext& context, QWidget* pParent = nullptr);

    QRadioButton* m_pByAddress; // 1023
    QRadioButton* m_pByName;    // 1024
    CIpAddressEdit* m_pAddress; // 1059
    QLineEdit* m_pName;         // 1035

protected:
    QString InputText() const override;
    bool InputReady() const override;
    void ClearInput() override;

private:
    void OnRadio();
};
