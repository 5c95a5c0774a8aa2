#pragma once
// The "Syslog" page of "SYSLOG Message Options": the standard priorities,
// or a chosen facility (Local0 to Local7) and severity (Emergency to
// Debug). Specific with no entry chosen (a stored value outside 0 to 7)
// stores 0, the first entry, never an invalid one.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>

class CSettingsAlertsSyslog : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsAlertsSyslog(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Syslog"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    QRadioButton* m_pStandard; // 1023
    QRadioButton* m_pSpecific; // 1024
    QComboBox* m_pFacility;    // 1058
    QComboBox* m_pSeverity;    // 1059

private:
    void EnableLists(bool bEnable);
    QButtonGroup m_form;
};
