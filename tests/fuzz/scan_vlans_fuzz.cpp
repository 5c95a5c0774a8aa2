// libFuzzer target for the VLAN scanner's reading of a port's list of VLAN
// ids (CScanVlansSwitch::VlansOfList), its membership text (AddVlan) and
// the port's text (FormatVlans). Input: the list value as the agent's
// column gives it, then the settings' VLAN names ("id;name"), each ended by
// a zero byte.
//  - Each VLAN is the number of its group of four characters (the leading
//    hexadecimal digits), 1..65535 in decimal without leading zeros; groups
//    without a number give none.
//  - The VLANs written back as four digits each read as the same VLANs.
//  - The membership holds each VLAN once, in the order first seen; adding
//    one it holds changes nothing.
//  - With no names the port's text is the membership's VLANs joined by
//    ";"; with names, each VLAN is its first entry's name, or itself.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "service/scan/interfaces/ScanVlansSwitch.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

// The VLANs of the list, worked out from its groups apart from the scanner.
std::vector<std::string> GroupNumbers(std::string_view strHex)
{
    std::vector<std::string> arrVlans;
    for (size_t pos = 0; pos < strHex.size(); pos += 4) {
        std::string_view strGroup = strHex.substr(pos, 4);
        strGroup = strGroup.substr(0, std::min(strGroup.find_first_not_of(kHexDigits), strGroup.size()));
        unsigned nValue = 0;
        if (!strGroup.empty())
            std::from_chars(strGroup.data(), strGroup.data() + strGroup.size(), nValue, 16);
        if (nValue > 0)
            arrVlans.push_back(std::to_string(nValue));
    }
    return arrVlans;
}

std::string Joined(const std::vector<std::string>& arrParts)
{
    std::string strText;
    for (const std::string& str : arrParts)
        strText += (strText.empty() ? "" : ";") + str;
    return strText;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    const std::string strList = NextFuzzText(strInput);
    std::vector<std::string> arrNames;
    while (!strInput.empty())
        arrNames.push_back(NextFuzzText(strInput));

    const std::vector<std::string> arrVlans = CScanVlansSwitch::VlansOfList(strList);
    if (arrVlans != GroupNumbers(strList))
        std::abort();
    std::string strHex;
    for (const std::string& strVlan : arrVlans) {
        const unsigned long nVlan = std::stoul(strVlan);
        if (nVlan < 1 || nVlan > 0xFFFF || strVlan != std::to_string(nVlan))
            std::abort();
        char szGroup[5];
        std::snprintf(szGroup, sizeof szGroup, "%04lX", nVlan);
        strHex += szGroup;
    }
    if (CScanVlansSwitch::VlansOfList(strHex) != arrVlans)
        std::abort();

    std::string strMembership;
    std::vector<std::string> arrUnique;
    for (const std::string& strVlan : arrVlans) {
        const bool bNew = std::find(arrUnique.begin(), arrUnique.end(), strVlan) == arrUnique.end();
        const std::string strBefore = strMembership;
        CScanVlansSwitch::AddVlan(strMembership, strVlan);
        if (bNew)
            arrUnique.push_back(strVlan);
        if (strMembership != (bNew ? strBefore + strVlan + ";" : strBefore))
            std::abort();
    }
    if (CScanVlansSwitch::FormatVlans(strMembership, {}) != Joined(arrUnique))
        std::abort();

    std::vector<std::string> arrExpected;
    for (const std::string& strVlan : arrUnique) {
        std::string strShown = strVlan;
        for (const std::string& strEntry : arrNames)
            if (strEntry.starts_with(strVlan + ";")) {
                strShown = strEntry.substr(strVlan.size() + 1);
                break;
            }
        arrExpected.push_back(strShown);
    }
    if (CScanVlansSwitch::FormatVlans(strMembership, arrNames) != Joined(arrExpected))
        std::abort();
    return 0;
}
