#pragma once
// The "Account" page of "Email Options": the SMTP server, port, sender,
// login, connection security and the server time-out (1 to 10 minutes,
// stored as the read-out's text). The password stays in a password field:
// never shown in the clear, never copied.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

class CSettingsAlertsAccount : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsAlertsAccount(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Account"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    QLineEdit* m_pServer;   // 1035
    QLineEdit* m_pPort;     // 1036
    QLineEdit* m_pSender;   // 1037
    QLineEdit* m_pUser;     // 1038
    QLineEdit* m_pPassword; // 1039
    QComboBox* m_pSecurity; // 1058: "None", "SSL", "TLS"
    QSlider* m_pTimeout;    // 1163
    QLabel* m_pMinutes;     // 1189: the slider's read-out
};
