/*
 * Turns the hub's device map into the rows of the devices list and words the count in the list's
 * header. BuildDeviceRows first prepares what all rows share (the maxima by MAC, the unmanaged
 * set, the threshold lists, the upper-cased filter value), then works out state, levels and name
 * for each device, asks Keeps, and adds texts and images for the devices that pass. A device's
 * state follows from the unmanaged list first and its active flag second.
 */
#include "viewer/details/MonitorRows.h"

#include "common/text/DecimalText.h"
#include "common/settings/PreferredAddress.h"
#include "viewer/details/DeviceMaxima.h"
#include "viewer/details/ThresholdLevel.h"
#include "viewer/core/text/UpperText.h"
#include "viewer/resources/CommandIds.h"

#include <cstdio>
#include <string_view>
#include <unordered_set>

std::string GetPreferredAddress(const CDbItem& device, const CZandrelDoc& settings)
{
    return PreferredAddress(device.m_strMac, device.m_strIpList, settings.m_arrPreferredAddresses);
}

std::string FormatMonitorCount(size_t nShown, size_t nTotal, bool bAllShown)
{
    // Two 20-digit numbers, the slash and the terminator take 42 characters, so 48 hold any pair
    // of counts.
    char szCount[48];
    // bAllShown is the caller's word and is not worked out from the counts: 3 of 120 gives
    // "3/120", and 120 of 120 with false still gives "120/120".
    if (bAllShown)
        std::snprintf(szCount, sizeof szCount, "%lu", static_cast<unsigned long>(nShown));
    else
        std::snprintf(szCount, sizeof szCount, "%lu/%lu", static_cast<unsigned long>(nShown),
                      static_cast<unsigned long>(nTotal));
    return szCount;
}

namespace {

// strUpperValue must come already upper-cased; BuildDeviceRows does that once for the whole list.
bool Keeps(const MonitorFilter& filter, const std::string& strUpperValue, int nState, bool bManaged,
           const CDbItem& device, std::string_view strName)
{
    switch (filter.nCommand) {
    case ID_FILTER_ALL_DEVICES:
        return true;
    // An unmanaged device has STATE_UNKNOWN, so neither the active nor the inactive filter keeps
    // it.
    case ID_FILTER_ACTIVE_DEVICES:
        return nState == STATE_ACTIVE;
    case ID_FILTER_INACTIVE_DEVICES:
        return nState == STATE_INACTIVE;
    case ID_FILTER_MANAGED_DEVICES:
        return bManaged;
    case ID_FILTER_UNMANAGED_DEVICES:
        return !bManaged;
    case ID_FILTER_USER_DEVICES:
        switch (filter.nField) {
        case 0:
            return ContainsUpper(device.m_strMac, strUpperValue);
        case 1:
            return ContainsUpper(device.m_strIpList, strUpperValue);
        case 2:
            return ContainsUpper(strName, strUpperValue);
        // A user filter without a known field, such as the default -1, keeps no device.
        default:
            return false;
        }
    default:
        return false;
    }
}

} // namespace

MonitorRows BuildDeviceRows(const CObMap<CDbItem>& devices, const CObMap<CDbItem>& ports, const CZandrelDoc& settings,
                            const MonitorFilter& filter)
{
    MonitorRows rows;
    rows.arrTexts = CReportRows(5);
    rows.nTotal = devices.GetCount();
    const auto maxima = BuildDeviceMaxima(ports, settings);
    // The set holds views of the strings in settings, which must stay unchanged while the rows are
    // built.
    const std::unordered_set<std::string_view> unmanaged(settings.m_arrUnmanagedDevices.begin(),
                                                         settings.m_arrUnmanagedDevices.end());
    const std::vector<double> arrUsageLevels = ReadThresholds(settings.m_arrUsageLevels);
    const std::vector<double> arrErrorsLevels = ReadThresholds(settings.m_arrErrorsLevels);
    const std::string strUpperValue = UpperText(filter.strValue);

    for (const auto& [strKey, pDevice] : devices) {
        const CDbItem& device = *pDevice;
        const bool bManaged = !unmanaged.contains(device.m_strMac.View());
        const int nState = !bManaged ? STATE_UNKNOWN : device.m_bActive == 0 ? STATE_INACTIVE : STATE_ACTIVE;
        // Both levels stay at none when the alert bars are off or the device has no entry in the
        // maxima.
        int nUsageLevel = LEVEL_NONE;
        int nErrorsLevel = LEVEL_NONE;
        if (settings.m_bAlertBars) {
            if (const auto it = maxima.find(device.m_strMac.str()); it != maxima.end()) {
                nUsageLevel = ThresholdLevel(ReadNumber(it->second.m_strMaxUsage), arrUsageLevels);
                nErrorsLevel = ThresholdLevel(ReadNumber(it->second.m_strMaxErrors), arrErrorsLevels);
            }
        }
        const std::string_view strName =
            device.m_strName.empty() ? device.m_strSysName.View() : device.m_strName.View();
        // Filtering comes before anything is added, so a dropped device leaves no text behind, and
        // arrTexts and arrImages grow together and keep the same row numbers.
        if (!Keeps(filter, strUpperValue, nState, bManaged, device, strName))
            continue;
        const bool bMore = device.m_strIpList.find(';') != std::string_view::npos;
        CReportRows& texts = rows.arrTexts;
        // Record texts go in as views, but the address and the level numbers are temporaries and
        // must pass through AddText to outlive this statement. A level is stored as its digit, so
        // LEVEL_ELEVATED becomes "3".
        texts.AddRow({device.m_strMac.View(), texts.AddText(GetPreferredAddress(device, settings)), strName,
                      texts.AddText(std::to_string(nUsageLevel)), texts.AddText(std::to_string(nErrorsLevel))});
        rows.arrImages.push_back({nState, bMore ? kMoreAddressesImage : -1});
    }
    return rows;
}
