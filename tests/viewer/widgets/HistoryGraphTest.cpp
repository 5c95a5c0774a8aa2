// The history graph pages: the four-graph page of a node, the single graph
// of a port, their series and the values the script gets.
#include "common/text/DateTimeText.h"
#include "common/text/HtmlEscape.h"
#include "viewer/widgets/HistoryGraph.h"
#include "viewer/utils/PageBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// The text with every LF made CR LF: the expected pages are written one
// line a line.
std::string Crlf(std::string_view str)
{
    // The raw string literals in this file hold bare LF, while the pages are compared with CR LF.
    // Every LF gets a CR put before it without a look at what stands ahead, so a text that already
    // holds CR LF would come out as CR CR LF: pass each text through once.
    std::string strOut;
    for (const char ch : str) {
        if (ch == '\n')
            strOut += '\r';
        strOut += ch;
    }
    return strOut;
}

// The text as a quoted script literal. The expected time labels are built with it, so the page
// test takes the quoting as given; the exact escapes are pinned in
// ScriptValuesAreNumbersAndLabelsAreStrings.
std::string Quoted(std::string_view str)
{
    std::string strOut;
    // The call adds to the end of its target and writes the quotes itself, so starting from an
    // empty string yields just the literal.
    AppendScriptString(strOut, str);
    return strOut;
}

// Builds a history by hand for the tests that compare a whole page. GoogleTest makes a new fixture
// object for each test, so m_history starts empty, which the test of the empty history relies on.
class HistoryGraphTest : public ::testing::Test {
protected:
    // Owns the snapshots and, through them, the samples. PortSamples hands back plain pointers to
    // samples, so the history must stay unchanged while a page is built from them.
    CObList<CMapStringToOb> m_history;

    // The midnight sample lies at midnight only with UTC as local time: 1797206400 is 20801 *
    // 86400. tzset makes the C library take up the new TZ. The setting belongs to the process and
    // stays after the test.
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    // A snapshot (added as the oldest so far) holding one sample of the key.
    void AddSample(const char* pszKey, int64_t nTime, const char* pszSpeed, const char* pszRcv, const char* pszXmt,
                   const char* pszErr, const char* pszBcast)
    {
        // The rates and the speed are stored as the texts given, without a check, so a test can
        // hand over empty or unreadable ones and see what the graph makes of them.
        auto pSample = std::make_unique<CPortStatItem>();
        pSample->m_strTime = std::to_string(nTime);
        pSample->m_strSpeed = pszSpeed;
        pSample->m_strRcvRate = pszRcv;
        pSample->m_strXmtRate = pszXmt;
        pSample->m_strErrRate = pszErr;
        pSample->m_strBcastRate = pszBcast;
        auto pSnapshot = std::make_unique<CMapStringToOb>();
        // The map takes over the sample here and the list takes over the snapshot below, so
        // neither pointer may be used after its move.
        pSnapshot->SetAt(pszKey, std::move(pSample));
        // Nothing is sorted here: a test has to add its samples from the newest to the oldest, and
        // the first one added for a port becomes x = 0.
        m_history.AddTail(std::move(pSnapshot));
    }
};

// The lines every graph page starts with, up to its hover box lines.
constexpr std::string_view kStyleStart = R"(<!DOCTYPE html>
<meta http-equiv="X-UA-Compatible" content="IE=edge" />
<style>.rickshaw_graph {position: relative;}</style>
<style>.rickshaw_graph svg {display: block;overflow: hidden;}</style>
<style>.rickshaw_graph .y_grid .tick,.rickshaw_graph .x_grid_d3 .tick {z-index: -1;stroke: gray;stroke-width: 0.3px;}</style>
<style>.rickshaw_graph .y_grid path,.rickshaw_graph .x_grid_d3 path  {display: none;}</style>
<style>.rickshaw_graph .y_ticks path,.rickshaw_graph .x_ticks_d3 path {display: none;}</style>
<style>.rickshaw_graph .y_ticks text,.rickshaw_graph .x_ticks_d3 text {font-family: Verdana;font-size: 11px;pointer-events: none;}</style>
<style>.rickshaw_graph .detail {pointer-events: none;position: absolute;top: 0;z-index: 2;background: black;bottom: 0;width: 1px;transition: opacity 0.25s linear;-moz-transition: opacity 0.25s linear;-o-transition: opacity 0.25s linear;-webkit-transition: opacity 0.25s linear;}</style>
<style>.rickshaw_graph .detail.inactive {opacity: 0;}</style>
<style>.rickshaw_graph .detail.active {opacity: 1;}</style>
<style>.rickshaw_graph .detail .x_label {font-family: Verdana;	font-size: 11px;border-radius: 0px;padding: 6px;opacity: 1;position: absolute;bottom: -25px;color: white;background: black;white-space: nowrap;}</style>
<style>.rickshaw_graph .detail .x_label.left {left: 0;transform: translate(-50%,0);}</style>
<style>.rickshaw_graph .detail .x_label.right {right: 0;transform: translate(50%,0);}</style>
<style>.rickshaw_graph .detail .item.left {left: 0;}</style>
<style>.rickshaw_graph .detail .item.right {right: 0;}</style>
<style>.rickshaw_graph .detail .item.active {opacity: 1;background: white;}</style>
)";

// The four graphs share the shape of the box, while the border and arrow colours hang on the class
// of each chart, such as utilization_graph. The one-graph page has no such classes and holds its
// colour in the shared rules. The :before triangle is the coloured edge of the arrow and the
// smaller white :after triangle its filling, so each side needs its own colour rule: border-right
// for a left item, border-left for a right one.
constexpr std::string_view kFourGraphHover =
    R"(<style>.rickshaw_graph .detail .item {position: absolute;z-index: 2;opacity: 1;line-height: 12px;height: 12px;padding: 3px;margin-top: -25px;margin-left: 15px;margin-right: 15px;white-space: nowrap;font-size: 11px;font-family: Verdana;background-color: white;-webkit-border-radius: 3px;-moz-border-radius: 3px;border-radius: 3px;}</style>
<style>.rickshaw_graph .detail .item.left:before {content: '';position: absolute;width: 0;height: 0;left: -17px;top: 5px;border: 8px solid;border-color: transparent;}</style>
<style>.rickshaw_graph .detail .item.left:after {content: '';position: absolute;width: 0;height: 0;left: -10px;top: 8px;border: 5px solid;border-color: transparent;border-right-color: white;border-bottom-color: white;}</style>
<style>.rickshaw_graph .detail .item.right:before {content: '';position: absolute;width: 0;height: 0;right: -17px;top: 5px;border: 8px solid;border-color: transparent;}</style>
<style>.rickshaw_graph .detail .item.right:after {content: '';position: absolute;width: 0;height: 0;right: -10px;top: 8px;border: 5px solid;border-color: transparent;border-left-color: white;border-bottom-color: white;}</style>
<style>.utilization_graph .detail .item {border: 3px solid rgba(120,150,190,0.8);}</style>
<style>.usage_graph .detail .item {border: 3px solid rgba(150,190,110,0.8);}</style>
<style>.broadcasts_graph .detail .item {border: 3px solid rgba(250,190,40,0.8);}</style>
<style>.errors_graph .detail .item {border: 3px solid rgba(250,70,90,0.8);}</style>
<style>.utilization_graph .detail .item.left:before {border-right-color: rgba(120,150,190,0.8);border-bottom-color: rgba(120,150,190,0.8);}</style>
<style>.usage_graph .detail .item.left:before {border-right-color: rgba(150,190,110,0.8);border-bottom-color: rgba(150,190,110,0.8);}</style>
<style>.broadcasts_graph .detail .item.left:before {border-right-color: rgba(250,190,40,0.8);border-bottom-color: rgba(250,190,40,0.8);}</style>
<style>.errors_graph .detail .item.left:before {border-right-color: rgba(250,70,90,0.8);border-bottom-color: rgba(250,70,90,0.8);}</style>
<style>.utilization_graph .detail .item.right:before {border-left-color: rgba(120,150,190,0.8);border-bottom-color: rgba(120,150,190,0.8);}</style>
<style>.usage_graph .detail .item.right:before {border-left-color: rgba(150,190,110,0.8);border-bottom-color: rgba(150,190,110,0.8);}</style>
<style>.broadcasts_graph .detail .item.right:before {border-left-color: rgba(250,190,40,0.8);border-bottom-color: rgba(250,190,40,0.8);}</style>
<style>.errors_graph .detail .item.right:before {border-left-color: rgba(250,70,90,0.8);border-bottom-color: rgba(250,70,90,0.8);}</style>
)";

// Six snapshots go in and five points come out in each series, numbered x = 0 to 4 from the
// newest. The values make each rule show in the page text: usage takes the larger direction,
// utilization also takes the speed, and a text that is no number counts as 0.
TEST_F(HistoryGraphTest, AFourGraphPageFromFiveSamples)
{
    // Newest first; the third sample lies at midnight; another port's
    // snapshot in between adds nothing.
    AddSample("0050C2000001/3", 1797242400, "100000000", "12.500", "3.250", "0", "4");
    // 1 % of 1 Gb/s is 10 Mb/s, so usage shows 1.000 and utilization 10.000 for the same sample.
    // The empty broadcast rate becomes 0.
    AddSample("0050C2000001/3", 1797242100, "1000000000", "1.000", "1.000", "0.5", "");
    // If this sample were taken, a sixth point would appear, and its 99 would stand far above the
    // broadcasts axis, which ends at 30.
    AddSample("0050C2000001/4", 1797242000, "100000000", "99", "99", "99", "99");
    // With receive 0 and transmit 75.125, usage is 75.125, so the receive rate alone is not
    // enough; the first sample, 12.500 and 3.250 giving 12.500, rules out the sum. At 100 Mb/s one
    // per cent is one Mb/s, hence the same number in the utilization data.
    AddSample("0050C2000001/3", 1797206400, "100000000", "0", "75.125", "2", "17");
    // Without a speed or a readable rate, usage falls to 0 and utilization to 0.000, yet the
    // sample keeps its place at x = 3. The error rate 1e2 reads as 100 and is the largest of its
    // series.
    AddSample("0050C2000001/3", 1797206100, "", "abc", "", "1e2", "3.5");
    // 5 % of 10 Mb/s is 0.5 Mb/s, written 0.500: utilization is calculated and gets three
    // decimals, while usage keeps the text 5 as it came.
    AddSample("0050C2000001/3", 1797205800, "10000000", "5", "2", "0", "1");

    // Each step adds to the end of strPage, so the order of calls is the order in the page: the
    // styles, the report head that opens the body, the graphs with their script, and the end that
    // closes the body.
    std::string strPage = BuildFourGraphPageHead();
    // Only the name pc-7 shows in the heading; the other two arguments leave nothing in the
    // expected page.
    AppendReportHead(strPage, ReportHeading("pc-7", "10.0.1.7", "00AA00000007"));
    // Titles go to graphs by their place: utilization, usage, broadcasts, errors. The data
    // variables of the script stand in another order (usage, errors, broadcasts, utilization),
    // which the expected text fixes as well.
    BuildHistoryGraph(
        strPage, {"Node utilization history", "Node usage history", "Node broadcasts history", "Node errors history"},
        PortSamples(m_history, "0050C2000001/3"));
    AppendPageEnd(strPage);

    // A midnight sample is labelled one second later, with its time.
    ASSERT_NE(FormatDateTimeText(1797206401), FormatDateTimeText(1797206400));
    // One label for each sample of the port, in the order of the points, because the hover box
    // looks its time up as xValues[x]. The check above is needed first: if the two times read the
    // same, the third label could not show that the second was added.
    const std::string strLabels = Quoted(FormatDateTimeText(1797242400)) + "," + Quoted(FormatDateTimeText(1797242100))
        + "," + Quoted(FormatDateTimeText(1797206401)) + "," + Quoted(FormatDateTimeText(1797206100)) + ","
        + Quoted(FormatDateTimeText(1797205800));
    // The widths add up: 588 less the margins of 27 on both sides is 534, which is 45 for the
    // axis, 2 for the chart's left border and 487 for the graph. fitYAxis keeps that sum when the
    // labels need more room: for a widest label of 50 the extra is 50 + 8 - 45 = 13, so the axis
    // grows to 58 and the graph shrinks to 474. Each axis ends above its data: 75.125 under 100,
    // 17 under 30, 100 under 150.
    const std::string strExpected =
        Crlf(kStyleStart) + Crlf(kFourGraphHover)
        + Crlf(
            R"(<style type="text/css">body{font-size:70%;font-family:tahoma;}h1{font-size:120%;font-family:tahoma;}</style>
<body><h1>Zandrel - report for pc-7</h1>
<br><b>Node utilization history</b><br>
<div style="width:588px;height:200px;border:3px solid black"><div id="chart_container" style="float:left;position:relative;margin:27px">
<div id="x_utilizationAxis" style="display:none"></div>
<div id="y_utilizationAxis" style="position:absolute;top:0;bottom:0;width:45px"></div>
<div id="utilizationChart" class="utilization_graph" style="position: relative;left: 45px;border-left: 2px solid black;border-bottom:2px solid black;border-top: 1px solid #dfdfdf;display: inline-block"></div>
</div></div>
<br><b>Node usage history</b><br>
<div style="width:588px;height:200px;border:3px solid black"><div id="chart_container" style="float:left;position:relative;margin:27px">
<div id="x_usageAxis" style="display:none"></div>
<div id="y_usageAxis" style="position:absolute;top:0;bottom:0;width:45px"></div>
<div id="usageChart" class="usage_graph" style="position: relative;left: 45px;border-left: 2px solid black;border-bottom:2px solid black;border-top: 1px solid #dfdfdf;display: inline-block"></div>
</div></div>
<br><b>Node broadcasts history</b><br>
<div style="width:588px;height:200px;border:3px solid black"><div id="chart_container" style="float:left;position:relative;margin:27px">
<div id="x_broadcastsAxis" style="display:none"></div>
<div id="y_broadcastsAxis" style="position:absolute;top:0;bottom:0;width:45px"></div>
<div id="broadcastsChart" class="broadcasts_graph" style="position: relative;left: 45px;border-left: 2px solid black;border-bottom:2px solid black;border-top: 1px solid #dfdfdf;display: inline-block"></div>
</div></div>
<br><b>Node errors history</b><br>
<div style="width:588px;height:200px;border:3px solid black"><div id="chart_container" style="float:left;position:relative;margin:27px">
<div id="x_errorsAxis" style="display:none"></div>
<div id="y_errorsAxis" style="position:absolute;top:0;bottom:0;width:45px"></div>
<div id="errorsChart" class="errors_graph" style="position: relative;left: 45px;border-left: 2px solid black;border-bottom:2px solid black;border-top: 1px solid #dfdfdf;display: inline-block"></div>
</div></div>
<script src="d3.v3.min.js"></script>
<script src="rickshaw.js"></script>
<script>
function fitYAxis(graph, axis) {var width = 0; axis.vis.selectAll('text').each(function() {width = Math.max(width, this.getBBox().width);}); var extra = Math.ceil(width) + 8 - axis.width; if (extra <= 0) return; axis.element.parentNode.style.width = axis.width + extra + 'px'; graph.element.style.left = axis.width + extra + 'px'; axis.setSize({width: axis.width + extra}); graph.setSize({width: graph.width - extra, height: graph.height}); graph.render();}
var xValues = [)")
        + strLabels + Crlf(R"(];
var usageData = [{data: [{x: 0, y: 12.500},{x: 1, y: 1.000},{x: 2, y: 75.125},{x: 3, y: 0},{x: 4, y: 5}], color: '#96BE6E'}];
var errorsData = [{data: [{x: 0, y: 0},{x: 1, y: 0.5},{x: 2, y: 2},{x: 3, y: 100},{x: 4, y: 0}], color: '#FA465A'}];
var broadcastsData = [{data: [{x: 0, y: 4},{x: 1, y: 0},{x: 2, y: 17},{x: 3, y: 3.5},{x: 4, y: 1}], color: '#FABE28'}];
var utilizationData = [{data: [{x: 0, y: 12.500},{x: 1, y: 10.000},{x: 2, y: 75.125},{x: 3, y: 0.000},{x: 4, y: 0.500}], color: '#7896BE'}];
var utilizationGraph = new Rickshaw.Graph({element: document.getElementById("utilizationChart"), width: 487, height: 145, max: 100, interpolation: 'linear', renderer: 'area', stroke: true, series: utilizationData});
var usageGraph = new Rickshaw.Graph({element: document.getElementById("usageChart"), width: 487, height: 145, max: 100, interpolation: 'linear', renderer: 'area', stroke: true, series: usageData});
var broadcastsGraph = new Rickshaw.Graph({element: document.getElementById("broadcastsChart"), width: 487, height: 145, max: 30, interpolation: 'linear', renderer: 'area', stroke: true, series: broadcastsData});
var errorsGraph = new Rickshaw.Graph({element: document.getElementById("errorsChart"), width: 487, height: 145, max: 150, interpolation: 'linear', renderer: 'area', stroke: true, series: errorsData});
var yUtilizationAxis = new Rickshaw.Graph.Axis.Y({graph: utilizationGraph, tickValues: [0,20,40,60,80,100], orientation: 'left', tickFormat: function(y){if (y != 0) y = y.toFixed(0); return y.toString().replace(/\B(?=(\d{3})+(?!\d))/g, ',') + ' Mb/s';}, element: document.getElementById('y_utilizationAxis')});
var yUsageAxis = new Rickshaw.Graph.Axis.Y({graph: usageGraph, tickValues: [0,20,40,60,80,100], orientation: 'left', tickFormat: function(y){if (y != 0) y = y.toFixed(0); return y.toString().replace(/\B(?=(\d{3})+(?!\d))/g, ',') + ' %';}, element: document.getElementById('y_usageAxis')});
var yBroadcastsAxis = new Rickshaw.Graph.Axis.Y({graph: broadcastsGraph, tickValues: [0,10,20,30], orientation: 'left', tickFormat: function(y){if (y != 0) y = y.toFixed(0); return y.toString().replace(/\B(?=(\d{3})+(?!\d))/g, ',') + ' /s';}, element: document.getElementById('y_broadcastsAxis')});
var yErrorsAxis = new Rickshaw.Graph.Axis.Y({graph: errorsGraph, tickValues: [0,50,100,150], orientation: 'left', tickFormat: function(y){if (y != 0) y = y.toFixed(0); return y.toString().replace(/\B(?=(\d{3})+(?!\d))/g, ',') + ' /s';}, element: document.getElementById('y_errorsAxis')});
var xUtilizationAxis = new Rickshaw.Graph.Axis.X({graph: utilizationGraph, ticks: 10, element: document.getElementById('x_utilizationAxis')});
var xUsageAxis = new Rickshaw.Graph.Axis.X({graph: usageGraph, ticks: 10, element: document.getElementById('x_usageAxis')});
var xBroadcastsAxis = new Rickshaw.Graph.Axis.X({graph: broadcastsGraph, ticks: 10, element: document.getElementById('x_broadcastsAxis')});
var xErrorsAxis = new Rickshaw.Graph.Axis.X({graph: errorsGraph, ticks: 10, element: document.getElementById('x_errorsAxis')});
var utilizationHoverDetail = new Rickshaw.Graph.HoverDetail({graph: utilizationGraph, orientation: 'bottom', xFormatter: function(x) {return xValues[x];}, formatter: function(series, x, y) {return y + ' Mb/s';}});
var usageHoverDetail = new Rickshaw.Graph.HoverDetail({graph: usageGraph, orientation: 'bottom', xFormatter: function(x) {return xValues[x];}, formatter: function(series, x, y) {return y + ' %';}});
var broadcastsHoverDetail = new Rickshaw.Graph.HoverDetail({graph: broadcastsGraph, orientation: 'bottom', xFormatter: function(x) {return xValues[x];}, formatter: function(series, x, y) {return y + ' /s';}});
var errorsHoverDetail = new Rickshaw.Graph.HoverDetail({graph: errorsGraph, orientation: 'bottom', xFormatter: function(x) {return xValues[x];}, formatter: function(series, x, y) {return y + ' /s';}});
utilizationGraph.render();
usageGraph.render();
broadcastsGraph.render();
errorsGraph.render();
fitYAxis(utilizationGraph, yUtilizationAxis);
fitYAxis(usageGraph, yUsageAxis);
fitYAxis(broadcastsGraph, yBroadcastsAxis);
fitYAxis(errorsGraph, yErrorsAxis);
</script>

</body>)");
    // Compared as one string, so markup, spaces, line ends and number formats all count, and a
    // change to the page needs the same change in the text above. No line end follows the closing
    // body tag.
    EXPECT_EQ(strPage, strExpected);
}

// With no samples there is no largest value to scale by, yet the axis still needs a height: it
// ends at 1 with a tick every 0.2. Such ticks are written with toFixed(1); the toFixed(0) of the
// whole-number axes would turn both 0.2 and 0.4 into 0.
TEST_F(HistoryGraphTest, AnEmptyHistoryDrawsTheAxisOfZero)
{
    // A kind made up for this test shows where its fields end up: the unit in the tick and hover
    // formats, the first colour in the series, the second in the hover box styles. The page holds
    // no class or id made from the name, as a single graph uses the plain ids chart, x_axis and
    // y_axis.
    const GraphKind kReceive {"receive", " %", "#7896BE", "rgba(120,150,190,0.8)",
                              [](const CPortStatItem& s) { return s.m_strRcvRate.str(); }};
    // The hover colour is needed here already, because the box is styled in the page head, ahead
    // of the graph that uses it.
    std::string strPage = BuildGraphPageHead(kReceive.pszHoverColour);
    BuildHistoryGraph(strPage, kReceive, "Port receive history", PortSamples(m_history, "0050C2000001/3"));
    // The report head and the page end are not called in this test, so the text has no body tags
    // and stops with the line end after the script. The chart's style says display:inline-block
    // without the space that the four-graph page has; the comparison is exact, so the two must not
    // be evened out.
    const std::string strExpected =
        Crlf(kStyleStart)
        + Crlf(
            R"(<style>.rickshaw_graph .detail .item {position: absolute;z-index: 2;opacity: 1;line-height: 12px;height: 12px;padding: 3px;margin-top: -25px;margin-left: 15px;margin-right: 15px;white-space: nowrap;font-size: 11px;font-family: Verdana;background-color: white;border: 3px solid rgba(120,150,190,0.8);-webkit-border-radius: 3px;-moz-border-radius: 3px;border-radius: 3px;}</style>
<style>.rickshaw_graph .detail .item.left:before {content: '';position: absolute;width: 0;height: 0;left: -17px;top: 5px;border: 8px solid;border-color: transparent;border-right-color: rgba(120,150,190,0.8);border-bottom-color: rgba(120,150,190,0.8);}</style>
<style>.rickshaw_graph .detail .item.left:after {content: '';position: absolute;width: 0;height: 0;left: -10px;top: 8px;border: 5px solid;border-color: transparent;border-right-color: white;border-bottom-color: white;}</style>
<style>.rickshaw_graph .detail .item.right:before {content: '';position: absolute;width: 0;height: 0;right: -17px;top: 5px;border: 8px solid;border-color: transparent;border-left-color: rgba(120,150,190,0.8);border-bottom-color: rgba(120,150,190,0.8);}</style>
<style>.rickshaw_graph .detail .item.right:after {content: '';position: absolute;width: 0;height: 0;right: -10px;top: 8px;border: 5px solid;border-color: transparent;border-left-color: white;border-bottom-color: white;}</style>
<br><b>Port receive history</b><br>
<div style="width:588px;height:200px;border:3px solid black"><div id="chart_container" style="float:left;position:relative;margin:27px">
<div id="x_axis" style="display:none"></div>
<div id="y_axis" style="position:absolute;top:0;bottom:0;width:45px"></div>
<div id="chart" style="position: relative;left: 45px;border-left: 2px solid black;border-bottom:2px solid black;border-top: 1px solid #dfdfdf;display:inline-block"></div>
</div></div>
<script src="d3.v3.min.js"></script>
<script src="rickshaw.js"></script>
<script>
function fitYAxis(graph, axis) {var width = 0; axis.vis.selectAll('text').each(function() {width = Math.max(width, this.getBBox().width);}); var extra = Math.ceil(width) + 8 - axis.width; if (extra <= 0) return; axis.element.parentNode.style.width = axis.width + extra + 'px'; graph.element.style.left = axis.width + extra + 'px'; axis.setSize({width: axis.width + extra}); graph.setSize({width: graph.width - extra, height: graph.height}); graph.render();}
var xValues = [];
var data = [{data: [], color: '#7896BE'}];
var graph = new Rickshaw.Graph({element: document.getElementById("chart"), width: 487, height: 145, max: 1, interpolation: 'linear', renderer: 'area', stroke: true, series: data});
var yAxis = new Rickshaw.Graph.Axis.Y({graph: graph, tickValues: [0,0.2,0.4,0.6,0.8,1], orientation: 'left', tickFormat: function(y){if (y != 0) y = y.toFixed(1); return y.toString().replace(/\B(?=(\d{3})+(?!\d))/g, ',') + ' %';}, element: document.getElementById('y_axis')});
var xAxis = new Rickshaw.Graph.Axis.X({graph: graph, ticks: 10, element: document.getElementById('x_axis')});
var hoverDetail = new Rickshaw.Graph.HoverDetail({graph: graph, orientation: 'bottom', xFormatter: function(x) {return xValues[x];}, formatter: function(series, x, y) {return y + ' %';}});
graph.render();
fitYAxis(graph, yAxis);
</script>
)");
    // The labels and the points come out as empty arrays instead of being left out, so the script
    // lines that name xValues and data still find them.
    EXPECT_EQ(strPage, strExpected);
}

TEST(HistoryGraph, ScriptValuesAreNumbersAndLabelsAreStrings)
{
    // Plain decimal texts stay byte for byte; anything else is the number
    // it reads as, so that no text can break or extend the script.
    const std::pair<const char*, const char*> kValues[] = {
        {"12.500", "12.500"}, {"-3", "-3"},  {"0", "0"},   {"", "0"},    {"abc", "0"}, {"1e2", "100"},
        {"5.", "5"},          {".5", "0.5"}, {"inf", "0"}, {"nan", "0"}, {"+7", "7"},  {"1);alert(1", "1"},
    };
    // Numbers go into the script without quotes, so the text itself must be a number there. 12.500
    // keeps its zeros, while 5. and .5 are rewritten as 5 and 0.5. Reading stops at the first
    // character that does not fit, so 1);alert(1 leaves 1. A text without a finite number, such as
    // abc, inf or nan, gives 0.
    for (const auto& [pszIn, pszOut] : kValues)
        EXPECT_EQ(GraphScriptValue(pszIn), pszOut) << pszIn;

    // A text with nothing to escape only gets the single quotes around it.
    EXPECT_EQ(Quoted("14.12.2026 10:00:01"), "'14.12.2026 10:00:01'");
    EXPECT_EQ(Quoted("a'b\"c\\d</script>\n\xe2\x80\xa8"),
              "'a\\u0027b\\u0022c\\u005cd\\u003c/script\\u003e\\u000a\\u2028'");
}

} // namespace
