/*
 * Goes once through the hub's ports and keeps, for each device, the largest usage and error rate
 * as the texts they are stored in.
 */
#include "viewer/details/DeviceMaxima.h"

#include "common/text/DecimalText.h"

namespace {

bool Holds(std::string_view strType, std::string_view strWord)
{
    return strType.find(strWord) != std::string_view::npos;
}

// Whether the bars count a port of this interface type, by its kind:
// Ethernet, wireless, virtual, then any other.
bool IsCounted(std::string_view strType, const CZandrelDoc& settings)
{
    // The first letter is left out so that "Ethernet" and "ethernet" both match; the first kind
    // that fits decides.
    if (Holds(strType, "csmacd") || Holds(strType, "thernet"))
        return settings.m_bBarsEthernetPorts != 0;
    if (Holds(strType, "80211") || Holds(strType, "ireless"))
        return settings.m_bBarsWirelessPorts != 0;
    if (Holds(strType, "irtual"))
        return settings.m_bBarsVirtualPorts != 0;
    return settings.m_bBarsOtherPorts != 0;
}

} // namespace

std::unordered_map<std::string, CDeviceMaxItem> BuildDeviceMaxima(const CObMap<CDbItem>& ports,
                                                                  const CZandrelDoc& settings)
{
    std::unordered_map<std::string, CDeviceMaxItem> maxima;
    for (const auto& [strKey, pPort] : ports) {
        if (!IsCounted(pPort->m_strPortType, settings))
            continue;
        // On equal rates the receive text is taken.
        const bool bTransmit = ReadNumber(pPort->m_strRcvRate) < ReadNumber(pPort->m_strXmtRate);
        const std::string_view strUsage = bTransmit ? pPort->m_strXmtRate.View() : pPort->m_strRcvRate.View();
        const auto [it, bAdded] = maxima.try_emplace(pPort->m_strPortDevice.str());
        CDeviceMaxItem& item = it->second;
        // The first counted port fills the entry without comparing, so even a zero rate is kept as
        // its text.
        if (bAdded) {
            item.m_strMaxUsage = strUsage;
            item.m_strMaxErrors = pPort->m_strErrRate.str();
            continue;
        }
        if (ReadNumber(item.m_strMaxUsage) < ReadNumber(strUsage))
            item.m_strMaxUsage = strUsage;
        // Checked apart from usage, so the two maxima of a device can come from different ports.
        if (ReadNumber(item.m_strMaxErrors) < ReadNumber(pPort->m_strErrRate))
            item.m_strMaxErrors = pPort->m_strErrRate.str();
    }
    return maxima;
}
