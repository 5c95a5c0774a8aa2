#pragma once
// The links of the monitor's panels: plain-text labels in the link colour,
// "Tahoma" 13 underlined, with the pointing-hand cursor.
class QLabel;

void StyleMonitorLink(QLabel& label);
// A picture of the bars beside a link: a bitmap of the resources.
void SetMonitorPicture(QLabel& label, const char* pszBitmap);
