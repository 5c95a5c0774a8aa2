#pragma once
// The history graphs of a page as headless Chromium draws them: a probe
// script appended to the page reads every graph's boxes, tick labels and
// plotted line from the rendered document, in page pixels.
#include <QRectF>

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct DrawnTick {
    std::string strText;  // the label as drawn, e.g. "1,500 Mb/s"
    QRectF box;           // the label's drawn box, the font's ascent to its descent
    double dBaseline = 0; // the height of the label's baseline, which digits stand on
    double dY = 0;        // the height of the chart's grid line at the tick
};

struct DrawnGraph {
    std::string strChart; // the chart element's id
    QRectF frame;         // the inside of the bordered frame around the graph
    QRectF axis;          // the y axis's drawing, which clips its labels
    QRectF plot;          // the chart's drawing
    std::vector<DrawnTick> arrTicks;
    std::vector<double> arrLineY; // the line's points, in sample order (newest first)
};

// The fonts the page is drawn with: the faces fontconfig finds for the
// style's families, or those with the viewer's own substitutes
// (FontSubstitutes(): Verdana drawn by DejaVu Sans).
enum class GraphFonts {
    Installed,
    ViewerFaces
};

// Draws the page (with the chart scripts beside it) and reads its graphs;
// false with the reason when Chromium or the probe gave nothing.
bool ProbeGraphs(const std::string& strPage, GraphFonts fonts, std::vector<DrawnGraph>& arrGraphs,
                 std::string& strError);

// One page's drawing: its graphs, or why there are none.
struct GraphDrawing {
    bool bDrawn = false;
    std::vector<DrawnGraph> arrGraphs;
    std::string strError;
};
// Draws each page with its fonts, four Chromiums at a time.
std::vector<GraphDrawing> ProbePages(const std::vector<std::pair<std::string, GraphFonts>>& arrPages);

// The number a tick label reads as ("1,500 Mb/s": 1500); none when the
// text does not start with a number.
std::optional<double> TickValue(const std::string& strText);

// Whether the label's digits lie inside the axis's drawing, which clips
// it: its whole box across, from its box's top down to its baseline (the
// lowest label's descent, a slash's tail, may reach below the drawing).
bool TickShown(const DrawnGraph& graph, const DrawnTick& tick);

// The labels of the graph that do not show whole, each with its box and
// the axis's, for a failure message.
std::vector<std::string> ClippedTicks(const DrawnGraph& graph);

// The largest value the graph's labels read as.
double TopTick(const DrawnGraph& graph);

// The values of the line's points read against the labels shown whole
// (the lowest and the highest of them); none when fewer than two show.
std::optional<std::vector<double>> PlottedValues(const DrawnGraph& graph);
