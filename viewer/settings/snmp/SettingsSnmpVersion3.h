#pragma once
// The "Paramerts" page of "SNMPv3 Options": user, context, engine id, the
// authentication and privacy protocols with their passwords; OK stores
// the model 3 and the level the protocols give (authentication and
// privacy: 3; authentication alone: 2; neither: 1; privacy alone keeps
// the stored level). The passwords stay in password fields: never shown
// in the clear, never copied.
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QComboBox>
#include <QLineEdit>

class CSettingsSnmpVersion3 : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsSnmpVersion3(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "Paramerts"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    QLineEdit* m_pUser;         // 1035
    QLineEdit* m_pContext;      // 1036
    QLineEdit* m_pEngineId;     // 1037
    QComboBox* m_pAuthProtocol; // 1058: None 1, MD5 2, SHA 3
    QLineEdit* m_pAuthPassword; // 1038
    QComboBox* m_pPrivProtocol; // 1059: None 1, DES 2, 3DES 3, AES128 4
    QLineEdit* m_pPrivPassword; // 1039
};
