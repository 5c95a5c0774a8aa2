#include "common/records/DeviceIpList.h"

#include <algorithm>

std::vector<std::string> SplitIpList(std::string_view strList)
{
    std::vector<std::string> arr;
    while (!strList.empty()) {
        size_t n = strList.find(';');
        std::string_view strItem = strList.substr(0, n);
        if (!strItem.empty())
            arr.emplace_back(strItem);
        strList = n == std::string_view::npos ? std::string_view() : strList.substr(n + 1);
    }
    return arr;
}

std::string FirstIpOfList(std::string_view strList)
{
    while (!strList.empty()) {
        const size_t n = strList.find(';');
        if (n != 0)
            return std::string(strList.substr(0, n));
        strList.remove_prefix(1);
    }
    return {};
}

std::string FormatIpList(const std::vector<std::string>& arrAddresses)
{
    if (arrAddresses.size() == 1)
        return arrAddresses.front();
    std::string str;
    for (const auto& strAddress : arrAddresses)
        str += strAddress + ";";
    return str;
}

bool IpListHolds(std::string_view strList, std::string_view strAddress)
{
    auto arr = SplitIpList(strList);
    return std::find(arr.begin(), arr.end(), strAddress) != arr.end();
}

std::string RemoveFromIpList(std::string_view strList, std::string_view strAddress)
{
    auto arr = SplitIpList(strList);
    arr.erase(std::remove(arr.begin(), arr.end(), strAddress), arr.end());
    return FormatIpList(arr);
}
