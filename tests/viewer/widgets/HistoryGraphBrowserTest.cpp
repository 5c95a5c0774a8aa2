// The history graphs as headless Chromium draws them, with the faces
// fontconfig finds for the style's Verdana and with the viewer's own
// (DejaVu Sans): every tick label shown whole, the top tick above the
// data, the chart inside its frame, and the plotted line reading the
// port history's rates on the labelled scale.
#include "tests/viewer/support/GraphProbe.h"
#include "tests/viewer/support/HeadlessChromium.h"
#include "viewer/utils/PageBuilder.h"
#include "viewer/widgets/HistoryGraph.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kPortKey = "0016E3000100/7";

// A port's traffic: its speed and the bytes per second of its samples,
// newest first.
struct RateCase {
    const char* pszName;
    double dSpeed; // bit/s
    std::vector<double> arrBytes;
};

const RateCase kRates[] = {
    {"node 0016E30B0001's port: 3,000 B/s on 1 Gb/s", 1e9, {3000, 2000, 1250, 2500}},
    {"60 Mb/s on 100 Mb/s", 1e8, {7500000, 3750000, 1250000}},
    {"950 Mb/s on 1 Gb/s", 1e9, {118750000, 62500000, 12500000}},
    {"12 Gb/s on 40 Gb/s", 4e10, {1500000000, 625000000, 125000000}},
};

double Mbps(double dBytes)
{
    return dBytes * 8 / 1e6;
}

// The receive rate of a sample as the port history holds it: per cent of
// the port's speed.
double Percent(double dBytes, double dSpeed)
{
    return dBytes * 8 * 100 / dSpeed;
}

CObList<CMapStringToOb> History(const RateCase& rate)
{
    CObList<CMapStringToOb> history;
    for (size_t i = 0; i < rate.arrBytes.size(); ++i) {
        auto pSample = std::make_unique<CPortStatItem>();
        pSample->m_strTime = std::to_string(1797242400 - 300 * static_cast<int64_t>(i));
        pSample->m_strSpeed = std::to_string(static_cast<int64_t>(rate.dSpeed));
        pSample->m_strRcvRate = QString::number(Percent(rate.arrBytes[i], rate.dSpeed), 'f', 6).toStdString();
        pSample->m_strXmtRate = "0";
        pSample->m_strErrRate = "0";
        pSample->m_strBcastRate = "12";
        auto pSnapshot = std::make_unique<CMapStringToOb>();
        pSnapshot->SetAt(kPortKey, std::move(pSample));
        history.AddTail(std::move(pSnapshot));
    }
    return history;
}

// The two graph blocks the pages write: one utilization graph (the port
// pages), or the four graphs of the node page and the views' port page.
enum class Block {
    Single,
    Four
};

std::string Page(const RateCase& rate, Block block)
{
    const CObList<CMapStringToOb> history = History(rate);
    const std::vector<const CPortStatItem*> arrSamples = PortSamples(history, kPortKey);
    const GraphKind& utilization = HistoryMetricKind(HM_UTILIZATION);
    std::string strPage =
        block == Block::Single ? BuildGraphPageHead(utilization.pszHoverColour) : BuildFourGraphPageHead();
    AppendReportHead(strPage, ReportHeading("core-1", "10.0.0.1", ""));
    if (block == Block::Single)
        BuildHistoryGraph(strPage, utilization, "Port utilization history", arrSamples);
    else
        BuildHistoryGraph(
            strPage,
            {"Port utilization history", "Port usage history", "Port broadcasts history", "Port errors history"},
            arrSamples);
    AppendPageEnd(strPage);
    return strPage;
}

struct Drawing : GraphDrawing {
    std::string strWhat;
    const RateCase* pRate = nullptr;
    Block block = Block::Single;
};

// Every rate in one graph with both face sets, and in the four graphs
// with the viewer's (the wider) faces; drawn once for the tests below.
const std::vector<Drawing>& Drawings()
{
    static const std::vector<Drawing> arrDrawings = [] {
        std::vector<Drawing> arr;
        std::vector<std::pair<std::string, GraphFonts>> arrPages;
        for (const RateCase& rate : kRates)
            for (const auto& [block, fonts] :
                 {std::pair(Block::Single, GraphFonts::Installed), std::pair(Block::Single, GraphFonts::ViewerFaces),
                  std::pair(Block::Four, GraphFonts::ViewerFaces)}) {
                Drawing& d = arr.emplace_back();
                d.strWhat = std::string(rate.pszName) + (block == Block::Single ? ", one graph" : ", four graphs")
                    + (fonts == GraphFonts::Installed ? ", installed faces" : ", viewer's faces");
                d.pRate = &rate;
                d.block = block;
                arrPages.emplace_back(Page(rate, block), fonts);
            }
        const std::vector<GraphDrawing> arrDrawn = ProbePages(arrPages);
        for (size_t i = 0; i < arr.size(); ++i)
            static_cast<GraphDrawing&>(arr[i]) = arrDrawn[i];
        return arr;
    }();
    return arrDrawings;
}

std::string Describe(const QRectF& r)
{
    return QString("(%1, %2, %3 x %4)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()).toStdString();
}

TEST(HistoryGraphBrowser, TickLabelsShowEveryDigit)
{
    std::string strWhy;
    if (!CanRunChromium(strWhy))
        GTEST_SKIP() << strWhy;

    for (const Drawing& d : Drawings()) {
        SCOPED_TRACE(d.strWhat);
        ASSERT_TRUE(d.bDrawn) << d.strError;
        ASSERT_EQ(d.arrGraphs.size(), d.block == Block::Single ? 1u : 4u);
        // The largest value of the graphs whose data the case gives.
        double dMaxMbps = 0;
        double dMaxPercent = 0;
        for (const double dBytes : d.pRate->arrBytes) {
            dMaxMbps = std::max(dMaxMbps, Mbps(dBytes));
            dMaxPercent = std::max(dMaxPercent, Percent(dBytes, d.pRate->dSpeed));
        }
        for (const DrawnGraph& graph : d.arrGraphs) {
            SCOPED_TRACE(graph.strChart);
            ASSERT_GE(graph.arrTicks.size(), 2u);
            for (const std::string& strClipped : ClippedTicks(graph))
                ADD_FAILURE() << strClipped;
            for (const DrawnTick& tick : graph.arrTicks)
                EXPECT_TRUE(TickValue(tick.strText)) << tick.strText;
            if (graph.strChart == "chart" || graph.strChart == "utilizationChart") {
                EXPECT_GE(TopTick(graph), dMaxMbps);
            } else if (graph.strChart == "usageChart") {
                EXPECT_GE(TopTick(graph), dMaxPercent);
            }
            // The chart keeps to the right of the labels and inside its frame.
            EXPECT_LE(graph.axis.right(), graph.plot.left() + 0.01);
            EXPECT_TRUE(graph.frame.contains(graph.plot))
                << "chart " << Describe(graph.plot) << ", frame " << Describe(graph.frame);
        }
    }
}

TEST(HistoryGraphBrowser, PlottedValuesAreTheHistoryRatesInMbps)
{
    std::string strWhy;
    if (!CanRunChromium(strWhy))
        GTEST_SKIP() << strWhy;

    for (const Drawing& d : Drawings()) {
        SCOPED_TRACE(d.strWhat);
        ASSERT_TRUE(d.bDrawn) << d.strError;
        ASSERT_FALSE(d.arrGraphs.empty());
        const DrawnGraph& graph = d.arrGraphs[0];
        ASSERT_TRUE(graph.strChart == "chart" || graph.strChart == "utilizationChart") << graph.strChart;
        const std::optional<std::vector<double>> values = PlottedValues(graph);
        if (!values) {
            ADD_FAILURE() << "fewer than two tick labels shown whole";
            continue;
        }
        ASSERT_EQ(values->size(), d.pRate->arrBytes.size());
        for (size_t i = 0; i < values->size(); ++i) {
            const double dExpected = Mbps(d.pRate->arrBytes[i]);
            EXPECT_NEAR((*values)[i], dExpected, dExpected * 0.01) << "sample " << i;
        }
    }
}

} // namespace
