#include "viewer/views/performance/TopTenRanking.h"

#include "common/settings/PreferredAddress.h"
#include "common/text/DecimalText.h"
#include "viewer/core/HubSnapshots.h"
#include "viewer/core/ViewerSettings.h"
#include "viewer/views/controls/MapDetailText.h"
#include "viewer/views/network/MapLayerRules.h"

#include <algorithm>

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

// The values a port offers to the eight charts; a chart without an offer
// gets nothing from the port.
struct PortOffers {
    std::array<double, TOP_CHARTS> arrValues {};
    std::array<std::string_view, TOP_CHARTS> arrTimes {};
    std::array<bool, TOP_CHARTS> arrOffered {};

    void Offer(int nChart, double dValue, std::string_view strTime)
    {
        arrValues[size_t(nChart)] = dValue;
        arrTimes[size_t(nChart)] = strTime;
        arrOffered[size_t(nChart)] = true;
    }
};

PortOffers OffersOf(const CDbItem& port)
{
    PortOffers offers;
    const double dSpeed = ReadNumber(port.m_strPortSpeed);
    const std::string_view strLastSeen = port.m_strPortLastSeen;
    const double dReceive = ReadNumber(port.m_strRcvRate);
    const double dTransmit = ReadNumber(port.m_strXmtRate);
    switch (BusierSide(dReceive, dTransmit)) {
    case Side::Receive:
        offers.Offer(TOP_UTILIZATION, dReceive * dSpeed * kPercentToMbit, strLastSeen);
        offers.Offer(TOP_USAGE, dReceive, strLastSeen);
        break;
    case Side::Transmit:
        offers.Offer(TOP_UTILIZATION, dTransmit * dSpeed * kPercentToMbit, strLastSeen);
        offers.Offer(TOP_USAGE, dTransmit, strLastSeen);
        break;
    case Side::None:
        break;
    }
    const double dMaxReceive = ReadNumber(port.m_strMaxRcvRate);
    const double dMaxTransmit = ReadNumber(port.m_strMaxXmtRate);
    switch (BusierSide(dMaxReceive, dMaxTransmit)) {
    case Side::Receive:
        offers.Offer(TOP_UTILIZATION_MAX, dMaxReceive * dSpeed * kPercentToMbit, port.m_strMaxRcvTime);
        offers.Offer(TOP_USAGE_MAX, dMaxReceive, port.m_strMaxRcvTime);
        break;
    case Side::Transmit:
        offers.Offer(TOP_UTILIZATION_MAX, dMaxTransmit * dSpeed * kPercentToMbit, port.m_strMaxXmtTime);
        offers.Offer(TOP_USAGE_MAX, dMaxTransmit, port.m_strMaxXmtTime);
        break;
    case Side::None:
        break;
    }
    const struct {
        int nChart;
        std::string_view strValue;
        std::string_view strTime;
    } arrCounts[] = {{TOP_BROADCASTS, port.m_strBcastRate, strLastSeen},
                     {TOP_BROADCASTS_MAX, port.m_strMaxBcastRate, port.m_strMaxBcastTime},
                     {TOP_ERRORS, port.m_strErrRate, strLastSeen},
                     {TOP_ERRORS_MAX, port.m_strMaxErrRate, port.m_strMaxErrTime}};
    for (const auto& count : arrCounts) {
        const double dValue = ReadNumber(count.strValue);
        if (dValue > 0)
            offers.Offer(count.nChart, dValue, count.strTime);
    }
    return offers;
}

} // namespace

bool TakesTopBar(const TopChart& chart, double dValue)
{
    return chart.size() < kTopBars || chart.back().dValue < dValue;
}

void InsertTopBar(TopChart& chart, double dValue, std::string_view strTime, std::string strDetail, std::string strLabel,
                  std::string strKey)
{
    const auto itPlace =
        std::find_if(chart.begin(), chart.end(), [dValue](const TopBar& bar) { return bar.dValue < dValue; });
    if (itPlace == chart.end() && chart.size() >= kTopBars)
        return;
    if (!strTime.empty())
        AppendDetailPair(strDetail, "Last seen", DetailDateTime(strTime));
    chart.insert(itPlace, TopBar {dValue, std::move(strDetail), std::move(strLabel), std::move(strKey)});
    if (chart.size() > kTopBars)
        chart.resize(kTopBars);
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

TopCharts CTopTenRanking::RebuildCharts(std::string_view strSelected) const
{
    TopCharts charts;
    const bool bTrunking = m_options.m_bViewItemsTrunking != 0;
    const bool bUntrunking = m_options.m_bViewItemsUntrunking != 0;
    if (!bTrunking && !bUntrunking)
        return charts;
    const std::unordered_set<std::string> trunks = TrunkPorts(strSelected);
    std::string strKey;
    for (const auto& [strMapKey, pPort] : m_ports.m_map) {
        const CDbItem& port = *pPort;
        if (!strSelected.empty() && port.m_strPortDevice.View() != strSelected)
            continue;
        const CDbItem* pDevice = m_devices.m_map.Lookup(port.m_strPortDevice);
        if (!pDevice || !ShownPortKind(port.m_strPortType, m_options))
            continue;
        strKey.assign(port.m_strPortDevice.View()).append("/").append(port.m_strPortIfIndex.View());
        const bool bTrunk = trunks.contains(strKey);
        if (!(bTrunk ? bTrunking : bUntrunking))
            continue;
        const PortOffers offers = OffersOf(port);
        bool bPlace = false;
        for (int i = 0; i < TOP_CHARTS && !bPlace; ++i)
            bPlace = offers.arrOffered[size_t(i)] && TakesTopBar(charts[size_t(i)], offers.arrValues[size_t(i)]);
        // Most ports get no place: their texts are never made.
        if (!bPlace)
            continue;
        const std::string strName = DisplayName(*pDevice);
        const std::string_view strDescr = port.m_strPortDescr;
        std::string strLabel = strSelected.empty() ? strName + "\n" + std::string(strDescr) : std::string(strDescr);
        std::string strDetail;
        AppendDetailPair(strDetail, "Switch", strName);
        AppendDetailPairIfSet(strDetail, "Name", strDescr);
        AppendDetailPairIfSet(strDetail, "Alias", port.m_strPortAlias);
        AppendDetailPair(strDetail, "Speed", MapSpeedText(port.m_strPortSpeed));
        AppendDetailPairIfSet(strDetail, "Vlans", port.m_strPortVlans);
        for (int i = 0; i < TOP_CHARTS; ++i) {
            if (offers.arrOffered[size_t(i)])
                InsertTopBar(charts[size_t(i)], offers.arrValues[size_t(i)], offers.arrTimes[size_t(i)], strDetail,
                             strLabel, strKey);
        }
    }
    return charts;
}
