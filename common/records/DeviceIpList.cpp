/*
 * Splits, rebuilds and edits address lists held as text; the functions that change a list split
 * it, alter the vector and let FormatIpList write it back, so one place decides when ";" is used.
 */
#include "common/records/DeviceIpList.h"

#include "common/text/IpToNumber.h"

#include <algorithm>

std::vector<std::string> SplitIpList(std::string_view strList)
{
    std::vector<std::string> arr;
    while (!strList.empty()) {
        size_t n = strList.find(';');
        std::string_view strItem = strList.substr(0, n);
        if (!strItem.empty())
            arr.emplace_back(strItem);
        // "A;B;" gives A and B: the last ";" leaves an empty rest, which ends the loop. Without a
        // ";" the item was the whole rest.
        strList = n == std::string_view::npos ? std::string_view() : strList.substr(n + 1);
    }
    return arr;
}

std::string FirstIpOfList(std::string_view strList)
{
    const auto arr = SplitIpList(strList);
    const auto it =
        std::find_if(arr.begin(), arr.end(), [](const std::string& str) { return IsUsableHostAddress(str); });
    return it != arr.end() ? *it : arr.empty() ? std::string() : arr.front();
}

std::string OwnIpList(const std::vector<OwnAddressRow>& arrTable, const std::string& strAnswered)
{
    std::vector<std::string> arr;
    // The answered address goes in without the usability check; the loop below skips its table
    // row, so it is listed once.
    if (!strAnswered.empty())
        arr.push_back(strAnswered);
    for (const OwnAddressRow& row : arrTable)
        if (row.strAddress != strAnswered && IsUsableHostAddress(row.strAddress, row.strMask))
            arr.push_back(row.strAddress);
    return FormatIpList(arr);
}

std::string LeadIpList(std::string_view strList, std::string_view strAddress)
{
    auto arr = SplitIpList(strList);
    const auto it = std::find(arr.begin(), arr.end(), strAddress);
    // A miss returns the text untouched, while a hit rewrites it: "A;" with A becomes "A".
    if (it == arr.end())
        return std::string(strList);
    // The other addresses keep their order: "A;B;C;" with C becomes "C;A;B;".
    std::rotate(arr.begin(), it, it + 1);
    return FormatIpList(arr);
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
