#pragma once
// Which alerts pop up: every alert of the hub newer than the newest one
// already shown or passed over, oldest first. Keys compare as alert keys
// (AlertKeyLess: seconds, then the number within the second, so ".9" comes
// before ".10"). The alerts of the first snapshot read from a server were
// there before the viewer looked and never pop up (HubAlerts'
// m_strBaselineKey); a switch to another server starts again from its
// first snapshot. No pop-up without "View Advanced" and "View Popup
// Alerts"; while they are off, nothing is passed over either.
//
// The GUI thread runs the selection on its timer and shows the keys one
// after another; a series stopped by the user passes over the rest of it.
#include "viewer/core/hub/HubSnapshots.h"

#include <string>
#include <vector>

class CZandrelPopup {
public:
    // The keys to show now, in ascending key order; they count as shown.
    std::vector<std::string> SelectNewAlerts(const HubAlerts& alerts, bool bViewAdvanced, bool bViewPopupAlerts);

    const std::string& LastAlertKey() const { return m_strLastAlertKey; }

private:
    std::string m_strServerPath;
    std::string m_strLastAlertKey;
    bool m_bStarted = false; // a snapshot of m_strServerPath was seen
};
