#pragma once
// The "E-mail" page of "Email Options": the subject and body templates of
// alert mails, each used only while its box is ticked, and "Set default".
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

class CLinkLabel;

class CSettingsAlertsEmail : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsAlertsEmail(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "E-mail"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    QCheckBox* m_pSubjectBox;  // 1001
    QCheckBox* m_pBodyBox;     // 1002
    QLineEdit* m_pSubject;     // 1035
    QPlainTextEdit* m_pBody;   // 1036
    CLinkLabel* m_pSetDefault; // 1149
};
