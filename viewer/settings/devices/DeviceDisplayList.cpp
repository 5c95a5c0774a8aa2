/*
 * Gives a device record its display text and puts collected entries in order. Callers build each
 * entry's text with DeviceDisplayText and then pass the list to SortDeviceDisplay with the same
 * mode, because the address order is worked out from the texts themselves. Neither function keeps
 * state.
 */
#include "viewer/settings/devices/DeviceDisplayList.h"

#include "common/settings/PreferredAddress.h"
#include "common/text/IpToNumber.h"

#include <algorithm>

QString DeviceDisplayText(const CDbItem& device, DeviceDisplay mode, const std::vector<std::string>& arrPreferred)
{
    if (mode == DeviceDisplay::Key)
        return QString::fromStdString(device.m_strMac);
    const std::string strAddress = PreferredAddress(device.m_strMac, device.m_strIpList, arrPreferred);
    if (mode == DeviceDisplay::Address)
        return QString::fromStdString(strAddress);
    if (!device.m_strName.empty())
        return QString::fromStdString(device.m_strName);
    if (!device.m_strSysName.empty())
        return QString::fromStdString(device.m_strSysName);
    return QString::fromStdString(strAddress);
}

void SortDeviceDisplay(std::vector<DeviceDisplayEntry>& arrEntries, DeviceDisplay mode)
{
    if (mode == DeviceDisplay::Address) {
        std::vector<std::pair<uint32_t, DeviceDisplayEntry>> arrKeyed;
        arrKeyed.reserve(arrEntries.size());
        // The number is taken before the entry is moved from: std::move only casts, and the pair
        // is built after both arguments are evaluated.
        for (DeviceDisplayEntry& entry : arrEntries)
            arrKeyed.emplace_back(IpToNumber(entry.strText.toStdString()), std::move(entry));
        // Only the numbers are compared, so entries with equal numbers keep the order they came
        // in.
        std::stable_sort(arrKeyed.begin(), arrKeyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < arrKeyed.size(); ++i)
            arrEntries[i] = std::move(arrKeyed[i].second);
        return;
    }
    std::stable_sort(arrEntries.begin(), arrEntries.end(),
                     [](const DeviceDisplayEntry& a, const DeviceDisplayEntry& b) {
                         return a.strText.compare(b.strText, Qt::CaseInsensitive) < 0;
                     });
}
