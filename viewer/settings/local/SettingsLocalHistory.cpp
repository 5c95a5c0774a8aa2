/*
 * Shows two check boxes for the ports and nodes history statistics, which Load fills from the
 * viewer's settings and ApplyOwn writes back, with the boxes alone holding the choice in between.
 */
#include "viewer/settings/local/SettingsLocalHistory.h"

#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include <QGroupBox>
#include <QVBoxLayout>

using namespace settings_kit;

CSettingsLocalHistory::CSettingsLocalHistory(const SettingsContext& context, QWidget* pParent)
    : CSettingsPage(pParent),
      m_context(context)
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(
        Text("Use this option to select which performance history statistics will be displayed by the viewer.", this));
    auto* pGroup = new QGroupBox("Performance History", this);
    auto* pGroupLayout = new QVBoxLayout(pGroup);
    // The switches do not enable Apply; OK stores them.
    m_boxPorts = Check("Display ports history statistics", pGroup);
    m_boxNodes = Check("Display nodes history statistics", pGroup);
    pGroupLayout->addWidget(m_boxPorts);
    pGroupLayout->addWidget(m_boxNodes);
    pLayout->addWidget(pGroup);
    pLayout->addStretch();
}

void CSettingsLocalHistory::Load(const CZandrelDoc&)
{
    // Without a settings store the boxes stay as the constructor left them.
    if (!m_context.pViewerSettings)
        return;
    const CViewerSettings& settings = m_context.pViewerSettings->Settings();
    // Any value but 0 shows as checked; ApplyOwn writes a checked box as 1.
    m_boxPorts->setChecked(settings.m_bViewHistoryPorts != 0);
    m_boxNodes->setChecked(settings.m_bViewHistoryNodes != 0);
}

bool CSettingsLocalHistory::ApplyOwn()
{
    if (!m_context.pViewerSettings)
        return false;
    // Changes two members in place and leaves the other options as they are; SaveLocalSettings()
    // then stores the settings, and its result becomes the page's.
    CViewerSettings& settings = m_context.pViewerSettings->Edit();
    settings.m_bViewHistoryPorts = m_boxPorts->isChecked() ? 1 : 0;
    settings.m_bViewHistoryNodes = m_boxNodes->isChecked() ? 1 : 0;
    return m_context.pViewerSettings->SaveLocalSettings();
}
