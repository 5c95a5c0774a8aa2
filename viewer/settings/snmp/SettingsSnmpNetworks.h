#pragma once
// The "Networks" page of "SNMPv3 Options": SNMPv3 for all devices, or for
// devices on the listed networks (address and mask). The rows alone decide
// what is stored: no row means all devices.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

class CIpAddressEdit;
class CLinkLabel;

class CSettingsSnmpNetworks : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsSnmpNetworks(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Networks"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    QRadioButton* m_pAll;       // 1023
    QRadioButton* m_pSpecific;  // 1024
    CIpAddressEdit* m_pAddress; // 1059
    CIpAddressEdit* m_pMask;    // 1060
    QPushButton* m_pAdd;        // 1040
    QTreeWidget* m_pList;       // 1039
    CLinkLabel* m_pRemove;      // 1042

private:
    void OnAdd();

    const SettingsContext& m_context;
};
