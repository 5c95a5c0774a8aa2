#include "viewer/views/performance/TopTenRanking.h"

#include "common/settings/PreferredAddress.h"
#include "common/text/DecimalText.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/core/hub/SpreadWork.h"
#include "viewer/core/config/ViewerSettings.h"
#include "viewer/views/controls/MapDetailText.h"
#include "viewer/views/network/MapLayerRules.h"

#include <algorithm>
#include <optional>

namespace {

// Percentages below this do not count as traffic.
constexpr double kLeastPercent = 0.01;
// Percent of a speed in bit/s to Mbit/s.
constexpr double kPercentToMbit = 1e-8;

// The side that supplies a port's utilization and usage: the receive side
// when it passes and is not below the transmit side (so it wins a tie),
// else the transmit side when it passes and is not below the receive side.
enum class Side {
    None,
    Receive,
    Transmit
};

Side BusierSide(double dReceive, double dTransmit)
{
    if (dReceive >= kLeastPercent && dReceive >= dTransmit)
        return Side::Receive;
    if (dTransmit >= kLeastPercent && dTransmit >= dReceive)
        return Side::Transmit;
    return Side::None;
}

// The values a port offers to the eight charts, and the text of the time
// that goes with each (an index of the port's texts); a chart without an
// offer gets nothing from the port.
struct PortOffers {
    std::array<double, TOP_CHARTS> arrValues {};
    std::array<size_t, TOP_CHARTS> arrTimes {};
    std::array<bool, TOP_CHARTS> arrOffered {};

    void Offer(int nChart, double dValue, size_t nTime)
    {
        arrValues[size_t(nChart)] = dValue;
        arrTimes[size_t(nChart)] = nTime;
        arrOffered[size_t(nChart)] = true;
    }
};

PortOffers OffersOf(const HubPortRates& rates)
{
    PortOffers offers;
    auto mbits = [&](double dPercent) { return dPercent * rates.dSpeed * kPercentToMbit; };
    constexpr size_t kLastSeen = CDbItemTexts::k_m_strPortLastSeen;
    switch (BusierSide(rates.dRcv, rates.dXmt)) {
    case Side::Receive:
        offers.Offer(TOP_UTILIZATION, mbits(rates.dRcv), kLastSeen);
        offers.Offer(TOP_USAGE, rates.dRcv, kLastSeen);
        break;
    case Side::Transmit:
        offers.Offer(TOP_UTILIZATION, mbits(rates.dXmt), kLastSeen);
        offers.Offer(TOP_USAGE, rates.dXmt, kLastSeen);
        break;
    case Side::None:
        break;
    }
    switch (BusierSide(rates.dMaxRcv, rates.dMaxXmt)) {
    case Side::Receive:
        offers.Offer(TOP_UTILIZATION_MAX, mbits(rates.dMaxRcv), CDbItemTexts::k_m_strMaxRcvTime);
        offers.Offer(TOP_USAGE_MAX, rates.dMaxRcv, CDbItemTexts::k_m_strMaxRcvTime);
        break;
    case Side::Transmit:
        offers.Offer(TOP_UTILIZATION_MAX, mbits(rates.dMaxXmt), CDbItemTexts::k_m_strMaxXmtTime);
        offers.Offer(TOP_USAGE_MAX, rates.dMaxXmt, CDbItemTexts::k_m_strMaxXmtTime);
        break;
    case Side::None:
        break;
    }
    const struct {
        int nChart;
        double dValue;
        size_t nTime;
    } arrCounts[] = {{TOP_BROADCASTS, rates.dBcast, kLastSeen},
                     {TOP_BROADCASTS_MAX, rates.dMaxBcast, CDbItemTexts::k_m_strMaxBcastTime},
                     {TOP_ERRORS, rates.dErr, kLastSeen},
                     {TOP_ERRORS_MAX, rates.dMaxErr, CDbItemTexts::k_m_strMaxErrTime}};
    for (const auto& count : arrCounts) {
        if (count.dValue > 0)
            offers.Offer(count.nChart, count.dValue, count.nTime);
    }
    return offers;
}

// The port's text of that index.
std::string_view TextOf(const CDbItem& port, size_t nIndex)
{
    CTextBlock::CCursor cursor(port.m_texts);
    std::string_view strText;
    for (size_t i = 0; i <= nIndex; ++i)
        strText = cursor.Next(i);
    return strText;
}

} // namespace

namespace {

// A port that can still win a place on a chart: its value there and the
// time that goes with it. Its texts are made only for the ports that win.
struct Candidate {
    double dValue = 0;
    size_t nTime = 0; // the index of the time's text
    const CDbItem* pPort = nullptr;
    const CDbItem* pDevice = nullptr;
};
// A chart's candidates, highest first, at most kTopBars.
using CandidateChart = std::vector<Candidate>;
using CandidateCharts = std::array<CandidateChart, TOP_CHARTS>;

template <class Bar>
bool Takes(const std::vector<Bar>& chart, double dValue)
{
    return chart.size() < kTopBars || chart.back().dValue < dValue;
}

// The place of a bar of the value: before the first lower bar; none (the
// end) on a full chart without one.
template <class Bar>
typename std::vector<Bar>::iterator PlaceOf(std::vector<Bar>& chart, double dValue)
{
    return std::find_if(chart.begin(), chart.end(), [dValue](const Bar& bar) { return bar.dValue < dValue; });
}

template <class Bar>
void PlaceBar(std::vector<Bar>& chart, typename std::vector<Bar>::iterator itPlace, Bar&& bar)
{
    chart.insert(itPlace, std::move(bar));
    if (chart.size() > kTopBars)
        chart.pop_back();
}

} // namespace

bool TakesTopBar(const TopChart& chart, double dValue)
{
    return Takes(chart, dValue);
}

void InsertTopBar(TopChart& chart, double dValue, std::string_view strTime, std::string strDetail, std::string strLabel,
                  std::string strKey)
{
    const auto itPlace = PlaceOf(chart, dValue);
    if (itPlace == chart.end() && chart.size() >= kTopBars)
        return;
    if (!strTime.empty())
        AppendDetailPair(strDetail, "Last seen", DetailDateTime(strTime));
    PlaceBar(chart, itPlace, TopBar {dValue, std::move(strDetail), std::move(strLabel), std::move(strKey)});
}

CTopTenRanking::CTopTenRanking(const HubDevices& devices, const HubPorts& ports,
                               const std::vector<std::string>& arrPreferred, const CViewerSettings& options)
    : m_devices(devices),
      m_ports(ports),
      m_arrPreferred(arrPreferred),
      m_options(options)
{
}

std::string CTopTenRanking::DeviceAddress(const CDbItem& device) const
{
    return PreferredAddress(device.m_strMac, device.m_strIpList, m_arrPreferred);
}

std::string CTopTenRanking::DisplayName(const CDbItem& device) const
{
    std::string strAddress = DeviceAddress(device);
    return m_options.m_bViewNames ? MapDeviceTitle(device, strAddress) : strAddress;
}

std::optional<std::string> CTopTenRanking::SelectedTitle(std::string_view strSelected) const
{
    if (strSelected.empty())
        return std::nullopt;
    const CDbItem* pDevice = m_devices.m_map.Lookup(strSelected);
    if (!pDevice)
        return std::nullopt;
    return DisplayName(*pDevice);
}

std::unordered_set<std::string> CTopTenRanking::TrunkPorts(std::string_view strSelected) const
{
    std::unordered_set<std::string> trunks;
    for (const auto& [strKey, pDevice] : m_devices.m_map) {
        const std::string_view strDownlink = pDevice->m_strDownlinkPort;
        if (strDownlink.empty())
            continue;
        if (strSelected.empty()) {
            trunks.emplace(pDevice->m_strUplinkPort.View());
            trunks.emplace(strDownlink);
        } else if (strKey == strSelected) {
            if (strDownlink.find(strSelected) == std::string_view::npos)
                trunks.emplace(pDevice->m_strUplinkPort.View());
        } else if (strDownlink.starts_with(strSelected)) {
            trunks.emplace(strDownlink);
        }
    }
    return trunks;
}

namespace {

// The winners' bars with their texts.
TopCharts Bars(const CTopTenRanking& ranking, const CandidateCharts& candidates, std::string_view strSelected)
{
    TopCharts charts;
    for (int c = 0; c < TOP_CHARTS; ++c) {
        for (const Candidate& candidate : candidates[size_t(c)]) {
            const CDbItem& port = *candidate.pPort;
            const std::string strName = ranking.DisplayName(*candidate.pDevice);
            const std::string_view strDescr = port.m_strPortDescr;
            std::string strDetail;
            AppendDetailPair(strDetail, "Switch", strName);
            AppendDetailPairIfSet(strDetail, "Name", strDescr);
            AppendDetailPairIfSet(strDetail, "Alias", port.m_strPortAlias);
            AppendDetailPair(strDetail, "Speed", MapSpeedText(port.m_strPortSpeed));
            AppendDetailPairIfSet(strDetail, "Vlans", port.m_strPortVlans);
            InsertTopBar(charts[size_t(c)], candidate.dValue, TextOf(port, candidate.nTime), std::move(strDetail),
                         strSelected.empty() ? strName + "\n" + std::string(strDescr) : std::string(strDescr),
                         std::string(port.m_strPortDevice.View()) + "/" + std::string(port.m_strPortIfIndex.View()));
        }
    }
    return charts;
}

} // namespace

TopCharts CTopTenRanking::RebuildCharts(std::string_view strSelected) const
{
    const bool bTrunking = m_options.m_bViewItemsTrunking != 0;
    const bool bUntrunking = m_options.m_bViewItemsUntrunking != 0;
    if (!bTrunking && !bUntrunking)
        return {};
    // With both on, the trunk filter passes every port.
    const bool bTrunkFilter = !(bTrunking && bUntrunking);
    const std::unordered_set<std::string> trunks =
        bTrunkFilter ? TrunkPorts(strSelected) : std::unordered_set<std::string>();

    // Ports are visited device by device, each device's ports in the ports
    // map's order, over the snapshot's array of their rates: a record is
    // read only for a port that would win a place.
    const std::vector<HubPortRates>& arrRates = m_ports.m_arrRates;
    const auto [nWalkFirst, nWalkEnd] =
        strSelected.empty() ? std::pair<size_t, size_t>(0, arrRates.size()) : m_ports.RatesOf(std::string(strSelected));
    // The trunk ports as records, so that a port is checked without
    // making its key.
    std::unordered_set<const CDbItem*> trunkPorts;
    for (const std::string& strKey : trunks) {
        if (const CDbItem* pPort = m_ports.m_map.Lookup(strKey))
            trunkPorts.insert(pPort);
    }

    // A port that passes the filters stays a candidate of a chart only
    // while it can still win a place there; the texts of a bar are made
    // for the winners alone, after the walk.
    auto rankPorts = [&](size_t nFirst, size_t nEnd, CandidateCharts& charts) {
        // The ports of a device lie together: its record is looked up once.
        std::string_view strLastDevice;
        const CDbItem* pLastDevice = nullptr;
        for (size_t n = nFirst; n < nEnd; ++n) {
            const HubPortRates& rates = arrRates[n];
            // The filters and the device look-up only for a port that
            // would win a place somewhere: most ports do not.
            const PortOffers offers = OffersOf(rates);
            bool bPlace = false;
            for (int i = 0; i < TOP_CHARTS && !bPlace; ++i)
                bPlace = offers.arrOffered[size_t(i)] && Takes(charts[size_t(i)], offers.arrValues[size_t(i)]);
            if (!bPlace)
                continue;
            const CDbItem& port = *rates.pPort;
            const std::string_view strDevice = port.m_strPortDevice;
            if (pLastDevice == nullptr || strDevice != strLastDevice) {
                pLastDevice = m_devices.m_map.Lookup(strDevice);
                strLastDevice = strDevice;
            }
            const CDbItem* pDevice = pLastDevice;
            if (!pDevice || !ShownPortKind(port.m_strPortType, m_options))
                continue;
            if (bTrunkFilter && trunkPorts.contains(&port) != bTrunking)
                continue;
            for (int i = 0; i < TOP_CHARTS; ++i) {
                CandidateChart& chart = charts[size_t(i)];
                const double dValue = offers.arrValues[size_t(i)];
                if (offers.arrOffered[size_t(i)] && Takes(chart, dValue))
                    PlaceBar(chart, PlaceOf(chart, dValue),
                             Candidate {dValue, offers.arrTimes[size_t(i)], &port, pDevice});
            }
        }
    };

    // A large network is ranked in slices side by side (reading the
    // records is what takes the time); the slices' charts then meet in
    // slice order, so that equal values keep the order of the walk.
    const size_t nVisits = nWalkEnd - nWalkFirst;
    const size_t nSlices = std::max<size_t>(nVisits / std::max<size_t>(m_nPortsPerSlice, 1), 1);
    std::vector<CandidateCharts> arrSlices(nSlices);
    SpreadWork(nSlices, 1, [&](size_t i, size_t, size_t) {
        rankPorts(nWalkFirst + nVisits * i / nSlices, nWalkFirst + nVisits * (i + 1) / nSlices, arrSlices[i]);
    });
    CandidateCharts charts = std::move(arrSlices[0]);
    for (size_t i = 1; i < nSlices; ++i) {
        for (int c = 0; c < TOP_CHARTS; ++c) {
            CandidateChart& chart = charts[size_t(c)];
            for (Candidate& candidate : arrSlices[i][size_t(c)]) {
                const auto itPlace = PlaceOf(chart, candidate.dValue);
                if (itPlace == chart.end() && chart.size() >= kTopBars)
                    break; // the slice's later bars are no higher
                PlaceBar(chart, itPlace, std::move(candidate));
            }
        }
    }
    return Bars(*this, charts, strSelected);
}
