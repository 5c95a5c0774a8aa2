#include "viewer/core/reporting/ReportEngines.h"

#include "common/settings/PreferredAddress.h"
#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "common/text/DecimalText.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/SpreadWork.h"
#include "viewer/core/reporting/ReportVocabulary.h"
#include "viewer/core/reporting/UnusedSince.h"
#include "viewer/core/text/UpperText.h"
#include "viewer/resources/StringTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

using KeySet = std::unordered_set<std::string_view>;

KeySet MakeKeySet(const std::vector<std::string>& arrKeys)
{
    return KeySet(arrKeys.begin(), arrKeys.end());
}

std::string FirstLine(const std::string& strText)
{
    return strText.substr(0, strText.find('\n'));
}

// A port's key (device MAC, "/", ifIndex) written into strKey, a text kept
// from call to call.
const std::string& PortKey(std::string& strKey, std::string_view strDevice, std::string_view strIfIndex)
{
    strKey.assign(strDevice).append("/").append(strIfIndex);
    return strKey;
}

std::string DevicePreferredAddress(const CDbItem& device, const CZandrelDoc& settings)
{
    return PreferredAddress(device.m_strMac, device.m_strIpList, settings.m_arrPreferredAddresses);
}

// Empty rows of nColumns that keep the snapshots their cells show.
CReportRows RowsOver(const ReportSnapshots& snapshots, size_t nColumns)
{
    CReportRows rows(nColumns);
    rows.Keep(snapshots.pDevices);
    rows.Keep(snapshots.pPorts);
    rows.Keep(snapshots.pNodes);
    return rows;
}

// ---------------------------------------------------------------------------
// Built-in reports.

struct BuiltinLayout {
    int nReport;
    std::vector<ReportColumn> arrColumns;
};

const std::vector<BuiltinLayout>& BuiltinLayouts()
{
    static const std::vector<BuiltinLayout> arrLayouts {
        {REPORT_DIRECT_NODES, {{"Mac", 24}, {"Ip", 24}, {"Name", 24}, {"Location", 28}}},
        {REPORT_INDIRECT_NODES, {{"Mac", 24}, {"Ip", 24}, {"Name", 24}, {"Location", 28}}},
        {REPORT_NETWORK_HEALTH,
         {{"Device", 24}, {"Port", 24}, {"Rcv Rate", 13}, {"Xmt Rate", 13}, {"Errs/Sec", 13}, {"Bcas/Sec", 13}}},
        {REPORT_UNUSED_PORTS, {{"Device", 25}, {"Port", 25}, {"Description", 25}, {"Last Uptime", 25}}},
    };
    return arrLayouts;
}

using Rows = CReportRows;
// A map's records in the map's order: the ports' and nodes' snapshots hold
// them so (m_arrInOrder), read without following the map's links.
using Records = std::vector<const CDbItem*>;

// The devices' records in the map's order (a device snapshot keeps no
// such array; devices are few).
Records DeviceRecords(const HubDevices& devices)
{
    Records arrRecords;
    arrRecords.reserve(devices.m_map.GetCount());
    for (auto it = devices.m_map.begin(); it != devices.m_map.end(); ++it)
        arrRecords.push_back(it.Value());
    return arrRecords;
}

// A walk of this many records or more is cut into slices, one a thread,
// built side by side (SpreadWork, from the start) and joined in slice
// order.
constexpr size_t kRecordsPerSlice = 20000;

// The number of slices a walk of nRecords is cut into.
size_t SliceCount(size_t nRecords)
{
    return std::clamp<size_t>(nRecords / kRecordsPerSlice, 1, kSpreadThreads);
}

// Builds each slice once, the slices side by side from the start.
template <class Fn>
void BuildSlices(size_t nSlices, const Fn& fnSlice)
{
    SpreadWork(
        nSlices, 1, [&](size_t i, size_t, size_t) { fnSlice(i); }, std::chrono::steady_clock::duration::zero());
}

// Appends the rows of the records in map order: fnRows(first, end, rows)
// appends the rows of those records, in their order, with state of its
// own. A long walk is built in slices spread over threads (building rows
// is what takes the time); the slices' rows then meet in slice order, the
// rows of the one walk.
template <class Fn>
void AddRowsOf(ReportResult& result, const Records& arrEntries, const Fn& fnRows)
{
    const size_t nColumns = result.arrRows.ColumnCount();
    const size_t nSlices = SliceCount(arrEntries.size());
    const auto first = [&](size_t i) { return arrEntries.begin() + std::ptrdiff_t(arrEntries.size() * i / nSlices); };
    // Room for a row per record, made once: the rows never move while a
    // slice is built nor when the slices meet. Room no row takes is never
    // touched. The first slice is built straight into the result, the
    // others beside it and appended after.
    result.arrRows.Reserve(result.arrRows.size() + arrEntries.size());
    std::vector<Rows> arrSlices(nSlices, Rows(nColumns));
    BuildSlices(nSlices, [&](size_t i) {
        Rows& rows = i == 0 ? result.arrRows : arrSlices[i];
        if (i != 0)
            rows.Reserve(size_t(first(i + 1) - first(i)));
        fnRows(first(i), first(i + 1), rows);
    });
    for (size_t i = 1; i < nSlices; ++i)
        result.arrRows.Append(std::move(arrSlices[i]));
}

using EntryIt = Records::const_iterator;

// Asks for the records a few steps ahead of a walk's record, and for the
// texts of those nearer: records and their texts lie apart in memory, and
// the wait for each would otherwise come in turn. A record's texts are
// found from the record, so the record is asked for first.
// A record, which may lie across three cache lines.
void FetchRecord(const CDbItem* p)
{
    const char* pBytes = reinterpret_cast<const char*>(p);
    __builtin_prefetch(pBytes);
    __builtin_prefetch(pBytes + sizeof(CDbItem) / 2);
    __builtin_prefetch(pBytes + sizeof(CDbItem) - 1);
}
constexpr std::ptrdiff_t kTextsAhead = 24;
void FetchAhead(EntryIt it, EntryIt itEnd)
{
    if (itEnd - it > kTextsAhead + 8)
        FetchRecord(*(it + kTextsAhead + 8));
    if (itEnd - it > kTextsAhead)
        (*(it + kTextsAhead))->m_texts.Prefetch();
}

// The ports a walk's nodes were seen on, each looked up in steps ahead of
// its turn: a look-up waits on memory for its place in the map's index,
// then for the entry there, then for the port's record and its texts, and
// the walk would otherwise wait for each in turn. Ahead(it) comes at every
// step of the walk (after FetchAhead, whose texts it reads); fnWanted
// tells the nodes whose port the walk asks for, once per node (Wanted).
template <class FnWanted>
class CNodePorts {
public:
    CNodePorts(const HubPorts& ports, EntryIt itFirst, EntryIt itEnd, FnWanted fnWanted)
        : m_map(ports.m_map),
          m_itFirst(itFirst),
          m_nCount(itEnd - itFirst),
          m_fnWanted(std::move(fnWanted))
    {
        // The steps of the first nodes, as if the walk had come from before.
        for (std::ptrdiff_t n = -kSlotAhead; n < 0; ++n)
            Advance(n);
    }
    void Ahead(EntryIt it) { Advance(it - m_itFirst); }
    // What fnWanted said of the node at it, which Ahead has passed.
    bool Wanted(EntryIt it) const { return StepOf(it - m_itFirst).bWanted; }
    // The port of the node at it, a wanted one Ahead has passed.
    const CDbItem* operator()(EntryIt it) const { return StepOf(it - m_itFirst).pPort; }

private:
    static constexpr std::ptrdiff_t kSlotAhead = 20;
    static constexpr std::ptrdiff_t kEntryAhead = 14;
    static constexpr std::ptrdiff_t kLookupAhead = 8;
    static constexpr std::ptrdiff_t kTextsAhead = 4;
    static constexpr size_t kSteps = 32; // more than kSlotAhead
    struct Step {
        size_t nHash = 0;
        const CDbItem* pPort = nullptr;
        bool bWanted = false;
    };
    Step& StepOf(std::ptrdiff_t n) { return m_aSteps[size_t(n) % kSteps]; }
    const Step& StepOf(std::ptrdiff_t n) const { return m_aSteps[size_t(n) % kSteps]; }
    bool InWalk(std::ptrdiff_t n) const { return n >= 0 && n < m_nCount; }
    const std::string& KeyOf(std::ptrdiff_t n)
    {
        const CDbItem& node = *m_itFirst[n];
        return PortKey(m_strKey, node.m_strNodeDevice, node.m_strNodeIfIndex);
    }
    // The steps of the nodes ahead of node n.
    void Advance(std::ptrdiff_t n)
    {
        if (InWalk(n + kSlotAhead)) {
            Step& step = StepOf(n + kSlotAhead);
            step.bWanted = m_fnWanted(*m_itFirst[n + kSlotAhead]);
            step.pPort = nullptr;
            if (step.bWanted) {
                step.nHash = CObMap<CDbItem>::KeyHash(KeyOf(n + kSlotAhead));
                m_map.FetchSlot(step.nHash);
            }
        }
        if (InWalk(n + kEntryAhead) && StepOf(n + kEntryAhead).bWanted)
            m_map.FetchEntry(StepOf(n + kEntryAhead).nHash);
        if (InWalk(n + kLookupAhead) && StepOf(n + kLookupAhead).bWanted) {
            Step& step = StepOf(n + kLookupAhead);
            step.pPort = m_map.Lookup(KeyOf(n + kLookupAhead), step.nHash);
            if (step.pPort)
                FetchRecord(step.pPort);
        }
        if (InWalk(n + kTextsAhead) && StepOf(n + kTextsAhead).pPort)
            StepOf(n + kTextsAhead).pPort->m_texts.Prefetch();
    }

    const CObMap<CDbItem>& m_map;
    const EntryIt m_itFirst;
    const std::ptrdiff_t m_nCount;
    FnWanted m_fnWanted;
    std::array<Step, kSteps> m_aSteps {};
    std::string m_strKey;
};

// The built-in reports' device titles (ReportDeviceTitle), each worked out
// once per walk (a device has many ports and nodes) into the texts of the
// walk's rows.
class CDeviceTitles {
public:
    CDeviceTitles(const HubDevices& devices, const CZandrelDoc& settings, Rows& rows)
        : m_devices(devices),
          m_settings(settings),
          m_rows(rows)
    {
        m_titles.reserve(devices.m_map.GetCount());
    }
    std::string_view operator()(std::string_view strKey)
    {
        if (const auto it = m_titles.find(strKey); it != m_titles.end())
            return it->second;
        // The key is kept in the rows' texts beside the titles: a look-up
        // compares with it there, not with the far record it came from.
        const std::string_view strTitle = m_rows.AddText(ReportDeviceTitle(m_devices, strKey, m_settings));
        return m_titles.emplace(m_rows.AddText(strKey), strTitle).first->second;
    }

private:
    const HubDevices& m_devices;
    const CZandrelDoc& m_settings;
    Rows& m_rows;
    std::unordered_map<std::string_view, std::string_view> m_titles;
};

void AddNodeRows(ReportResult& result, bool bDirect, const BuiltinReportOptions& options,
                 const ReportSnapshots& snapshots, const CZandrelDoc& settings)
{
    // Whether the report shows the node.
    const auto shown = [&](const CDbItem& node) {
        const int64_t nConnection = ReadDecimal(node.m_strNodeConnection);
        if (bDirect ? nConnection != 1 : nConnection <= 1)
            return false;
        return options.arrNetworks.empty()
            || (!node.m_strNodeIp.empty() && IsInNetworkList(options.arrNetworks, node.m_strNodeIp));
    };
    AddRowsOf(result, snapshots.pNodes->m_arrInOrder, [&](EntryIt itFirst, EntryIt itEnd, Rows& rows) {
        CDeviceTitles titles(*snapshots.pDevices, settings, rows);
        CNodePorts ports(*snapshots.pPorts, itFirst, itEnd, shown);
        for (auto it = itFirst; it != itEnd; ++it) {
            FetchAhead(it, itEnd);
            ports.Ahead(it);
            if (!ports.Wanted(it))
                continue;
            const CDbItem* pNode = *it;
            const CDbItem* pPort = ports(it);
            const std::string_view strDescr = pPort ? pPort->m_strPortDescr.View() : std::string_view();
            // The switch and the port, " - " only between the two.
            const std::string_view strTitle = titles(pNode->m_strNodeDevice);
            const std::string_view strDash = strTitle.empty() || strDescr.empty() ? "" : " - ";
            rows.AddRow({pNode->m_strNodeMac, pNode->m_strNodeIp, pNode->m_strNodeName,
                         rows.AddText({strTitle, strDash, strDescr})});
        }
    });
}

void AddHealthRows(ReportResult& result, const BuiltinReportOptions& options, const ReportSnapshots& snapshots,
                   const CZandrelDoc& settings)
{
    const KeySet devices = MakeKeySet(options.arrDevices);
    AddRowsOf(result, snapshots.pPorts->m_arrInOrder, [&](EntryIt itFirst, EntryIt itEnd, Rows& rows) {
        CDeviceTitles titles(*snapshots.pDevices, settings, rows);
        for (auto it = itFirst; it != itEnd; ++it) {
            FetchAhead(it, itEnd);
            const CDbItem* pPort = *it;
            const bool bCandidate = ReadDecimal(pPort->m_strRcvRate) >= options.nMinReceive
                || ReadDecimal(pPort->m_strXmtRate) >= options.nMinTransmit
                || ReadDecimal(pPort->m_strErrRate) >= options.nMinErrors
                || ReadDecimal(pPort->m_strBcastRate) >= options.nMinBroadcasts;
            if (!bCandidate || !devices.contains(pPort->m_strPortDevice))
                continue;
            rows.AddRow({titles(pPort->m_strPortDevice), pPort->m_strPortDescr, pPort->m_strRcvRate,
                         pPort->m_strXmtRate, pPort->m_strErrRate, pPort->m_strBcastRate});
        }
    });
}

void AddUnusedRows(ReportResult& result, const BuiltinReportOptions& options, const ReportSnapshots& snapshots,
                   const CZandrelDoc& settings, int64_t nNow)
{
    const KeySet devices = MakeKeySet(options.arrDevices);
    result.arrRows.ShowAsDates(3, LoadString(IDS_NEVER_UP));
    AddRowsOf(result, snapshots.pPorts->m_arrInOrder, [&](EntryIt itFirst, EntryIt itEnd, Rows& rows) {
        CDeviceTitles titles(*snapshots.pDevices, settings, rows);
        CUnusedSince unused(options.nMinDays, nNow);
        for (auto it = itFirst; it != itEnd; ++it) {
            FetchAhead(it, itEnd);
            const CDbItem* pPort = *it;
            if (!devices.contains(pPort->m_strPortDevice))
                continue;
            if (!unused(ReadDecimal(pPort->m_strPortLastUp)))
                continue;
            rows.AddRow({titles(pPort->m_strPortDevice), pPort->m_strPortIfIndex, pPort->m_strPortDescr,
                         pPort->m_strPortLastUp});
        }
    });
}

// ---------------------------------------------------------------------------
// User-defined reports.

// One record of a report's set: the device, port and node it shows (null
// where the set has none).
struct ReportRecord {
    const CDbItem* pDevice = nullptr;
    const CDbItem* pPort = nullptr;
    const CDbItem* pNode = nullptr;
};

struct UserReportContext {
    const ReportSnapshots& snapshots;
    const CZandrelDoc& settings;
    KeySet unmanagedDevices;
    KeySet unmanagedPorts;
};

std::string_view Text(const CDbItem* pItem, size_t nText)
{
    return pItem ? pItem->m_texts.Get(nText) : std::string_view();
}

std::string_view YesNo(bool b)
{
    return b ? "yes" : "no";
}

// Days, then hours, minutes and seconds of two digits each, of an uptime
// in hundredths of a second.
std::string UptimeText(std::string_view strHundredths)
{
    double dHundredths = ReadNumber(strHundredths);
    if (!std::isfinite(dHundredths) || dHundredths < 0 || dHundredths > 1e17)
        dHundredths = 0;
    const long long nSeconds = std::llround(dHundredths / 100.0);
    // Written by hand: a mixed report works one out per row, and a
    // formatted print took more time than the rest of the row.
    char szText[64];
    char* p = std::to_chars(szText, szText + sizeof szText, nSeconds / 86400).ptr;
    for (const long long nPart : {nSeconds / 3600 % 24, nSeconds / 60 % 60, nSeconds % 60}) {
        *p++ = ':';
        *p++ = char('0' + nPart / 10);
        *p++ = char('0' + nPart % 10);
    }
    return std::string(szText, p);
}

std::string_view AfterSlash(std::string_view strText)
{
    const size_t nSlash = strText.find('/');
    return nSlash == std::string_view::npos ? strText : strText.substr(nSlash + 1);
}

std::string_view BeforeSlash(std::string_view strText)
{
    const size_t nSlash = strText.find('/');
    return nSlash == std::string_view::npos ? std::string_view() : strText.substr(0, nSlash);
}

const CDbItem* FindPort(const UserReportContext& context, std::string_view strKey)
{
    return context.snapshots.pPorts->m_map.Lookup(strKey);
}

using Texts = CDbItemTexts;

// A field that shows one text of the record's device, port or node as it is.
struct PlainField {
    int nField;
    const CDbItem* ReportRecord::*pItem;
    uint8_t nText;
};

constexpr PlainField kPlainFields[] = {
    {10088, &ReportRecord::pDevice, Texts::k_m_strMac},
    {10090, &ReportRecord::pDevice, Texts::k_m_strIpList},
    {10091, &ReportRecord::pDevice, Texts::k_m_strName},
    {10092, &ReportRecord::pDevice, Texts::k_m_strSysName},
    {10093, &ReportRecord::pDevice, Texts::k_m_strSysObjectId},
    {10095, &ReportRecord::pDevice, Texts::k_m_strSysContact},
    {10096, &ReportRecord::pDevice, Texts::k_m_strSysLocation},
    {10097, &ReportRecord::pDevice, Texts::k_m_strSysDescr},
    {10098, &ReportRecord::pDevice, Texts::k_m_strAvailability},
    {10111, &ReportRecord::pDevice, Texts::k_m_strFirstSeen},
    {10112, &ReportRecord::pDevice, Texts::k_m_strLastSeen},
    {10113, &ReportRecord::pPort, Texts::k_m_strPortDevice},
    {10114, &ReportRecord::pPort, Texts::k_m_strPortIfIndex},
    {10117, &ReportRecord::pPort, Texts::k_m_strPortType},
    {10118, &ReportRecord::pPort, Texts::k_m_strPortSpeed},
    {10119, &ReportRecord::pPort, Texts::k_m_strPortPhysAddress},
    {10120, &ReportRecord::pPort, Texts::k_m_strPortAdminStatus},
    {10121, &ReportRecord::pPort, Texts::k_m_strPortDescr},
    {10122, &ReportRecord::pPort, Texts::k_m_strPortAlias},
    {10123, &ReportRecord::pPort, Texts::k_m_strPortVlans},
    {10124, &ReportRecord::pPort, Texts::k_m_strRcvRate},
    {10125, &ReportRecord::pPort, Texts::k_m_strXmtRate},
    {10126, &ReportRecord::pPort, Texts::k_m_strErrRate},
    {10127, &ReportRecord::pPort, Texts::k_m_strBcastRate},
    {10128, &ReportRecord::pPort, Texts::k_m_strMaxRcvRate},
    {10129, &ReportRecord::pPort, Texts::k_m_strMaxXmtRate},
    {10130, &ReportRecord::pPort, Texts::k_m_strMaxErrRate},
    {10131, &ReportRecord::pPort, Texts::k_m_strMaxBcastRate},
    {10132, &ReportRecord::pPort, Texts::k_m_strPortFirstSeen},
    {10133, &ReportRecord::pPort, Texts::k_m_strPortLastSeen},
    {10134, &ReportRecord::pNode, Texts::k_m_strNodeMac},
    {10135, &ReportRecord::pNode, Texts::k_m_strNodeIp},
    {10136, &ReportRecord::pNode, Texts::k_m_strNodeName},
    {10137, &ReportRecord::pNode, Texts::k_m_strNodeDevice},
    {10138, &ReportRecord::pNode, Texts::k_m_strNodeIfIndex},
    {10140, &ReportRecord::pNode, Texts::k_m_strNodeType},
    {10141, &ReportRecord::pNode, Texts::k_m_strNodeUsers},
    {10142, &ReportRecord::pNode, Texts::k_m_strNodeFirstSeen},
    {10143, &ReportRecord::pNode, Texts::k_m_strNodeLastSeen},
};

// The plain field of the table with the id; null for another.
const PlainField* FindPlainField(int nField)
{
    const auto itPlain = std::find_if(std::begin(kPlainFields), std::end(kPlainFields),
                                      [&](const PlainField& plain) { return plain.nField == nField; });
    return itPlain != std::end(kPlainFields) ? &*itPlain : nullptr;
}

// A plain field (pPlain, from FindPlainField) by its table, the others
// worked out one by one. The value is a record's text, a constant text or
// (for a text worked out) strOut's.
std::string_view FieldValue(int nField, const PlainField* pPlain, const ReportRecord& record,
                            const UserReportContext& context, std::string& strOut)
{
    const auto worked = [&strOut](std::string&& str) {
        strOut = std::move(str);
        return std::string_view(strOut);
    };
    if (pPlain)
        return Text(record.*pPlain->pItem, pPlain->nText);
    const CDbItem* d = record.pDevice;
    const CDbItem* p = record.pPort;
    const CDbItem* n = record.pNode;
    switch (nField) {
    case 10089:
        return d ? worked(DevicePreferredAddress(*d, context.settings)) : std::string_view();
    case 10094:
        return worked(UptimeText(Text(d, Texts::k_m_strSysUpTime)));
    case 10099:
        return YesNo(!context.unmanagedDevices.contains(Text(d, Texts::k_m_strMac)));
    case 10100:
        return YesNo(d && d->m_bSwitch != 0);
    case 10101:
        return YesNo(d && d->m_bRouter != 0);
    case 10102:
        if (context.unmanagedDevices.contains(Text(d, Texts::k_m_strMac)))
            return "unmanaged";
        return d && d->m_bActive != 0 ? "up" : "down";
    case 10103:
        return AfterSlash(Text(d, Texts::k_m_strUplinkPort));
    case 10104:
    case 10105: {
        const CDbItem* pUplink = FindPort(context, Text(d, Texts::k_m_strUplinkPort));
        return Text(pUplink, nField == 10104 ? Texts::k_m_strPortDescr : Texts::k_m_strPortAlias);
    }
    case 10106:
        return BeforeSlash(Text(d, Texts::k_m_strDownlinkPort));
    case 10107: {
        const CDbItem* pParent =
            context.snapshots.pDevices->m_map.Lookup(BeforeSlash(Text(d, Texts::k_m_strDownlinkPort)));
        return pParent ? worked(DevicePreferredAddress(*pParent, context.settings)) : std::string_view();
    }
    case 10108:
        return AfterSlash(Text(d, Texts::k_m_strDownlinkPort));
    case 10109:
    case 10110: {
        const CDbItem* pDownlink = FindPort(context, Text(d, Texts::k_m_strDownlinkPort));
        return Text(pDownlink, nField == 10109 ? Texts::k_m_strPortDescr : Texts::k_m_strPortAlias);
    }
    case 10115:
        return YesNo(!context.unmanagedPorts.contains(
            PortKey(strOut, Text(p, Texts::k_m_strPortDevice), Text(p, Texts::k_m_strPortIfIndex))));
    case 10116: {
        const std::string_view strDevice = Text(p, Texts::k_m_strPortDevice);
        // A record with a port and a device holds the port's own device.
        const CDbItem* pOwner = d && p ? d : context.snapshots.pDevices->m_map.Lookup(strDevice);
        if ((pOwner && pOwner->m_bActive == 0) || context.unmanagedDevices.contains(strDevice))
            return "unmanaged";
        if (context.unmanagedPorts.contains(PortKey(strOut, strDevice, Text(p, Texts::k_m_strPortIfIndex))))
            return "unmanaged";
        return p && p->m_bPortUp != 0 ? "up" : "down";
    }
    case 10139: {
        const int64_t nConnection = ReadDecimal(Text(n, Texts::k_m_strNodeConnection));
        return nConnection == 1 ? "direct" : nConnection > 1 ? "indirect" : "unknown";
    }
    default:
        return {};
    }
}

// A condition's test of a value; an unknown condition passes.
bool MeetsCondition(int nCondition, std::string_view strValue, const std::string& strUpperCondition, double dCondition)
{
    switch (nCondition) {
    case REPORT_CONDITION_EQUAL:
        return UpperText(strValue) == strUpperCondition;
    case REPORT_CONDITION_NOT_EQUAL:
        return UpperText(strValue) != strUpperCondition;
    case REPORT_CONDITION_LIKE:
        return ContainsUpper(strValue, strUpperCondition);
    case REPORT_CONDITION_NOT_LIKE:
        return !ContainsUpper(strValue, strUpperCondition);
    case REPORT_CONDITION_LOWER_THAN:
        return ReadNumber(strValue) < dCondition;
    case REPORT_CONDITION_HIGHER_THAN:
        return ReadNumber(strValue) > dCondition;
    default:
        return true;
    }
}

// The properties with what their tests need, worked out once per run.
struct PreparedProperty {
    const CReportPropertyItem* pProperty;
    std::string strUpperValue;
    double dValue;
    const PlainField* pPlain;
};

// What a walk's rows are built with, kept from record to record: each
// property's value of the record (worked out into its own text where
// needed) and the row's cells.
struct UserRowState {
    std::vector<std::string> arrWorked; // by property
    std::vector<std::string_view> arrCells;
};

// Appends the record's row when every condition holds and a column shows.
void AddUserRow(Rows& rows, UserRowState& state, const ReportRecord& record,
                const std::vector<PreparedProperty>& arrProperties, const UserReportContext& context)
{
    state.arrWorked.resize(arrProperties.size());
    state.arrCells.clear();
    for (size_t i = 0; i < arrProperties.size(); ++i) {
        const CReportPropertyItem& property = *arrProperties[i].pProperty;
        std::string& strWorked = state.arrWorked[i];
        std::string_view strValue = FieldValue(property.m_nField, arrProperties[i].pPlain, record, context, strWorked);
        if (property.m_nCondition != REPORT_CONDITION_NONE
            && !MeetsCondition(property.m_nCondition, strValue, arrProperties[i].strUpperValue,
                               arrProperties[i].dValue))
            return;
        if (property.m_nVisibility != 0)
            state.arrCells.push_back(strValue);
    }
    if (state.arrCells.empty())
        return;
    // A text worked out for this record moves into the rows' texts (a date
    // field keeps its seconds: the rows show them as a date).
    for (size_t i = 0, nCell = 0; i < arrProperties.size(); ++i) {
        if (arrProperties[i].pProperty->m_nVisibility == 0)
            continue;
        std::string_view& strCell = state.arrCells[nCell++];
        if (!strCell.empty() && strCell.data() == state.arrWorked[i].data())
            strCell = rows.AddText(strCell);
    }
    rows.AddRow(state.arrCells);
}

// A node located on a port, with what decides which of a port's nodes a
// mixed report shows, read once from the node's record.
struct ShownNode {
    const CDbItem* pPort;
    const CDbItem* pNode;
    bool bDirect;            // connection 1
    std::string_view strMac; // the node record's text

    // A node connected directly first, then the lowest MAC.
    bool IsBetterThan(const ShownNode& other) const
    {
        if (bDirect != other.bDirect)
            return bDirect;
        return strMac < other.strMac;
    }
};

} // namespace

ReportSnapshots TakeReportSnapshots(const CDataHub& hub)
{
    return {hub.CopyDevices(), hub.CopyPorts(), hub.CopyNodes()};
}

std::string ReportDeviceTitle(const HubDevices& devices, std::string_view strKey, const CZandrelDoc& settings)
{
    const CDbItem* pDevice = strKey.empty() ? nullptr : devices.m_map.Lookup(strKey);
    if (!pDevice)
        return {};
    const std::string_view strName =
        pDevice->m_strName.empty() ? pDevice->m_strSysName.View() : pDevice->m_strName.View();
    // The name and the address in brackets; either alone when the other
    // is empty (a switch without a name is called by its address, as the
    // map calls it).
    const std::string strAddress = DevicePreferredAddress(*pDevice, settings);
    if (strName.empty() || strAddress.empty())
        return strName.empty() ? strAddress : std::string(strName);
    std::string strTitle(strName);
    strTitle.append(" (").append(strAddress).append(")");
    return strTitle;
}

std::optional<ReportResult> RunBuiltinReport(int nReport, const BuiltinReportOptions& options,
                                             const ReportSnapshots& snapshots, const CZandrelDoc& settings,
                                             int64_t nNow)
{
    for (const BuiltinLayout& layout : BuiltinLayouts()) {
        if (layout.nReport != nReport)
            continue;
        ReportResult result;
        result.strTitle = "Built-in Report Information";
        result.strHeading = "Zandrel - report for " + FirstLine(LoadString(unsigned(nReport)));
        result.bPercentWidths = true;
        result.arrColumns = layout.arrColumns;
        result.arrRows = RowsOver(snapshots, layout.arrColumns.size());
        switch (nReport) {
        case REPORT_DIRECT_NODES:
        case REPORT_INDIRECT_NODES:
            AddNodeRows(result, nReport == REPORT_DIRECT_NODES, options, snapshots, settings);
            break;
        case REPORT_NETWORK_HEALTH:
            AddHealthRows(result, options, snapshots, settings);
            break;
        default:
            AddUnusedRows(result, options, snapshots, settings, nNow);
            break;
        }
        return result;
    }
    return std::nullopt;
}

int ReportKind(const std::vector<CReportPropertyItem>& arrProperties)
{
    int nKind = 0;
    for (const CReportPropertyItem& property : arrProperties) {
        int nSourceKind = 0;
        switch (property.m_nSource) {
        case REPORT_SOURCE_DEVICES:
            nSourceKind = 1;
            break;
        case REPORT_SOURCE_PORTS:
            nSourceKind = 2;
            break;
        case REPORT_SOURCE_NODES:
            nSourceKind = 3;
            break;
        default:
            break;
        }
        if (nKind == 0)
            nKind = nSourceKind;
        else if (nSourceKind != 0 && nSourceKind != nKind)
            nKind = 4;
    }
    return nKind;
}

ReportResult RunUserReport(const CReportItem& report, const ReportSnapshots& snapshots, const CZandrelDoc& settings)
{
    ReportResult result;
    result.strTitle = "User-define Report Information";
    result.strHeading = "Zandrel - report for " + report.m_strName;
    std::vector<PreparedProperty> arrProperties;
    std::vector<size_t> arrDateColumns;
    for (const CReportPropertyItem& property : report.m_arrProperties) {
        if (property.m_nVisibility != 0 && IsReportDateField(property.m_nField))
            arrDateColumns.push_back(result.arrColumns.size());
        if (property.m_nVisibility != 0)
            result.arrColumns.push_back(
                {ReportTermName(property.m_nSource) + " - " + ReportTermName(property.m_nField), property.m_nWidth});
        arrProperties.push_back({&property, UpperText(property.m_strValue), ReadNumber(property.m_strValue),
                                 FindPlainField(property.m_nField)});
    }

    result.arrRows = RowsOver(snapshots, result.arrColumns.size());
    for (size_t nColumn : arrDateColumns)
        result.arrRows.ShowAsDates(nColumn);
    const UserReportContext context {snapshots, settings, MakeKeySet(settings.m_arrUnmanagedDevices),
                                     MakeKeySet(settings.m_arrUnmanagedPorts)};
    // Records are looked at in slices (AddRowsOf): each condition and cell
    // reads its own record and the snapshots alone.
    const auto addRows = [&](const Records& arrRecords, auto fnRecord) {
        AddRowsOf(result, arrRecords, [&](EntryIt itFirst, EntryIt itEnd, Rows& rows) {
            UserRowState state;
            for (auto it = itFirst; it != itEnd; ++it) {
                FetchAhead(it, itEnd);
                if (const std::optional<ReportRecord> record = fnRecord(*it))
                    AddUserRow(rows, state, *record, arrProperties, context);
            }
        });
    };
    switch (ReportKind(report.m_arrProperties)) {
    case 1:
        addRows(DeviceRecords(*snapshots.pDevices), [](const CDbItem* pDevice) {
            return std::optional<ReportRecord>({pDevice, nullptr, nullptr});
        });
        break;
    case 2:
        addRows(snapshots.pPorts->m_arrInOrder, [](const CDbItem* pPort) {
            return std::optional<ReportRecord>({nullptr, pPort, nullptr});
        });
        break;
    case 3:
        addRows(snapshots.pNodes->m_arrInOrder, [](const CDbItem* pNode) {
            return std::optional<ReportRecord>({nullptr, nullptr, pNode});
        });
        break;
    case 4: {
        // One record per port of a known device, in the ports' order, with
        // the node that port shows: by the port's record, each port's best
        // node first, then the others dropped.
        // The nodes' ports are looked up in slices spread over threads;
        // the slices' nodes meet in the nodes' order.
        const Records& arrNodes = snapshots.pNodes->m_arrInOrder;
        const size_t nNodeSlices = SliceCount(arrNodes.size());
        std::vector<std::vector<ShownNode>> arrShownSlices(nNodeSlices);
        BuildSlices(nNodeSlices, [&](size_t i) {
            const auto itFirst = arrNodes.begin() + std::ptrdiff_t(arrNodes.size() * i / nNodeSlices);
            const auto itEnd = arrNodes.begin() + std::ptrdiff_t(arrNodes.size() * (i + 1) / nNodeSlices);
            std::vector<ShownNode>& arrSlice = arrShownSlices[i];
            arrSlice.reserve(size_t(itEnd - itFirst));
            CNodePorts ports(*snapshots.pPorts, itFirst, itEnd, [](const CDbItem&) { return true; });
            for (auto it = itFirst; it != itEnd; ++it) {
                FetchAhead(it, itEnd);
                ports.Ahead(it);
                const CDbItem* pNode = *it;
                if (const CDbItem* pPort = ports(it))
                    arrSlice.push_back(
                        {pPort, pNode, ReadDecimal(pNode->m_strNodeConnection) == 1, pNode->m_strNodeMac});
            }
        });
        std::vector<ShownNode> arrShown;
        size_t nShown = 0;
        for (const std::vector<ShownNode>& arrSlice : arrShownSlices)
            nShown += arrSlice.size();
        arrShown.reserve(nShown);
        for (const std::vector<ShownNode>& arrSlice : arrShownSlices)
            arrShown.insert(arrShown.end(), arrSlice.begin(), arrSlice.end());
        arrShownSlices.clear();
        const std::less<const CDbItem*> before;
        std::sort(arrShown.begin(), arrShown.end(), [&before](const ShownNode& a, const ShownNode& b) {
            return a.pPort != b.pPort ? before(a.pPort, b.pPort) : a.IsBetterThan(b);
        });
        arrShown.erase(std::unique(arrShown.begin(), arrShown.end(),
                                   [](const ShownNode& a, const ShownNode& b) { return a.pPort == b.pPort; }),
                       arrShown.end());
        const auto beforePort = [&before](const ShownNode& shown, const CDbItem* p) { return before(shown.pPort, p); };
        AddRowsOf(result, snapshots.pPorts->m_arrInOrder, [&](EntryIt itFirst, EntryIt itEnd, Rows& rows) {
            UserRowState state;
            // Ports of one device mostly come one after another, and ports
            // often lie in memory in the order they are walked: the last
            // device and the place after the last port's node are tried
            // before a look-up.
            std::string_view strLastDevice;
            const CDbItem* pLastDevice = nullptr;
            auto itNext = arrShown.begin();
            for (auto it = itFirst; it != itEnd; ++it) {
                FetchAhead(it, itEnd);
                const CDbItem* pPort = *it;
                const std::string_view strDevice = pPort->m_strPortDevice;
                if (!pLastDevice || strDevice != strLastDevice) {
                    pLastDevice = snapshots.pDevices->m_map.Lookup(strDevice);
                    strLastDevice = strDevice;
                }
                if (!pLastDevice)
                    continue;
                // itNext is where pPort's node would be when the node before
                // it is for an earlier port and itNext's is not.
                const bool bInPlace = (itNext == arrShown.end() || !before(itNext->pPort, pPort))
                    && (itNext == arrShown.begin() || before((itNext - 1)->pPort, pPort));
                const auto itShown =
                    bInPlace ? itNext : std::lower_bound(arrShown.begin(), arrShown.end(), pPort, beforePort);
                const bool bShown = itShown != arrShown.end() && itShown->pPort == pPort;
                itNext = bShown ? itShown + 1 : itShown;
                AddUserRow(rows, state, {pLastDevice, pPort, bShown ? itShown->pNode : nullptr}, arrProperties,
                           context);
            }
        });
        break;
    }
    default:
        break;
    }
    return result;
}
