#pragma once
// The monitor's panels: their links are CLinkLabel at 13 pixels.
class QLabel;

// The pixel height of the monitor's links.
inline constexpr int kMonitorLinkHeight = 13;
// A picture of the bars beside a link: a bitmap of the resources.
void SetMonitorPicture(QLabel& label, const char* pszBitmap);
