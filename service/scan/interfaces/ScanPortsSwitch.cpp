#include "service/scan/interfaces/ScanPortsSwitch.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/snmp/SnmpRequester.h"
#include "service/scan/interfaces/PortRates.h"
#include "service/scan/StandardOids.h"
#include "service/scan/WalkBound.h"

namespace {

// The entry of the step that asks for ifPhysAddress.
constexpr size_t kPhysAddressColumn = 4;

constexpr const char* kVendorInBits = "1.3.6.1.4.1.9.2.2.1.1.6.";
constexpr const char* kVendorOutBits = "1.3.6.1.4.1.9.2.2.1.1.8.";

constexpr std::string_view kShortCountPrefix = "1.3.6.1.4.1.81.17.1.1";

} // namespace

int64_t CScanPortsSwitch::GetWalkCount(const std::string& strIfNumber, const std::string& strSysObjectId)
{
    int64_t n = ReadDecimal(strIfNumber);
    if (strSysObjectId.starts_with(kShortCountPrefix) && strSysObjectId.size() > 21) {
        const char chModel = strSysObjectId.size() > 22 ? strSysObjectId[22] : '\0';
        if (chModel < '7')
            ++n;
    }
    return n;
}

std::vector<std::string> CScanPortsSwitch::Get(const CZandrelDoc& doc, const std::vector<std::string>& arrOids)
{
    std::vector<SnmpQueryEntry> table(arrOids.size());
    for (size_t i = 0; i < arrOids.size(); ++i)
        table[i].SetOid(arrOids[i]);
    m_ctx.m_pSnmp->Query(SNMP_QUERY_GET, m_strAddress.c_str(), m_strCommunity.c_str(), doc.m_nSnmpTimeout,
                         doc.m_nSnmpRetries, static_cast<int>(table.size()), 0, table.data());
    std::vector<std::string> arrValues;
    for (size_t i = 0; i < table.size(); ++i)
        arrValues.emplace_back(table[i].m_szOid == arrOids[i] ? table[i].m_szValue : "");
    return arrValues;
}

bool CScanPortsSwitch::Pace(const CZandrelDoc& doc, int64_t nRemaining)
{
    using namespace std::chrono;
    if (doc.m_nPortScanRate > 0 && nRemaining % doc.m_nPortScanRate == 0) {
        const bool bRunning = CRunState::SleepWhileRunning(milliseconds(1000));
        m_tRowDue = steady_clock::now();
        return bRunning;
    }
    m_tRowDue = std::max(m_tRowDue + milliseconds(1), steady_clock::now() - milliseconds(1));
    std::this_thread::sleep_until(m_tRowDue);
    return CRunState::IsRunning();
}

void CScanPortsSwitch::PollInterfaces(const std::string& strDevice, const std::string& strAddress,
                                      const std::string& strCommunity)
{
    m_strAddress = strAddress;
    m_strCommunity = strCommunity;
    m_bAskDiscontinuity = true;
    const int64_t nSteps = GetWalkCount(Get(*m_ctx.Host().GetDoc(), {kIfNumber})[0], m_strSysObjectId);

    // Every step asks each column for the row after the last row's index, so
    // that the columns stay on one row; a column without that row gives an
    // empty text. The device's count is its own word: the walk reads at most
    // kMaxInterfaces rows, for at most the walk's time budget.
    // An SNMPv3 agent is asked the 64-bit counters in the same steps.
    const bool bWide = strCommunity == kSnmpV3Community;
    const size_t nEntries = bWide ? kPortWalkWideEntries : kPortWalkEntries;
    std::vector<SnmpQueryEntry> table(nEntries);
    std::vector<std::string> arrOids(nEntries), arrValues(nEntries);
    std::string strIndex; // of the last row; empty before the first
    std::unordered_set<std::string> setSeen;
    bool bComplete = nSteps <= 0;
    CWalkBound bound(strAddress, "the interface table", kMaxInterfaces);
    m_tRowDue = std::chrono::steady_clock::now();
    for (int64_t nStep = 1; nStep <= nSteps; ++nStep) {
        if (!bound.Next(nStep - 1))
            break; // the bound or the service's stop: unfinished, the rows read are kept
        const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
        const std::vector<std::string> arrRequests = PortWalkRequests(strIndex, bWide);
        for (size_t i = 0; i < nEntries; ++i) {
            table[i].SetOid(arrRequests[i]);
            table[i].SetValue("");
            table[i].m_bHexValue = i == kPhysAddressColumn;
        }
        m_ctx.m_pSnmp->Query(SNMP_QUERY_GETNEXT, strAddress.c_str(), strCommunity.c_str(), pDoc->m_nSnmpTimeout,
                             pDoc->m_nSnmpRetries, static_cast<int>(nEntries), 0, table.data());
        for (size_t i = 0; i < nEntries; ++i) {
            arrOids[i] = table[i].m_szOid;
            arrValues[i] = table[i].m_szValue;
        }

        PortWalkStep step = ReadPortWalkStep(strIndex, arrOids, arrValues, bWide);
        if (step.nKind == PortWalkStep::kNoAnswer || step.nKind == PortWalkStep::kStuck)
            break; // the walk ends here, unfinished
        if (step.nKind == PortWalkStep::kEnd) {
            bComplete = true;
            Pace(*pDoc, nSteps - nStep);
            break;
        }
        strIndex = std::move(step.strIndex);
        if (step.bPort) {
            setSeen.insert(strDevice + "/" + step.sample.strIfIndex);
            UpdatePort(strDevice, std::move(step.sample));
        }
        if (nStep == nSteps)
            bComplete = true;
        if (!Pace(*pDoc, nSteps - nStep))
            return; // the service stops: leave the ports as they are
    }

    // Only a walk that went through to its end tells which ports are gone.
    if (!bComplete || setSeen.empty())
        return;
    std::lock_guard lock(m_ctx.Db().m_csDatabase);
    for (const auto& [strKey, pPort] : *m_ctx.Ports())
        if (pPort->m_strPortDevice == strDevice && !setSeen.contains(std::string(strKey)))
            pPort->m_bPortRemoved = 1;
}

void CScanPortsSwitch::UpdatePort(const std::string& strDevice, PortSample sample)
{
    const int64_t now = m_ctx.Host().Now();
    const std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
    const std::string& strIfIndex = sample.strIfIndex;

    if (NeedsHighSpeed(sample.strSpeed))
        sample.strSpeed =
            PortSpeed(sample.strSpeed, Get(*pDoc, {std::string(kIfHighSpeedColumn) + "." + strIfIndex})[0]);
    // The discontinuity time comes with the broadcast counter, in one request
    // where the agent has both; an agent that lacks it is not asked again
    // in this poll. A 64-bit broadcast counter from the walk stays.
    std::vector<std::string> arrOids {std::string(kIfInBroadcastPktsColumn) + "." + strIfIndex};
    if (m_bAskDiscontinuity)
        arrOids.push_back(std::string(kIfCounterDiscontinuityTimeColumn) + "." + strIfIndex);
    const std::vector<std::string> arrValues = Get(*pDoc, arrOids);
    if (!sample.bWideBcast)
        sample.strBcastPkts = arrValues[0];
    if (m_bAskDiscontinuity) {
        sample.strDiscontinuity = arrValues[1];
        m_bAskDiscontinuity = !sample.strDiscontinuity.empty();
    }
    if (sample.strBcastPkts.empty())
        sample.strBcastPkts = Get(*pDoc, {std::string(kIfInNUcastPktsColumn) + "." + strIfIndex})[0];
    if (HasVendorBitRates(m_strSysObjectId) && ReadDecimal(sample.strOperStatus) == 1) {
        const std::vector<std::string> arrBits = Get(*pDoc, {kVendorInBits + strIfIndex, kVendorOutBits + strIfIndex});
        if (!arrBits[0].empty() && !arrBits[1].empty()) {
            sample.bVendorRates = true;
            sample.dVendorInBits = ReadNumber(arrBits[0]);
            sample.dVendorOutBits = ReadNumber(arrBits[1]);
        }
    }

    const std::string strKey = strDevice + "/" + strIfIndex;
    std::vector<PortAlert> arrAlerts;
    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        CDbItem* pPort = m_ctx.Ports()->Lookup(strKey);
        if (pPort != nullptr)
            UpdatePortRecord(*pPort, strDevice, sample, *pDoc, now, arrAlerts);
        else
            pPort = m_ctx.Db().AddPort(strKey, NewPortRecord(strDevice, sample, now));
        m_ctx.PortsByMac()->Insert(pPort->m_strPortPhysAddress);
    }
    // Alerts take the alerts lock and then the database lock: never raised
    // while the database lock is held.
    for (const PortAlert& alert : arrAlerts)
        m_ctx.Host().RaiseAlert(alert.nSeverity, alert.strKind, alert.strType, strKey, alert.strBefore,
                                alert.strCurrent);
}
