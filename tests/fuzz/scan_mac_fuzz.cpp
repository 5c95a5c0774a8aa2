// libFuzzer target for the forwarding-table reader's use of what agents
// send (CScanMacSwitch): the community list built from the device's VLAN
// columns (BuildCommunityList) and the rows of the vendor table
// (AddVendorRow). Input: the community, the sysObjectID, then values, each
// ended by a zero byte; every VLAN column walked gives the values, and the
// values three by three (unit, port, address list) are the vendor table's
// rows, read into one table.
//  - An empty community gives no list and an SNMPv3 device its community
//    alone, neither walking a column; else the list ends with the community
//    and before it holds, once each in the order first walked, the community
//    "@" each value of a walked column that is a positive number.
//  - Each row puts its port unit * 1024 + port in the table, mapped to
//    itself, with the twelve-character pieces of its list, each once per
//    port in the order first read; a row whose port number is beyond the
//    64-bit range puts nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/DecimalText.h"
#include "service/scan/forwarding/ForwardingTable.h"
#include "service/scan/forwarding/ScanMacSwitch.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void CheckCommunityList(const std::string& strCommunity, const std::string& strSysObjectId,
                        const std::vector<std::string>& arrValues)
{
    size_t nWalks = 0;
    const std::vector<std::string> arrList =
        CScanMacSwitch::BuildCommunityList(strCommunity, strSysObjectId, [&](const std::string&) {
            ++nWalks;
            return arrValues;
        });
    if (strCommunity.empty() || strCommunity == "SNMP/V3") {
        const std::vector<std::string> arrAlone =
            strCommunity.empty() ? std::vector<std::string> {} : std::vector<std::string> {strCommunity};
        if (nWalks != 0 || arrList != arrAlone)
            std::abort();
        return;
    }
    if (arrList.empty() || arrList.back() != strCommunity)
        std::abort();
    std::vector<std::string> arrExpected;
    for (size_t i = 0; i < nWalks; ++i)
        for (const std::string& strValue : arrValues) {
            const bool bPositive = !strValue.empty() && strValue.find_first_not_of("0123456789") == std::string::npos
                && strValue.find_first_not_of('0') != std::string::npos;
            const std::string strVariant = strCommunity + "@" + strValue;
            if (bPositive && std::find(arrExpected.begin(), arrExpected.end(), strVariant) == arrExpected.end())
                arrExpected.push_back(strVariant);
        }
    arrExpected.push_back(strCommunity);
    if (arrList != arrExpected)
        std::abort();
}

void CheckVendorRows(const std::vector<std::string>& arrValues)
{
    CForwardingTable table;
    std::map<std::string, std::vector<std::string>> mapExpected;
    for (size_t i = 0; i + 3 <= arrValues.size(); i += 3) {
        CScanMacSwitch::AddVendorRow(arrValues[i], arrValues[i + 1], arrValues[i + 2], table);
        const __int128 nPort = static_cast<__int128>(ReadDecimal(arrValues[i])) * 1024 + ReadDecimal(arrValues[i + 1]);
        if (nPort < std::numeric_limits<int64_t>::min() || nPort > std::numeric_limits<int64_t>::max())
            continue;
        std::vector<std::string>& arrMacs = mapExpected[FormatDecimal(static_cast<int64_t>(nPort))];
        const std::string& strMacs = arrValues[i + 2];
        for (size_t pos = 0; pos + 12 <= strMacs.size(); pos += 12)
            if (std::find(arrMacs.begin(), arrMacs.end(), strMacs.substr(pos, 12)) == arrMacs.end())
                arrMacs.push_back(strMacs.substr(pos, 12));
    }
    std::map<std::string, std::vector<std::string>> mapRead;
    for (const CForwardingTable::Port& port : table.GetPorts()) {
        if (port.strIfIndex != port.strBridgePort || !mapRead.emplace(port.strBridgePort, port.arrMacs).second)
            std::abort();
    }
    if (mapRead != mapExpected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    const std::string strCommunity = NextFuzzText(strInput);
    const std::string strSysObjectId = NextFuzzText(strInput);
    std::vector<std::string> arrValues;
    while (!strInput.empty())
        arrValues.push_back(NextFuzzText(strInput));
    CheckCommunityList(strCommunity, strSysObjectId, arrValues);
    CheckVendorRows(arrValues);
    return 0;
}
