/*
 * Writes two texts into port records that already exist: the alias, read from the one table that
 * the sysObjectID selects, and the description, read from the ifName column. Run makes the two
 * reads one after the other, each with a column walk of its own. Each walked row is reduced to an
 * ifIndex and a text, and the device key joined to that ifIndex finds the record. The database
 * lock is taken row by row inside the walk's callback, so it is not held for the length of a walk.
 */
#include "service/scan/interfaces/ScanAliasSwitch.h"

#include <mutex>
#include <string_view>

#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "service/scan/interfaces/SlotPortModel.h"
#include "service/scan/SnmpColumnWalk.h"
#include "service/scan/StandardOids.h"

namespace {

// Port names and their ifIndex on the chassis switches.
constexpr const char* kChassisPortName = "1.3.6.1.4.1.437.1.1.3.3.1.1.3";
constexpr const char* kChassisPortIfIndex = "1.3.6.1.4.1.437.1.1.3.3.1.1.37";
constexpr const char* kPortName = "1.3.6.1.4.1.9.5.1.4.1.1.4";
constexpr const char* kPortIfIndex = "1.3.6.1.4.1.9.5.1.4.1.1.11";

// Three of these also begin with kPortTablePrefix, so they have to be tested before it; otherwise
// those chassis would be read from the plain port table.
constexpr std::string_view kChassisPrefixes[] = {"1.3.6.1.4.1.9.1.375", "1.3.6.1.4.1.9.5.18", "1.3.6.1.4.1.9.5.28",
                                                 "1.3.6.1.4.1.9.5.175"};
constexpr std::string_view kPortTablePrefix = "1.3.6.1.4.1.9.5";
constexpr std::string_view kNamedDescrPrefix = "1.3.6.1.4.1.2272";

} // namespace

std::string CScanAliasSwitch::LastArc(const std::string& strOid)
{
    const size_t pos = strOid.rfind('.');
    return pos == std::string::npos ? strOid : strOid.substr(pos + 1);
}

std::string CScanAliasSwitch::NameFromDescr(const std::string& strDescr)
{
    // 6 is the length of " Name " with both its spaces: "Port 3 Name uplink" gives "uplink".
    const size_t pos = strDescr.find(" Name ");
    return pos == std::string::npos ? std::string() : strDescr.substr(pos + 6);
}

std::string CScanAliasSwitch::SlotPortAlias(const std::string& strIfIndex)
{
    // The quotient is the slot and the remainder the port: 2053 / 1024 = 2 and 2053 % 1024 = 5, so
    // "2053" becomes "Slot: 2 Port: 5".
    const int64_t n = ReadDecimal(strIfIndex);
    return "Slot: " + FormatDecimal(n / 1024) + " Port: " + FormatDecimal(n % 1024);
}

void CScanAliasSwitch::Run()
{
    ReadPortAliases(m_strDevice, m_strAddress, m_strCommunity, m_strSysObjectId);
    ReadPortNames(m_strDevice, m_strAddress, m_strCommunity, m_strSysObjectId);
}

void CScanAliasSwitch::SetAlias(const std::string& strDevice, const std::string& strIfIndex,
                                const std::string& strAlias)
{
    std::lock_guard lock(m_ctx.Db().m_csDatabase);
    // The interface poller files its ports under the same device/ifIndex key; if one side changed
    // the format, these lookups would miss and the aliases would silently stay as they were.
    if (CDbItem* pPort = m_ctx.Ports()->Lookup(strDevice + "/" + strIfIndex))
        pPort->m_strPortAlias = strAlias;
}

void CScanAliasSwitch::ReadPortAliases(const std::string& strDevice, const std::string& strAddress,
                                       const std::string& strCommunity, const std::string& strSysObjectId)
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    CSnmpColumnWalk snmp(*m_ctx.m_pSnmp, strAddress, strCommunity, pDoc->m_nSnmpTimeout, pDoc->m_nSnmpRetries, 0);
    const std::string_view strId = strSysObjectId;

    if (IsSlotPortModel(strSysObjectId)) {
        // The ifIndex itself holds slot and port on these models, so a single column serves as
        // both key and alias.
        snmp.Walk({kIfIndexColumn}, {}, [&](const SnmpWalkRow& row) {
            SetAlias(strDevice, row.arrValues[0], SlotPortAlias(row.arrValues[0]));
        });
        return;
    }
    // Tables with the ifIndex in their second column and the name in the first.
    const char* pszNames = nullptr;
    const char* pszIfIndex = nullptr;
    for (std::string_view strPrefix : kChassisPrefixes)
        if (strId.starts_with(strPrefix)) {
            pszNames = kChassisPortName;
            pszIfIndex = kChassisPortIfIndex;
            break;
        }
    if (!pszNames && strId.starts_with(kPortTablePrefix)) {
        pszNames = kPortName;
        pszIfIndex = kPortIfIndex;
    }
    if (pszNames) {
        snmp.Walk({pszNames, pszIfIndex}, {},
                  [&](const SnmpWalkRow& row) { SetAlias(strDevice, row.arrValues[1], row.arrValues[0]); });
        return;
    }
    if (strId.starts_with(kNamedDescrPrefix)) {
        // A description without " Name " gives an empty text, which is still written and so blanks
        // an alias set earlier.
        snmp.Walk({kIfIndexColumn, kIfDescrColumn}, {}, [&](const SnmpWalkRow& row) {
            SetAlias(strDevice, row.arrValues[0], NameFromDescr(row.arrValues[1]));
        });
        return;
    }
    // The ifIndex is not among the values here but is the last arc of the row's identifier: one
    // that ends in ".18.7" belongs to ifIndex 7.
    snmp.Walk({kIfAliasColumn}, {},
              [&](const SnmpWalkRow& row) { SetAlias(strDevice, LastArc(row.arrOids[0]), row.arrValues[0]); });
}

void CScanAliasSwitch::ReadPortNames(const std::string& strDevice, const std::string& strAddress,
                                     const std::string& strCommunity, const std::string&)
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    CSnmpColumnWalk snmp(*m_ctx.m_pSnmp, strAddress, strCommunity, pDoc->m_nSnmpTimeout, pDoc->m_nSnmpRetries, 0);
    // Unlike the alias walks, this one skips empty texts, because m_strPortDescr already holds a
    // usable description.
    snmp.Walk({kIfNameColumn}, {}, [&](const SnmpWalkRow& row) {
        if (row.arrValues[0].empty())
            return; // the description from ifDescr stays
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        if (CDbItem* pPort = m_ctx.Ports()->Lookup(strDevice + "/" + LastArc(row.arrOids[0])))
            pPort->m_strPortDescr = row.arrValues[0];
    });
}
