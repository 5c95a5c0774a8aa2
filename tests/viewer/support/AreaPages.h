#pragma once
// The pages the main view took from the program's areas, as their own
// classes.
#include "viewer/ZandrelView.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/reports/alertlog/AlertsSummaryWnd.h"
#include "viewer/reports/alertlog/AlertsWnd.h"

// The view's devices and nodes monitor.
CMonitorWnd& MonitorPageOf(CZandrelView& view);
// The view's real-time alerts page.
CAlertsWnd& AlertsPageOf(CZandrelView& view);
// The view's alerts summary page.
CAlertsSummaryWnd& AlertsSummaryPageOf(CZandrelView& view);
