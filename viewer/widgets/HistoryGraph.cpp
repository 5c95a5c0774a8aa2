/*
 * Writes the HTML and script text of pages with history graphs. The page head comes first, then
 * one of the two BuildHistoryGraph overloads appends the boxes and the script to the same string.
 * PortSamples picks the samples of one port, BuildSeries turns them into points, a maximum and
 * axis ticks through the value function of a GraphKind, and Labels turns them into times. A point
 * has the index of its sample as x, and the hover box looks up the time by it, so series and
 * labels must come from the same list in the same order.
 */
#include "viewer/widgets/HistoryGraph.h"

#include "common/text/DateTimeText.h"
#include "common/text/DecimalText.h"
#include "common/text/HtmlEscape.h"
#include "viewer/utils/AxisTicks.h"

#include <cmath>
#include <ctime>

namespace {

// The lines every graph page starts with, up to the hover boxes' lines.
constexpr std::string_view kGraphStyleStart =
    "<!DOCTYPE html>\r\n"
    "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />\r\n"
    "<style>.rickshaw_graph {position: relative;}</style>\r\n"
    "<style>.rickshaw_graph svg {display: block;overflow: hidden;}</style>\r\n"
    "<style>.rickshaw_graph .y_grid .tick,.rickshaw_graph .x_grid_d3 .tick {z-index: -1;stroke: gray;stroke-width: "
    "0.3px;}</style>\r\n"
    "<style>.rickshaw_graph .y_grid path,.rickshaw_graph .x_grid_d3 path  {display: none;}</style>\r\n"
    "<style>.rickshaw_graph .y_ticks path,.rickshaw_graph .x_ticks_d3 path {display: none;}</style>\r\n"
    "<style>.rickshaw_graph .y_ticks text,.rickshaw_graph .x_ticks_d3 text {font-family: Verdana;font-size: "
    "11px;pointer-events: none;}</style>\r\n"
    "<style>.rickshaw_graph .detail {pointer-events: none;position: absolute;top: 0;z-index: 2;background: "
    "black;bottom: 0;width: 1px;transition: opacity 0.25s linear;-moz-transition: opacity 0.25s linear;-o-transition: "
    "opacity 0.25s linear;-webkit-transition: opacity 0.25s linear;}</style>\r\n"
    "<style>.rickshaw_graph .detail.inactive {opacity: 0;}</style>\r\n"
    "<style>.rickshaw_graph .detail.active {opacity: 1;}</style>\r\n"
    "<style>.rickshaw_graph .detail .x_label {font-family: Verdana;\tfont-size: 11px;border-radius: 0px;padding: "
    "6px;opacity: 1;position: absolute;bottom: -25px;color: white;background: black;white-space: nowrap;}</style>\r\n"
    "<style>.rickshaw_graph .detail .x_label.left {left: 0;transform: translate(-50%,0);}</style>\r\n"
    "<style>.rickshaw_graph .detail .x_label.right {right: 0;transform: translate(50%,0);}</style>\r\n"
    "<style>.rickshaw_graph .detail .item.left {left: 0;}</style>\r\n"
    "<style>.rickshaw_graph .detail .item.right {right: 0;}</style>\r\n"
    "<style>.rickshaw_graph .detail .item.active {opacity: 1;background: white;}</style>\r\n";

// The rule stays open so that a border can go between it and kItemEnd: the single-graph head puts
// one there, while the four-graph head sets it in later rules per metric.
constexpr std::string_view kItemStart =
    "<style>.rickshaw_graph .detail .item {position: absolute;z-index: 2;opacity: 1;line-height: 12px;height: "
    "12px;padding: 3px;margin-top: -25px;margin-left: 15px;margin-right: 15px;white-space: nowrap;font-size: "
    "11px;font-family: Verdana;background-color: white;";
constexpr std::string_view kItemEnd =
    "-webkit-border-radius: 3px;-moz-border-radius: 3px;border-radius: 3px;}</style>\r\n";
// Both arrow starts end after "border-color: transparent" with the rule still open. The colours of
// two sides must come after it, or that shorthand would reset them and no arrow would show.
constexpr std::string_view kLeftArrowStart =
    "<style>.rickshaw_graph .detail .item.left:before {content: '';position: absolute;width: 0;height: 0;left: "
    "-17px;top: 5px;border: 8px solid;border-color: transparent;";
constexpr std::string_view kRightArrowStart =
    "<style>.rickshaw_graph .detail .item.right:before {content: '';position: absolute;width: 0;height: 0;right: "
    "-17px;top: 5px;border: 8px solid;border-color: transparent;";
// Lies over the coloured arrow: 8 px outside less 5 px of white inside leaves an edge of 3 px, as
// wide as the border of the box.
constexpr std::string_view kLeftArrowInner =
    "<style>.rickshaw_graph .detail .item.left:after {content: '';position: absolute;width: 0;height: 0;left: "
    "-10px;top: 8px;border: 5px solid;border-color: transparent;border-right-color: white;border-bottom-color: "
    "white;}</style>\r\n";
constexpr std::string_view kRightArrowInner =
    "<style>.rickshaw_graph .detail .item.right:after {content: '';position: absolute;width: 0;height: 0;right: "
    "-10px;top: 8px;border: 5px solid;border-color: transparent;border-left-color: white;border-bottom-color: "
    "white;}</style>\r\n";

// The width adds up: 27 px margin, 45 px y axis, 2 px chart border, 487 px graph and 27 px margin
// make 588. A change to one of them, here or in kChartStyle, AppendBox or AppendGraph, needs the
// others to follow.
constexpr std::string_view kBoxStart =
    "<div style=\"width:588px;height:200px;border:3px solid black\"><div id=\"chart_container\" "
    "style=\"float:left;position:relative;margin:27px\">\r\n";
constexpr std::string_view kChartStyle =
    "style=\"position: relative;left: 45px;border-left: 2px solid black;border-bottom:2px solid black;border-top: 1px "
    "solid #dfdfdf;";
constexpr std::string_view kScriptStart =
    "<script src=\"d3.v3.min.js\"></script>\r\n<script src=\"rickshaw.js\"></script>\r\n<script>\r\n";

// Widens a rendered graph's y-axis box to its widest tick label as the
// browser drew it, in whatever face it found for the style's font, and
// moves the chart right by as much, narrowing it so that it stays in its
// frame. A label ends 7 px left of the axis line (the 4 px tick and d3's
// 3 px padding); one pixel more keeps its last stroke clear of the clip.
constexpr std::string_view kFitYAxis =
    "function fitYAxis(graph, axis) {var width = 0; axis.vis.selectAll('text').each(function() {width = "
    "Math.max(width, this.getBBox().width);}); var extra = Math.ceil(width) + 8 - axis.width; if (extra <= 0) "
    "return; axis.element.parentNode.style.width = axis.width + extra + 'px'; graph.element.style.left = axis.width "
    "+ extra + 'px'; axis.setSize({width: axis.width + extra}); graph.setSize({width: graph.width - extra, height: "
    "graph.height}); graph.render();}\r\n";

// The rate of a sample that is the larger one by number; the transmit
// text when both read the same.
std::string_view LargerRate(const CPortStatItem& s)
{
    // Compared as text, "9.5" would beat "10.2". The returned view points into the sample and must
    // not outlive it.
    return ReadNumber(s.m_strRcvRate) > ReadNumber(s.m_strXmtRate) ? s.m_strRcvRate.View() : s.m_strXmtRate.View();
}

std::string UtilizationValue(const CPortStatItem& s)
{
    // Speed in bit/s times a percentage, divided by 100 and by 1,000,000, gives Mb/s, hence the
    // factor 0.00000001. A speed of 1000000000 at 25 % gives 250.000.
    return FormatFixed(ReadNumber(s.m_strSpeed) * ReadNumber(LargerRate(s)) * 0.00000001, 3);
}
std::string UsageValue(const CPortStatItem& s)
{
    return std::string(LargerRate(s));
}
std::string BroadcastsValue(const CPortStatItem& s)
{
    return s.m_strBcastRate.str();
}
std::string ErrorsValue(const CPortStatItem& s)
{
    return s.m_strErrRate.str();
}

// HistoryMetric values index this table, so the rows must keep the order of the enum. The name
// becomes part of element ids, CSS classes and script variables, so it must be a valid identifier
// that starts with a lower-case letter.
constexpr GraphKind kMetrics[HM_COUNT] = {
    {"utilization", " Mb/s", "#7896BE", "rgba(120,150,190,0.8)", UtilizationValue},
    {"usage", " %", "#96BE6E", "rgba(150,190,110,0.8)", UsageValue},
    {"broadcasts", " /s", "#FABE28", "rgba(250,190,40,0.8)", BroadcastsValue},
    {"errors", " /s", "#FA465A", "rgba(250,70,90,0.8)", ErrorsValue},
};

// The element ids and script variables of one graph.
struct GraphNames {
    // SingleNames and MetricNames fill these by position, so a new or moved member must be matched
    // in both.
    std::string strChart, strClass, strXAxis, strYAxis, strData, strGraph, strYAxisVar, strXAxisVar, strHover;
};

GraphNames SingleNames()
{
    return {"chart", "", "x_axis", "y_axis", "data", "graph", "yAxis", "xAxis", "hoverDetail"};
}

// "usage" gives usageChart, usage_graph, x_usageAxis, y_usageAxis, usageData, usageGraph,
// yUsageAxis, xUsageAxis and usageHoverDetail. The four sets share one page and one script scope,
// so they must not collide, and the class must match the selectors in BuildFourGraphPageHead.
GraphNames MetricNames(const GraphKind& kind)
{
    const std::string n = kind.pszName;
    std::string strUpper = n;
    strUpper[0] = static_cast<char>(strUpper[0] - 'a' + 'A');
    return {n + "Chart",      n + "_graph", "x_" + n + "Axis",       "y_" + n + "Axis",
            n + "Data",       n + "Graph",  "y" + strUpper + "Axis", "x" + strUpper + "Axis",
            n + "HoverDetail"};
}

// One graph's series: the points and the largest value.
struct GraphSeries {
    std::string strPoints;
    // Stands as the maximum when there are no samples or none is above zero.
    std::string strMax = "0";
    std::string strAxisMax, strDecimals, strTicks;
};

GraphSeries BuildSeries(const GraphKind& kind, const std::vector<const CPortStatItem*>& arrSamples)
{
    GraphSeries series;
    for (size_t i = 0; i < arrSamples.size(); ++i) {
        std::string strValue = kind.pfnValue(*arrSamples[i]);
        // Values compare as numbers, but the winning text is kept because BuildAxisTicks is given
        // text. For 3, 12.5 and 7 the maximum goes from "0" to "3" to "12.5"; an equal value later
        // on changes nothing.
        if (ReadNumber(series.strMax) < ReadNumber(strValue))
            series.strMax = strValue;
        if (i > 0)
            series.strPoints += ',';
        // x is the position in the list, not the time, so the points are evenly spaced however far
        // apart the samples were taken.
        series.strPoints +=
            "{x: " + FormatDecimal(static_cast<int64_t>(i)) + ", y: " + GraphScriptValue(strValue) + "}";
    }
    BuildAxisTicks(series.strMax, series.strAxisMax, series.strDecimals, series.strTicks);
    return series;
}

std::string Labels(const std::vector<const CPortStatItem*>& arrSamples)
{
    std::string strLabels;
    for (const CPortStatItem* pSample : arrSamples) {
        if (!strLabels.empty())
            strLabels += ',';
        AppendScriptString(strLabels, GraphTimeLabel(ReadDecimal(pSample->m_strTime)));
    }
    return strLabels;
}

void AppendBox(std::string& strPage, std::string_view strTitle, const GraphNames& names, bool bSingle)
{
    strPage += "<br><b>";
    AppendHtmlEscaped(strPage, strTitle);
    strPage += "</b><br>\r\n";
    strPage += kBoxStart;
    // The x axis counts in sample indices, and this hidden element keeps its labels off the page;
    // the times show in the hover box.
    strPage += "<div id=\"" + names.strXAxis + "\" style=\"display:none\"></div>\r\n";
    strPage += "<div id=\"" + names.strYAxis + "\" style=\"position:absolute;top:0;bottom:0;width:45px\"></div>\r\n";
    strPage += "<div id=\"" + names.strChart + "\" ";
    if (!bSingle)
        strPage += "class=\"" + names.strClass + "\" ";
    strPage += kChartStyle;
    strPage += bSingle ? "display:inline-block\"></div>\r\n" : "display: inline-block\"></div>\r\n";
    strPage += "</div></div>\r\n";
}

void AppendData(std::string& strPage, const GraphKind& kind, const GraphNames& names, const GraphSeries& series)
{
    strPage += "var " + names.strData + " = [{data: [" + series.strPoints + "], color: '" + kind.pszColour + "'}];\r\n";
}

void AppendGraph(std::string& strPage, const GraphNames& names, const GraphSeries& series)
{
    strPage += "var " + names.strGraph + " = new Rickshaw.Graph({element: document.getElementById(\"" + names.strChart
        + "\"), width: 487, height: 145, max: " + series.strAxisMax
        + ", interpolation: 'linear', renderer: 'area', stroke: true, series: " + names.strData + "});\r\n";
}

void AppendYAxis(std::string& strPage, const GraphKind& kind, const GraphNames& names, const GraphSeries& series)
{
    // Zero skips toFixed and stays a bare 0; other ticks get the decimals of the series, and then
    // commas separate the thousands. With 0 decimals and the unit " /s", 1500 shows as "1,500 /s".
    // The raw string carries the backslashes of the pattern through to the browser.
    strPage += "var " + names.strYAxisVar + " = new Rickshaw.Graph.Axis.Y({graph: " + names.strGraph + ", tickValues: ["
        + series.strTicks + "], orientation: 'left', tickFormat: function(y){if (y != 0) y = y.toFixed("
        + series.strDecimals + R"(); return y.toString().replace(/\B(?=(\d{3})+(?!\d))/g, ',') + ')" + kind.pszUnit
        + "';}, element: document.getElementById('" + names.strYAxis + "')});\r\n";
}

void AppendXAxis(std::string& strPage, const GraphNames& names)
{
    strPage += "var " + names.strXAxisVar + " = new Rickshaw.Graph.Axis.X({graph: " + names.strGraph
        + ", ticks: 10, element: document.getElementById('" + names.strXAxis + "')});\r\n";
}

void AppendHover(std::string& strPage, const GraphKind& kind, const GraphNames& names)
{
    strPage += "var " + names.strHover + " = new Rickshaw.Graph.HoverDetail({graph: " + names.strGraph
        + ", orientation: 'bottom', xFormatter: function(x) {return xValues[x];}, formatter: function(series, "
          "x, y) {return y + '"
        + kind.pszUnit + "';}});\r\n";
}

// Takes an optional minus, at least one digit and, if there is a point, at least one digit after
// it. So "7" and "-12.5" pass, while "", "-", "5.", ".5", "+5" and "1e3" do not.
bool IsPlainDecimal(std::string_view str)
{
    size_t i = !str.empty() && str[0] == '-' ? 1 : 0;
    const size_t nIntStart = i;
    while (i < str.size() && str[i] >= '0' && str[i] <= '9')
        ++i;
    if (i == nIntStart)
        return false;
    if (i == str.size())
        return true;
    if (str[i] != '.')
        return false;
    const size_t nFracStart = ++i;
    while (i < str.size() && str[i] >= '0' && str[i] <= '9')
        ++i;
    return i == str.size() && i > nFracStart;
}

} // namespace

const GraphKind& HistoryMetricKind(HistoryMetric metric)
{
    return kMetrics[metric];
}

std::string BuildGraphPageHead(std::string_view strHoverColour)
{
    const std::string c(strHoverColour);
    std::string strOut(kGraphStyleStart);
    strOut.append(kItemStart).append("border: 3px solid " + c + ";").append(kItemEnd);
    strOut.append(kLeftArrowStart).append("border-right-color: " + c + ";border-bottom-color: " + c + ";}</style>\r\n");
    strOut.append(kLeftArrowInner);
    strOut.append(kRightArrowStart).append("border-left-color: " + c + ";border-bottom-color: " + c + ";}</style>\r\n");
    strOut.append(kRightArrowInner);
    return strOut;
}

std::string BuildFourGraphPageHead()
{
    std::string strOut(kGraphStyleStart);
    strOut.append(kItemStart).append(kItemEnd);
    strOut.append(kLeftArrowStart).append("}</style>\r\n").append(kLeftArrowInner);
    strOut.append(kRightArrowStart).append("}</style>\r\n").append(kRightArrowInner);
    for (const GraphKind& kind : kMetrics)
        strOut += std::string("<style>.") + kind.pszName + "_graph .detail .item {border: 3px solid "
            + kind.pszHoverColour + ";}</style>\r\n";
    // These selectors weigh the same as the shared arrow rules that set the border transparent, so
    // they win only because they come later in the page.
    for (const GraphKind& kind : kMetrics)
        strOut += std::string("<style>.") + kind.pszName + "_graph .detail .item.left:before {border-right-color: "
            + kind.pszHoverColour + ";border-bottom-color: " + kind.pszHoverColour + ";}</style>\r\n";
    for (const GraphKind& kind : kMetrics)
        strOut += std::string("<style>.") + kind.pszName + "_graph .detail .item.right:before {border-left-color: "
            + kind.pszHoverColour + ";border-bottom-color: " + kind.pszHoverColour + ";}</style>\r\n";
    return strOut;
}

std::vector<const CPortStatItem*> PortSamples(const CObList<CMapStringToOb>& history, std::string_view strPortKey)
{
    std::vector<const CPortStatItem*> arrSamples;
    // The list gets pointers, not copies, so the history must stay unchanged while they are in
    // use. A snapshot without the port leaves no gap: the samples after it move up one index.
    for (const auto& pSnapshot : history) {
        if (const CPortStatItem* pSample = pSnapshot->Lookup(strPortKey))
            arrSamples.push_back(pSample);
    }
    return arrSamples;
}

std::string GraphTimeLabel(int64_t nSeconds)
{
    const time_t t = static_cast<time_t>(nSeconds);
    struct tm local { };
    // When the time cannot be converted, localtime_r returns null, the fields are not looked at
    // and the seconds stay as they are. Midnight is that of the time zone this process runs in.
    if (localtime_r(&t, &local) != nullptr && local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0)
        ++nSeconds;
    return FormatDateTimeText(nSeconds);
}

std::string GraphScriptValue(std::string_view strValue)
{
    // Passing the text through keeps its digits, where "%g" would cut 1234567.5 to 1.23457e+06.
    if (IsPlainDecimal(strValue))
        return std::string(strValue);
    const double d = ReadNumber(strValue);
    // The result goes into the script without quotes, where a text such as "inf" or "nan" is not a
    // number, so those become 0.
    return std::isfinite(d) ? FormatGeneral(d) : "0";
}

void BuildHistoryGraph(std::string& strPage, const GraphKind& kind, std::string_view strTitle,
                       const std::vector<const CPortStatItem*>& arrSamples)
{
    const GraphNames names = SingleNames();
    AppendBox(strPage, strTitle, names, true);
    strPage += kScriptStart;
    strPage += kFitYAxis;
    const GraphSeries series = BuildSeries(kind, arrSamples);
    strPage += "var xValues = [" + Labels(arrSamples) + "];\r\n";
    AppendData(strPage, kind, names, series);
    AppendGraph(strPage, names, series);
    AppendYAxis(strPage, kind, names, series);
    AppendXAxis(strPage, names);
    AppendHover(strPage, kind, names);
    // The axes are attached before this first render so that it draws their ticks. fitYAxis has to
    // follow it, because it measures labels already drawn.
    strPage += names.strGraph + ".render();\r\n";
    // With an axis of 45 px and a widest label of 50.2 px, extra is 51 + 8 - 45 = 14: the axis
    // grows to 59 px and the graph shrinks to 473 px, still 532 px together.
    strPage += "fitYAxis(" + names.strGraph + ", " + names.strYAxisVar + ");\r\n</script>\r\n";
}

void BuildHistoryGraph(std::string& strPage, const std::array<std::string, HM_COUNT>& arrTitles,
                       const std::vector<const CPortStatItem*>& arrSamples)
{
    std::array<GraphNames, HM_COUNT> arrNames;
    for (int m = 0; m < HM_COUNT; ++m) {
        arrNames[m] = MetricNames(kMetrics[m]);
        // The boxes must precede the script, which looks up their elements by id as it runs.
        AppendBox(strPage, arrTitles[m], arrNames[m], false);
    }
    strPage += kScriptStart;
    strPage += kFitYAxis;
    std::array<GraphSeries, HM_COUNT> arrSeries;
    // Results are stored by metric, so this order does not decide which box shows which series.
    for (const int m : {HM_USAGE, HM_ERRORS, HM_BROADCASTS, HM_UTILIZATION})
        arrSeries[m] = BuildSeries(kMetrics[m], arrSamples);
    // One list of labels serves the four graphs, since their series are built from the same
    // samples.
    strPage += "var xValues = [" + Labels(arrSamples) + "];\r\n";
    for (const int m : {HM_USAGE, HM_ERRORS, HM_BROADCASTS, HM_UTILIZATION})
        AppendData(strPage, kMetrics[m], arrNames[m], arrSeries[m]);
    for (int m = 0; m < HM_COUNT; ++m)
        AppendGraph(strPage, arrNames[m], arrSeries[m]);
    for (int m = 0; m < HM_COUNT; ++m)
        AppendYAxis(strPage, kMetrics[m], arrNames[m], arrSeries[m]);
    for (int m = 0; m < HM_COUNT; ++m)
        AppendXAxis(strPage, arrNames[m]);
    for (int m = 0; m < HM_COUNT; ++m)
        AppendHover(strPage, kMetrics[m], arrNames[m]);
    for (int m = 0; m < HM_COUNT; ++m)
        strPage += arrNames[m].strGraph + ".render();\r\n";
    for (int m = 0; m < HM_COUNT; ++m)
        strPage += "fitYAxis(" + arrNames[m].strGraph + ", " + arrNames[m].strYAxisVar + ");\r\n";
    strPage += "</script>\r\n";
}
