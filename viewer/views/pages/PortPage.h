#pragma once
// The page of one switch port that a bar of the performance view stands
// for: the port's details with its current and highest rates, what is
// connected through it (nodes learned on it, switches below and above),
// and the history graph of the view's metric, or the four graphs. Built
// from the hub's snapshots; every text is HTML-escaped, and the graphs get
// their labels and values only as script strings and numbers.
#include "viewer/core/hub/DataFileReads.h"
#include "viewer/widgets/HistoryGraph.h"

#include <string>
#include <string_view>

struct HubDevices;
struct HubNodes;
struct HubPorts;
class CZandrelDoc;

// The graph title of a metric: "Port utilization history" and so on.
const char* PortGraphTitle(HistoryMetric metric);

// strPortKey: "<device MAC>/<ifIndex>". pHistory: the port history as the
// view last loaded it (newest first), or null when port history is off: no
// graph. bFourGraphs: the four-graph block in place of the metric's graph.
// A port or device the hub no longer holds gives the page end alone.
std::string BuildPortPage(std::string_view strPortKey, HistoryMetric metric, const HubDevices& devices,
                          const HubPorts& ports, const HubNodes& nodes, const CZandrelDoc& settings,
                          const PortHistory* pHistory, bool bFourGraphs = false);
