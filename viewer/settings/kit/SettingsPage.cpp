/*
 * Supplies the defaults of a settings page: nothing loaded or written, leaving allowed, success
 * reported, and a modified flag that signals its changes.
 */
#include "viewer/settings/kit/SettingsPage.h"

CSettingsPage::CSettingsPage(QWidget* pParent)
    : QWidget(pParent)
{
}

void CSettingsPage::Load(const CZandrelDoc&)
{
}

bool CSettingsPage::CanLeave()
{
    return true;
}

void CSettingsPage::Apply(CZandrelDoc&)
{
}

bool CSettingsPage::ApplyOwn()
{
    return true;
}

void CSettingsPage::SetModified(bool bModified)
{
    // Announces only real changes, so a second edit emits nothing.
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    emit modifiedChanged(bModified);
}
