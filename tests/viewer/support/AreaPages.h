#pragma once
// The pages the main view took from the program's areas, as their own
// classes.
#include "viewer/ZandrelView.h"
#include "viewer/monitor/MonitorWnd.h"

// The view's devices and nodes monitor.
CMonitorWnd& MonitorPageOf(CZandrelView& view);
