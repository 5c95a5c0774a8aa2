#pragma once
// The main frame's Options popup as the frame tests expect it.
#include <vector>

class CMainFrame;

// Checks the popup: "Settings", "Update Now", pszStartStop when not null,
// and the servers "Local" (the default) and "Other"; then chooses "Other"
// and checks that it connected with no message shown (arrMessages, filled
// by the frame's message hook).
void CheckOptionsPopup(CMainFrame& frame, const char* pszStartStop, const std::vector<unsigned>& arrMessages);
