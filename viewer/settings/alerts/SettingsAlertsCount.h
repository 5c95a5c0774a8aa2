#pragma once
// The "General" page of "Alerts Options": how many days alerts are kept
// (1 to 999; off keeps them for ever, stored as 0) and the folder of the
// daily alert archive (empty: no archive).
#include "viewer/settings/kit/SettingsContext.h"
#include "viewer/settings/kit/SettingsPage.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

class CSettingsAlertsCount : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsAlertsCount(const SettingsContext& context, QWidget* pParent = nullptr);

    QString Caption() const override { return "General"; }
    void Load(const CZandrelDoc& doc) override;
    void Apply(CZandrelDoc& doc) override;

    QCheckBox* m_pKeep;     // 1001
    QSpinBox* m_pKeepDays;  // 1035 with 1053
    QCheckBox* m_pArchive;  // 1002
    QLineEdit* m_pFolder;   // 1036
    QPushButton* m_pBrowse; // 1040
    // Asks for a folder (empty: none chosen); tests replace it.
    std::function<QString()> m_fnPickFolder;

private:
    void SetArchive(bool bOn, const QString& strFolder);
};
