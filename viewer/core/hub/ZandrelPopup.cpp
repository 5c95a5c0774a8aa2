/*
 * Picks the alert keys to pop up by comparing a snapshot with a remembered last key, which a first
 * snapshot or a changed server path resets to the snapshot's baseline.
 */
#include "viewer/core/hub/ZandrelPopup.h"

#include "common/records/AlertKey.h"

#include <algorithm>

std::vector<std::string> CZandrelPopup::SelectNewAlerts(const HubAlerts& alerts, bool bViewAdvanced,
                                                        bool bViewPopupAlerts)
{
    std::vector<std::string> arrKeys;
    // Alerts read from no server (none loaded yet) start nothing.
    if (alerts.m_strServerPath.empty())
        return arrKeys;
    if (!m_bStarted || alerts.m_strServerPath != m_strServerPath) {
        m_bStarted = true;
        m_strServerPath = alerts.m_strServerPath;
        m_strLastAlertKey = alerts.m_strBaselineKey;
    }
    // Follows the reset, so a server switch registers even while pop-ups are off.
    if (!bViewAdvanced || !bViewPopupAlerts)
        return arrKeys;
    for (const auto& [strKey, pAlert] : alerts.m_map) {
        if (m_strLastAlertKey.empty() || AlertKeyLess(m_strLastAlertKey, strKey))
            arrKeys.emplace_back(strKey);
    }
    std::sort(arrKeys.begin(), arrKeys.end(),
              [](const std::string& a, const std::string& b) { return AlertKeyLess(a, b); });
    // With nothing new the last key must stay, and back() needs a non-empty vector.
    if (!arrKeys.empty())
        m_strLastAlertKey = arrKeys.back();
    return arrKeys;
}
