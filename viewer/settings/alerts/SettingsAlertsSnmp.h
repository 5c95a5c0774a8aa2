#pragma once
// The "Snmp" page of "SNMP Traps Options": public experimental traps, or
// traps under a private enterprise id sent as SNMPv1 with a community or as
// SNMPv3 with the Snmp area's parameters.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

class CSettingsAlertsSnmp : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsAlertsSnmp(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Snmp"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    QRadioButton* m_pPublic;     // 1023
    QRadioButton* m_pEnterprise; // 1024
    QRadioButton* m_pV1;         // 1025
    QRadioButton* m_pV3;         // 1102
    QLineEdit* m_pCommunity;     // 1035
    QLineEdit* m_pEnterpriseId;  // 1036

private:
    QButtonGroup m_form;
    QButtonGroup m_version;
};
