#pragma once
// The font families the viewer's look names, and the installed face that
// draws each of them (fonts-wine, fonts-liberation2, fonts-dejavu-core).
#include <span>

struct FontSubstitute {
    const char* pszFamily; // as the look names it
    const char* pszFace;   // the installed family that draws it
    int nStretch = 100;    // how wide the face is drawn: a narrow family's face is squeezed
};

std::span<const FontSubstitute> FontSubstitutes();

// The width (percent) a family's face is drawn at: 100 but for a narrow
// family drawn by a wider face.
int FontStretch(const char* pszFamily);

// Makes every family of the table resolve to its face. Call once after the
// application object exists.
void InstallFontSubstitutions();
