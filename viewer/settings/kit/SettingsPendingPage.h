#pragma once
// A sheet's page whose class the page table does not hold yet: its tab
// names the class and it writes nothing.
#include "viewer/settings/kit/SettingsPage.h"

class CSettingsPendingPage : public CSettingsPage {
    Q_OBJECT
public:
    explicit CSettingsPendingPage(const char* pszClass, QWidget* pParent = nullptr);
    QString Caption() const override { return m_strCaption; }

private:
    QString m_strCaption;
};
