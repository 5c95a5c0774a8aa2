#pragma once
// The viewer's resource file (icons). It lives in a static library, so the
// program registers it once at start.

// Registers the resources; safe to call more than once.
void InitViewerResources();

// Resource path of the program's icon.
inline constexpr const char* kAppIconPath = ":/icons/zandrel.xpm";
