#pragma once
// The font families the viewer's look names, and the installed face that
// draws each of them (fonts-wine, fonts-liberation2, fonts-dejavu-core).
#include <span>

struct FontSubstitute {
    const char* pszFamily; // as the look names it
    const char* pszFace;   // the installed family that draws it
};

std::span<const FontSubstitute> FontSubstitutes();

// Makes every family of the table resolve to its face. Call once after the
// application object exists.
void InstallFontSubstitutions();
