/*
 * Fills a tab with a fixed notice and captions it from a class name.
 */
#include "viewer/settings/kit/SettingsPendingPage.h"

#include <QLabel>
#include <QVBoxLayout>

CSettingsPendingPage::CSettingsPendingPage(const char* pszClass, QWidget* pParent)
    : CSettingsPage(pParent)
{
    QString strName = pszClass;
    // Nine is the length of the prefix: "CSettingsVlansNames" becomes "VlansNames".
    if (strName.startsWith("CSettings"))
        strName.remove(0, 9);
    m_strCaption = strName;
    auto* pLayout = new QVBoxLayout(this);
    auto* pText = new QLabel("These settings are not available in this version.", this);
    pLayout->addWidget(pText);
    setMinimumSize(360, 240);
}
