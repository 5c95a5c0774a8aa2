#include "service/scan/forwarding/ScanMacSwitch.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "platform/EventLog.h"
#include "service/core/RunState.h"
#include "service/snmp/SnmpRequester.h"
#include "service/scan/BridgeOids.h"
#include "service/scan/forwarding/ForwardingTable.h"
#include "service/scan/forwarding/StandardFdbRows.h"
#include "service/scan/nodes/NodeReport.h"
#include "service/scan/SlotPortNumber.h"
#include "service/scan/SnmpColumnWalk.h"
#include "service/scan/WalkBound.h"

namespace {

// The vendor forwarding table: unit, port, and the MACs learnt there as one
// octet string of six-byte addresses.
constexpr const char* kVendorUnitColumn = kSlotColumn;
constexpr const char* kVendorPortColumn = kSlotPortColumn;
constexpr const char* kVendorMacsColumn = kSlotMacsColumn;
constexpr std::string_view kVendorTablePrefix = "1.3.6.1.4.1.81.17.1.1";

void YieldBetweenRows()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool IsPositiveNumber(const std::string& str)
{
    return !str.empty() && str.find_first_not_of("0123456789") == std::string::npos && ReadDecimal(str) > 0;
}

// Entries learnt (3) or configured for management (5) count; other (1),
// invalid (2) and the switch's own addresses (4) do not.
bool IsCountedStatus(const std::string& strStatus)
{
    return strStatus == "3" || strStatus == "5";
}

// A bridge port or interface number 0 names no port: the switch knows the
// address but not where it was learnt.
bool IsNoPort(const std::string& str)
{
    return str.empty() || str == "0";
}

// The cuts of a device's scans: its MACs (1) and its nodes (2).
enum class Cut {
    Macs = 1,
    Nodes = 2
};
std::mutex g_csLoggedCuts;
std::set<std::pair<std::string, Cut>> g_setLoggedCuts; // device and kind of each logged cut

// True the first time a device's scan is cut so.
bool FirstCut(const std::string& strDevice, Cut cut)
{
    std::lock_guard lock(g_csLoggedCuts);
    return g_setLoggedCuts.emplace(strDevice, cut).second;
}

} // namespace

struct CScanMacSwitch::Learnt {
    explicit Learnt(CNodeRoom roomOfDevice)
        : room(std::move(roomOfDevice))
    {
    }

    CForwardingTable table;
    CNodeRoom room;     // counts the device's nodes when a MAC new to it comes
    bool bFull = false; // a bound was reached: the scan reads no more
};

bool CScanMacSwitch::Learn(Learnt& learnt, const std::string& strBridgePort, const std::string& strMac) const
{
    if (learnt.table.HasMac(strBridgePort, strMac))
        return true;
    if (learnt.table.MacCount() < m_nMaxNodes) {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        if (learnt.room.Admit(*m_ctx.Nodes(), strMac))
            learnt.table.AddMac(strBridgePort, strMac);
        else
            learnt.bFull = true;
    }
    learnt.bFull = learnt.bFull || learnt.table.MacCount() >= m_nMaxNodes;
    return !learnt.bFull;
}

bool CScanMacSwitch::HasVendorTable(const std::string& strSysObjectId)
{
    if (!strSysObjectId.starts_with(kVendorTablePrefix) || strSysObjectId.size() <= 21)
        return false;
    const char chModel = strSysObjectId.size() > 22 ? strSysObjectId[22] : '\0';
    return chModel < '7';
}

std::vector<std::string> CScanMacSwitch::BuildCommunityList(const std::string& strCommunity,
                                                            const std::string& strSysObjectId,
                                                            const ColumnReader& readColumn)
{
    std::vector<std::string> arrCommunities;
    if (strCommunity.empty())
        return arrCommunities;
    if (strCommunity != kSnmpV3Community) {
        for (const char* pszColumn : VlanColumnsOf(strSysObjectId))
            for (const std::string& strValue : readColumn(pszColumn)) {
                if (!IsPositiveNumber(strValue))
                    continue;
                std::string strVariant = strCommunity + "@" + strValue;
                if (std::find(arrCommunities.begin(), arrCommunities.end(), strVariant) == arrCommunities.end())
                    arrCommunities.push_back(std::move(strVariant));
            }
    }
    arrCommunities.push_back(strCommunity);
    return arrCommunities;
}

void CScanMacSwitch::ScanForwardingTable(const std::string& strDevice, const std::string& strAddress,
                                         const std::string& strCommunity, const std::string& strSysObjectId)
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    // Every walk of the scan, under every community, reads from one bound of rows.
    CWalkBound rows(strAddress, "the forwarding tables", m_nMaxRows, std::chrono::steady_clock::duration::max());
    auto makeWalk = [&](const std::string& strWalkCommunity) {
        CSnmpColumnWalk walk(*m_ctx.m_pSnmp, strAddress, strWalkCommunity, pDoc->m_nSnmpTimeout, pDoc->m_nSnmpRetries,
                             pDoc->m_nMacScanRate);
        walk.SetScanBound(&rows);
        return walk;
    };

    const std::vector<std::string> arrCommunities =
        BuildCommunityList(strCommunity, strSysObjectId, [&](const std::string& strColumn) {
            std::vector<std::string> arrValues;
            makeWalk(strCommunity).Walk({strColumn}, {}, [&](const SnmpWalkRow& row) {
                if (!row.arrOids[0].empty())
                    arrValues.push_back(row.arrValues[0]);
            });
            return arrValues;
        });

    Learnt learnt(CNodeRoom(strDevice, m_nMaxNodes));
    for (const std::string& strWalkCommunity : arrCommunities) {
        if (!CRunState::IsRunning())
            return; // the service stops: leave the ports as they are
        if (rows.IsCut() || learnt.bFull)
            break; // cut: what was read is reported
        CSnmpColumnWalk walk = makeWalk(strWalkCommunity);
        if (HasVendorTable(strSysObjectId))
            ReadVendorTable(walk, learnt);
        else
            ReadStandardTables(walk, learnt);
    }
    if (!CRunState::IsRunning())
        return;
    const CForwardingTable& table = learnt.table;
    if (table.MacCount() >= m_nMaxNodes && FirstCut(strDevice, Cut::Macs))
        LogEvent(
            "The forwarding tables of %s at %s stopped at %lld addresses, their bound; the addresses read are kept",
            strDevice.c_str(), strAddress.c_str(), static_cast<long long>(table.MacCount()));
    // The device's nodes are counted again: other scans may have moved some.
    CNodeRoom room(strDevice, m_nMaxNodes);
    ReportPorts(*pDoc, strDevice, table, room);
    if ((learnt.room.IsFull() || room.IsFull()) && FirstCut(strDevice, Cut::Nodes))
        LogEvent("The switch %s at %s holds %lld nodes, its bound; no more nodes are placed on it", strDevice.c_str(),
                 strAddress.c_str(), static_cast<long long>(m_nMaxNodes));
}

bool CScanMacSwitch::AddVendorRow(const std::string& strUnit, const std::string& strPort, const std::string& strMacs,
                                  CForwardingTable& table, const LearnFn& fnLearn)
{
    const std::optional<std::string> strKey = SlotPortNumber(strUnit, strPort);
    if (!strKey)
        return true;
    table.SetPort(*strKey, *strKey);
    for (size_t pos = 0; pos + 12 <= strMacs.size(); pos += 12)
        if (!fnLearn(*strKey, strMacs.substr(pos, 12)))
            return false;
    return true;
}

void CScanMacSwitch::AddVendorRow(const std::string& strUnit, const std::string& strPort, const std::string& strMacs,
                                  CForwardingTable& table)
{
    AddVendorRow(strUnit, strPort, strMacs, table, [&table](const std::string& strKey, const std::string& strMac) {
        table.AddMac(strKey, strMac);
        return true;
    });
}

void CScanMacSwitch::ReadVendorTable(CSnmpColumnWalk& walk, Learnt& learnt)
{
    walk.WalkWhile({kVendorUnitColumn, kVendorPortColumn, kVendorMacsColumn}, {false, false, true},
                   [&](const SnmpWalkRow& row) {
                       if (row.arrOids[0].empty() || row.arrOids[1].empty())
                           return true;
                       return AddVendorRow(row.arrValues[0], row.arrValues[1], row.arrValues[2], learnt.table,
                                           [&](const std::string& strKey, const std::string& strMac) {
                                               return Learn(learnt, strKey, strMac);
                                           });
                   });
}

void CScanMacSwitch::ReadStandardTables(CSnmpColumnWalk& walk, Learnt& learnt)
{
    CForwardingTable& table = learnt.table;
    // a. Bridge ports. The port number is the row's index, which is also the
    // value of the first column; agents that leave that column out still
    // give the index.
    walk.Walk({kBasePortColumn, kBasePortIfIndexColumn}, {}, [&](const SnmpWalkRow& row) {
        if (row.arrOids[1].empty())
            return;
        std::string strPort = row.arrOids[0].empty() ? CSnmpColumnWalk::IndexOf(row.arrOids[1], kBasePortIfIndexColumn)
                                                     : row.arrValues[0];
        if (!strPort.empty())
            table.SetPort(strPort, row.arrValues[1]);
    });

    // b. The standard forwarding table, row by row: learnt entries with a
    // 12-digit address go to their bridge port. An agent without the status
    // column has every row with a port learnt.
    CStandardFdbRows rows;
    const CStandardFdbRows::RowFn place = [&](const std::string& strMac, const std::string& strPort,
                                              const std::string& strStatus) {
        const bool bLearnt = !rows.HasStatusColumn() || IsCountedStatus(FormatDecimal(ReadDecimal(strStatus)));
        return strMac.size() != 12 || !bLearnt || IsNoPort(strPort) || Learn(learnt, strPort, strMac);
    };
    bool bGoesOn = true;
    const auto& arrColumns = CStandardFdbRows::Columns();
    walk.WalkWhile(std::vector<std::string>(arrColumns.begin(), arrColumns.end()), {false, false, true},
                   [&](const SnmpWalkRow& row) { return bGoesOn = rows.Step(row, place); });
    if (!bGoesOn)
        return;

    // c. The VLAN-aware forwarding table: the MAC is in the row's index. The
    // port column goes last, so that the walk follows it even where the agent
    // has no status column (one whose first step gives no status has none:
    // every row with a port is learnt).
    bool bFirstRow = true;
    bool bNoVlanStatusColumn = false;
    walk.WalkWhile({kVlanFdbAddressColumn, kVlanFdbStatusColumn, kVlanFdbPortColumn}, {true, false, false},
                   [&](const SnmpWalkRow& row) {
                       if (bFirstRow)
                           bNoVlanStatusColumn = row.arrOids[1].empty();
                       bFirstRow = false;
                       const std::string& strPort = row.arrValues[2];
                       if (!bNoVlanStatusColumn && !IsCountedStatus(row.arrValues[1]))
                           return true;
                       if (IsNoPort(strPort))
                           return true;
                       const std::optional<std::string> mac = CForwardingTable::MacOfVlanRow(row.arrOids[2]);
                       if (!mac)
                           return true; // an index that names no address
                       std::string strMac = *mac;
                       if (strMac.empty()) {
                           if (row.arrValues[0].size() != 12)
                               return true;
                           strMac = row.arrValues[0];
                       }
                       const bool bGoesOn = Learn(learnt, strPort, strMac);
                       if (!table.HasPort(strPort))
                           table.SetPort(strPort, strPort);
                       return bGoesOn;
                   });
}

void CScanMacSwitch::ReportPorts(const CZandrelDoc& doc, const std::string& strDevice, const CForwardingTable& table,
                                 CNodeRoom& room)
{
    for (const CForwardingTable::Port& port : table.GetPorts()) {
        if (!CRunState::IsRunning())
            return;
        const int64_t nCount = IsNoPort(port.strIfIndex) ? 0 : static_cast<int64_t>(port.arrMacs.size());
        std::string strSwitchMacs;
        if (nCount > 0) {
            {
                std::lock_guard lock(m_ctx.Db().m_csDatabase);
                for (const std::string& strMac : port.arrMacs)
                    if (m_ctx.PortsByMac()->Contains(strMac))
                        strSwitchMacs += (strSwitchMacs.empty() ? "" : "; ") + strMac;
            }
            for (const std::string& strMac : port.arrMacs)
                ReportNodeLocation(m_ctx.Host(), doc, strDevice, strMac, port.strIfIndex, nCount, &room);
        }
        {
            std::lock_guard lock(m_ctx.Db().m_csDatabase);
            if (CDbItem* pPort = m_ctx.Ports()->Lookup(strDevice + "/" + port.strIfIndex)) {
                pPort->m_strPortSwitchMacs = strSwitchMacs;
                pPort->m_strPortMacCount = FormatDecimal(nCount);
            }
        }
        YieldBetweenRows();
    }
}
