// Registration of the serialisable classes that each program's archives may
// carry. Call the program's function once at start, before any file is read.
#pragma once

// "CDbItem", "CAlertItem", "CRouteItem", "CPortStatItem", "CScanSwitchItem",
// "CScanDeviceItem" and "CMapStringToOb".
void RegisterServiceClasses();

// The service's classes without "CRouteItem" (the viewer never reads the
// routes map), and "CServerItem". The viewer's report classes are
// registered by the reports code.
void RegisterViewerClasses();
