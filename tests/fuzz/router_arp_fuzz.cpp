// libFuzzer target for the rows of a router's ARP table (CScanIpRouter's
// ReportRow, through ReportNode and its MAC check) within the router's room
// for new nodes. Input: the room's size (the first byte, modulo 16), then
// texts, each ended by a zero byte, two by two: the physical address as the
// walk gives it, and the network address; an empty text is a column that
// gave no row in that step. The rows are read until one says no, as the
// walk does.
//  - A row with both columns whose address, upper-cased, is twelve
//    hexadecimal digits and neither all zeros nor all ones is a node's:
//    a node known already is seen again, its address the row's, whatever
//    the room; a new one is added while the room has a place, and otherwise
//    the row says no and nothing is added.
//  - Any other row adds or changes nothing and lets the walk go on.
//  - Every node's key is its MAC, twelve upper-case hexadecimal digits.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/scan/SnmpColumnWalk.h"
#include "service/scan/forwarding/ScanIpRouter.h"
#include "service/core/ScanHost.h"
#include "service/scan/nodes/NodeReport.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// The database and a fixed clock; the rest is not reached from the rows.
class CArpFuzzHost : public IScanHost {
public:
    std::shared_ptr<const CZandrelDoc> GetDoc() const override { return m_pDoc; }
    int64_t Now() const override { return 1700000000; }
    bool IsReady() const override { return true; }
    CSnmpRequester* Snmp() override { return nullptr; }
    CServiceDatabase& Database() override { return m_database; }
    CPortHistoryList& PortHistory() override { return m_history; }
    CAlertLog& Alerts() override { return m_alerts; }
    CReportStore& ReportStore() override { return m_report; }
    void RaiseAlert(int, const std::string&, const std::string&, const std::string&, const std::string&,
                    const std::string&) override
    {
    }
    std::string GetAlertTitle(const std::string&, const std::string&) const override { return {}; }
    std::string GetAlertDescription(const std::string&, const std::string&) const override { return {}; }
    std::string GetSeverityText(int) const override { return {}; }
    CScanStatusBoard& ScanStatus() override { return m_status; }
    bool SetSwitchScanState(const std::string&, bool, int) override { return false; }
    bool SetDeviceScanState(const std::string&, bool, int, const std::string&) override { return false; }
    void SaveDatabase() override { }
    void SavePortHistory() override { }
    void SaveReportAlerts() override { }

private:
    std::shared_ptr<const CZandrelDoc> m_pDoc = std::make_shared<const CZandrelDoc>();
    CServiceDatabase m_database {[] { return int64_t {1700000000}; }};
    CPortHistoryList m_history;
    CAlertLog m_alerts;
    CReportStore m_report;
    CScanStatusBoard m_status;
};

// The MAC of a node, worked out apart from the scanner: upper case, twelve
// hexadecimal digits, neither all zeros nor all ones; empty otherwise.
std::string ExpectedMac(const std::string& strText)
{
    if (strText.size() != 12)
        return {};
    std::string strMac;
    for (unsigned char c : strText) {
        if (!std::isxdigit(c))
            return {};
        strMac += static_cast<char>(std::toupper(c));
    }
    if (strMac == "000000000000" || strMac == "FFFFFFFFFFFF")
        return {};
    return strMac;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    std::string_view strInput(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    const int64_t nRoom = pData[0] % 16;

    CArpFuzzHost host;
    const CZandrelDoc doc;
    CNodeRoom room = CNodeRoom::ForNewNodes(nRoom);
    std::map<std::string, std::string> mapExpected; // MAC to address
    int64_t nTaken = 0;
    bool bRefused = false;
    while (!strInput.empty()) {
        const std::string strPhys = NextFuzzText(strInput);
        const std::string strNet = NextFuzzText(strInput);
        SnmpWalkRow row;
        row.arrOids = {strPhys.empty() ? "" : "1.3.6.1.2.1.4.22.1.2.1.10.0.0.1",
                       strNet.empty() ? "" : "1.3.6.1.2.1.4.22.1.3.1.10.0.0.1"};
        row.arrValues = {strPhys, strNet};
        const bool bGoesOn = CScanIpRouter::ReportRow(host, doc, row, &room);

        const std::string strMac = strPhys.empty() || strNet.empty() ? std::string() : ExpectedMac(strPhys);
        bool bWantGoesOn = true;
        if (!strMac.empty()) {
            if (mapExpected.contains(strMac))
                mapExpected[strMac] = strNet;
            else if (nTaken < nRoom) {
                ++nTaken;
                mapExpected[strMac] = strNet;
            } else {
                bWantGoesOn = false;
            }
        }
        if (bGoesOn != bWantGoesOn)
            std::abort();
        if (!bGoesOn) {
            bRefused = true;
            break;
        }
    }
    if (room.IsFull() != bRefused)
        std::abort();
    if (host.Database().m_pmapNodes->GetCount() != mapExpected.size())
        std::abort();
    for (const auto& [strKey, pNode] : *host.Database().m_pmapNodes) {
        const auto it = mapExpected.find(std::string(strKey));
        if (it == mapExpected.end() || pNode->m_strNodeMac != it->first || pNode->m_strNodeIp != it->second
            || !pNode->m_strNodeDevice.empty())
            std::abort();
    }
    return 0;
}
