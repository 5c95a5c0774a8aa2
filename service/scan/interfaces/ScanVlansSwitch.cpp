/*
 * Finds out which VLANs each port of a device belongs to and stores them as one text in the port
 * records. ReadPortVlans first has ReadVariants build one community per VLAN, then walks the
 * device once per community, by one of three table layouts chosen from the sysObjectID. The walks
 * fill two maps that share the port number as key: one gathers VLAN numbers, the other leads to
 * the ifIndex. At the end the maps are joined, the numbers are replaced by configured names, and
 * known ports are updated.
 */
#include "service/scan/interfaces/ScanVlansSwitch.h"

#include <memory>
#include <mutex>

#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "service/scan/BridgeOids.h"
#include "service/scan/interfaces/SlotPortModel.h"
#include "service/scan/SlotPortNumber.h"
#include "service/scan/SnmpColumnWalk.h"

namespace {

// Slot-and-port chassis: the VLAN of a port (the slot and port columns are
// in BridgeOids.h).
constexpr const char* kSlotPortVlan = "1.3.6.1.4.1.81.28.1.4.1.1.3.";

// Interfaces and their lists of VLAN ids (two bytes each).
constexpr const char* kVlanListIfColumn = "1.3.6.1.4.1.2272.1.3.3.1.1";
constexpr const char* kVlanListColumn = "1.3.6.1.4.1.2272.1.3.3.1.3";
constexpr std::string_view kVlanListPrefix = "1.3.6.1.4.1.2272";

bool IsPositive(std::string_view str)
{
    return ReadDecimal(str) > 0;
}

} // namespace

void CScanVlansSwitch::AddVlan(std::string& strMembership, std::string_view strVlan)
{
    // Whole entries only: "110;" does not hold VLAN 10.
    const std::string strEntry = std::string(strVlan) + ";";
    // The first test finds the entry at the start, the second after a separator. In "5;10;" the
    // text ";10;" matches VLAN 10; in "110;" neither test does, so the result is "110;10;".
    if (strMembership.starts_with(strEntry) || strMembership.find(";" + strEntry) != std::string::npos)
        return;
    strMembership += strEntry;
}

std::vector<std::string> CScanVlansSwitch::VlansOfList(std::string_view strHex)
{
    std::vector<std::string> arrVlans;
    // Two bytes are four hex digits, so "000A0014" gives 10 and 20. A short last group is read as
    // it is: "000A01" gives 10 and 1.
    for (size_t pos = 0; pos < strHex.size(); pos += 4) {
        int64_t n = 0;
        for (char ch : strHex.substr(pos, 4)) {
            int nDigit;
            if (ch >= '0' && ch <= '9')
                nDigit = ch - '0';
            else if (ch >= 'A' && ch <= 'F')
                nDigit = ch - 'A' + 10;
            else if (ch >= 'a' && ch <= 'f')
                nDigit = ch - 'a' + 10;
            else
                break; // the group's number ends at its first other character
            n = n * 16 + nDigit;
        }
        // Zero groups are dropped, which also covers a group whose first character is no hex
        // digit. Four digits reach 65535 at most, so the number cannot overflow.
        if (n > 0)
            arrVlans.push_back(FormatDecimal(n));
    }
    return arrVlans;
}

// Keeps the order of the entries and puts ";" between them, not after the last: "10;20;" with the
// name "Office" for VLAN 10 gives "Office;20".
std::string CScanVlansSwitch::FormatVlans(std::string_view strMembership, const std::vector<std::string>& arrVlanNames)
{
    std::string strResult;
    size_t pos = 0;
    while (pos < strMembership.size()) {
        // A last entry without ";" runs to the end of the text; pos then lies past the size and
        // the loop ends.
        size_t end = strMembership.find(';', pos);
        if (end == std::string_view::npos)
            end = strMembership.size();
        const std::string_view strVlan = strMembership.substr(pos, end - pos);
        pos = end + 1;
        if (strVlan.empty())
            continue;
        if (!strResult.empty())
            strResult += ";";
        const std::optional<std::string> strName = FindVlanName(arrVlanNames, strVlan);
        strResult += strName ? *strName : std::string(strVlan);
    }
    return strResult;
}

void CScanVlansSwitch::AddMembership(TextMap& mapMembership, const std::string& strPort, std::string_view strVlan)
{
    // Reading and formatting the number gives every VLAN one spelling, without which AddVlan's
    // text comparison could store the same VLAN twice.
    const std::string strNumber = FormatDecimal(ReadDecimal(strVlan));
    if (std::string* pText = mapMembership.Lookup(strPort))
        AddVlan(*pText, strNumber);
    else
        mapMembership.SetAt(strPort, std::make_unique<std::string>(strNumber + ";"));
}

void CScanVlansSwitch::ReadVariants(const std::string& strAddress, const std::string& strCommunity,
                                    const std::string& strSysObjectId, TextMap& mapVariants)
{
    // An SNMPv3 device has no community to append a VLAN to: "SNMP/V3@10"
    // would go out as an SNMPv1 community that the device does not know.
    if (strCommunity.empty() || strCommunity == kSnmpV3Community)
        return;
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    // A VLAN can turn up in more than one column; the lookup below keeps its first entry, so
    // "abc@10" is walked once.
    for (const char* pszColumn : VlanColumnsOf(strSysObjectId)) {
        CSnmpColumnWalk walk(*m_ctx.m_pSnmp, strAddress, strCommunity, pDoc->m_nSnmpTimeout, pDoc->m_nSnmpRetries, 0);
        walk.Walk({pszColumn}, {}, [&](const SnmpWalkRow& row) {
            const std::string& strVlan = row.arrValues[0];
            if (CSnmpColumnWalk::IndexOf(row.arrOids[0], pszColumn).empty() || !IsPositive(strVlan))
                return; // a value that names no VLAN makes no community
            const std::string strVariant = strCommunity + "@" + strVlan;
            if (!mapVariants.Lookup(strVariant))
                mapVariants.SetAt(strVariant, std::make_unique<std::string>(strVlan));
        });
    }
}

void CScanVlansSwitch::ReadPortVlans(const std::string& strDevice, const std::string& strAddress,
                                     const std::string& strCommunity, const std::string& strSysObjectId)
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    TextMap mapVariants;   // community text -> its VLAN ("" for the plain community)
    TextMap mapMembership; // port number -> VLAN numbers, each followed by ";"
    TextMap mapPortIndex;  // port number -> ifIndex
    ReadVariants(strAddress, strCommunity, strSysObjectId, mapVariants);
    // The plain community is added for every device, also where ReadVariants returned early. It
    // has no VLAN of its own to give to its ports, but its walks still supply port indexes and
    // port VLANs.
    mapVariants.SetAt(strCommunity, std::make_unique<std::string>());

    for (const auto& [strKey, pstrVlan] : mapVariants) {
        const std::string strVariant(strKey); // the walks' callbacks take it (not a structured binding)
        if (strVariant.empty())
            continue; // no community: the device is not read
        const std::string strVlan = *pstrVlan;
        CSnmpColumnWalk walk(*m_ctx.m_pSnmp, strAddress, strVariant, pDoc->m_nSnmpTimeout, pDoc->m_nSnmpRetries, 0);
        if (IsSlotPortModel(strSysObjectId)) {
            // These models need a GET per row: the walk only lists slots and ports, and the VLAN
            // is then asked for under that slot and port.
            walk.Walk({kSlotColumn, kSlotPortColumn}, {}, [&](const SnmpWalkRow& row) {
                const std::string& x = row.arrValues[0];
                const std::string& y = row.arrValues[1];
                if (row.arrOids[0].empty() || row.arrOids[1].empty())
                    return;
                const std::optional<std::string> strPort = SlotPortNumber(x, y);
                if (!strPort)
                    return;
                // The combined slot and port number is itself the ifIndex here, so the port maps
                // to itself.
                mapPortIndex.SetAt(*strPort, std::make_unique<std::string>(*strPort));
                SnmpQueryEntry entry;
                entry.SetOid(kSlotPortVlan + x + "." + y);
                if (m_ctx.m_pSnmp->Query(SNMP_QUERY_GET, strAddress.c_str(), strVariant.c_str(), pDoc->m_nSnmpTimeout,
                                         pDoc->m_nSnmpRetries, 1, 0, &entry)
                    && IsPositive(entry.m_szValue))
                    AddMembership(mapMembership, *strPort, entry.m_szValue);
            });
        } else if (std::string_view(strSysObjectId).starts_with(kVlanListPrefix)) {
            // The second flag asks for the list column as hex digits, the form VlansOfList reads;
            // the interface column stays plain.
            walk.Walk({kVlanListIfColumn, kVlanListColumn}, {false, true}, [&](const SnmpWalkRow& row) {
                const std::string& strIf = row.arrValues[0];
                if (row.arrOids[0].empty())
                    return;
                // This table is already keyed by ifIndex, so no translation is needed.
                mapPortIndex.SetAt(strIf, std::make_unique<std::string>(strIf));
                for (const std::string& strListVlan : VlansOfList(row.arrValues[1]))
                    AddMembership(mapMembership, strIf, strListVlan);
            });
        } else {
            // A bridge port number is not an ifIndex: bridge port 3 may be ifIndex 10003.
            // Membership is gathered under the bridge port, and this walk supplies the translation
            // for the final join.
            walk.Walk({kBasePortColumn, kBasePortIfIndexColumn}, {}, [&](const SnmpWalkRow& row) {
                if (row.arrOids[1].empty())
                    return;
                // Agents that leave out the bridge port column still index
                // the ifIndex column by the bridge port.
                const std::string strPort = !row.arrOids[0].empty()
                    ? row.arrValues[0]
                    : CSnmpColumnWalk::IndexOf(row.arrOids[1], kBasePortIfIndexColumn);
                // Under a community such as "abc@10" each port the walk returns is counted as a
                // member of VLAN 10.
                if (IsPositive(strVlan))
                    AddMembership(mapMembership, strPort, strVlan);
                mapPortIndex.SetAt(strPort, std::make_unique<std::string>(row.arrValues[1]));
            });
            // The port VLAN table is indexed by bridge port, the key used above. It is read under
            // each community, and AddVlan drops the repeats.
            walk.Walk({kPvidColumn}, {}, [&](const SnmpWalkRow& row) {
                const std::string strPort = CSnmpColumnWalk::IndexOf(row.arrOids[0], kPvidColumn);
                if (!strPort.empty() && IsPositive(row.arrValues[0]))
                    AddMembership(mapMembership, strPort, row.arrValues[0]);
            });
        }
    }

    // Written only after all communities are read, since one port can gain VLANs from several of
    // them. A port for which no VLAN was found is skipped and keeps its stored text.
    for (const auto& [strPort, pstrIfIndex] : mapPortIndex) {
        const std::string* pMembership = mapMembership.Lookup(strPort);
        if (!pMembership)
            continue;
        const std::string strVlans = FormatVlans(*pMembership, pDoc->m_arrVlanNames);
        // The lock is taken per port, after the text is built, so other threads can get at the
        // database between two ports.
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        CDbItem* pPort = m_ctx.Ports()->Lookup(strDevice + "/" + *pstrIfIndex);
        if (pPort && pPort->m_strPortVlans != strVlans)
            pPort->m_strPortVlans = strVlans;
    }
}
