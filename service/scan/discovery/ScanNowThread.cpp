/*
 * Rescans one known device on demand. Run copies the device's addresses, community and sysObjectID
 * under the database lock, then asks the addresses over SNMP without holding it. The first address
 * to answer is moved to the front of the stored list, and ScanSwitch uses it for the interface and
 * forwarding-table stages. A silent device is marked inactive and gets no further stage. Whatever
 * the outcome, the database is saved and a final state is reported.
 */
#include "service/scan/discovery/ScanNowThread.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "common/records/DbItem.h"
#include "common/records/DeviceIpList.h"
#include "common/text/DecimalText.h"
#include "common/settings/PreferredAddress.h"
#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/scan/forwarding/ScanMacSwitch.h"
#include "service/scan/interfaces/ScanPortsSwitch.h"
#include "service/scan/SnmpTable.h"
#include "service/scan/StandardOids.h"

std::vector<std::string> CScanNowThread::AddressesToTry(const CZandrelDoc& doc, const std::string& strMac,
                                                        const std::string& strIpList)
{
    // The address in use goes first and is left out of the rest, so it is not asked twice in a
    // round. With a list of A, B, C and B preferred, the order is B, A, C.
    std::vector<std::string> arr {PreferredAddress(strMac, strIpList, doc.m_arrPreferredAddresses)};
    for (std::string& strAddress : SplitIpList(strIpList))
        if (strAddress != arr.front())
            arr.push_back(std::move(strAddress));
    return arr;
}

void CScanNowThread::Run()
{
    using namespace std::chrono_literals;
    if (!WaitForQueryObject())
        return;
    const auto pDoc = m_ctx.Host().GetDoc();

    CDbItem* pDevice = nullptr;
    std::string strIpList, strCommunity, strSysObjectId;
    {
        std::lock_guard lock(m_ctx.Db().m_csDatabase);
        pDevice = m_ctx.Devices()->Lookup(m_strDevice);
        if (pDevice) {
            strIpList = pDevice->m_strIpList;
            strCommunity = pDevice->m_strCommunity;
            strSysObjectId = pDevice->m_strSysObjectId;
        }
    }

    std::string strAnswered;
    if (pDevice) {
        m_ctx.Host().SetSwitchScanState(m_strDevice, false, 0);
        const auto arrAddresses = AddressesToTry(*pDoc, m_strDevice, strIpList);
        // The first round waits for no answer beyond what is there already;
        // the next ones wait one and two time-outs. Each round asks every
        // address of the device, the one it is used at first.
        for (int t = 0; t < 3 && strAnswered.empty(); ++t) {
            for (const std::string& strAddress : arrAddresses) {
                // With a time-out of 1000 and two addresses, a silent device is asked six times,
                // with time-outs 0, 0, 1000, 1000, 2000 and 2000.
                CSnmpTable snmp(*m_ctx.m_pSnmp, strAddress, strCommunity, t * pDoc->m_nSnmpTimeout,
                                pDoc->m_nSnmpRetries);
                std::string strValue;
                // Only the fact of an answer counts here: the value read is dropped, and the later
                // stages get the sysObjectID stored in the record.
                if (snmp.Get({kSysObjectId}, {&strValue})) {
                    strAnswered = strAddress;
                    // Leaves the address loop only; the rounds end because strAnswered is no
                    // longer empty.
                    break;
                }
            }
        }
        {
            std::lock_guard lock(m_ctx.Db().m_csDatabase);
            if (!strAnswered.empty()) {
                // Changed only on an answer, so a silent device keeps the time it was last seen.
                pDevice->m_strLastSeen = FormatDecimal(m_ctx.Host().Now());
                // The scanners and the pages use the address it answered on.
                pDevice->m_strIpList = LeadIpList(pDevice->m_strIpList, strAnswered);
            }
            pDevice->m_bActive = strAnswered.empty() ? 0 : 1;
        }
        // Called after the block above has released the database lock, because ScanSwitch takes
        // that lock itself.
        if (!strAnswered.empty())
            ScanSwitch(strAnswered, strCommunity, strSysObjectId);
    }

    // Saving comes before the final state, so a request reported as done has already been through
    // the save. An unknown device takes this path too and ends with -1.
    m_ctx.Host().SaveDatabase();
    m_ctx.Host().SetSwitchScanState(m_strDevice, true, strAnswered.empty() ? -1 : 0);
}

void CScanNowThread::ScanSwitch(const std::string& strAddress, const std::string& strCommunity,
                                const std::string& strSysObjectId)
{
    // The return value decides whether the stage runs. It is asked again before the second stage,
    // so a request withdrawn during the interface scan still skips the forwarding tables.
    if (m_ctx.Host().SetSwitchScanState(m_strDevice, false, 1)) {
        const std::string strZero = "0";
        {
            std::lock_guard lock(m_ctx.Db().m_csDatabase);
            for (const auto& [strKey, pPort] : *m_ctx.Ports()) {
                if (pPort->m_strPortDevice != m_strDevice)
                    continue;
                CRecordText aRates[] = {pPort->m_strMaxRcvRate,   pPort->m_strMaxXmtRate, pPort->m_strMaxErrRate,
                                        pPort->m_strMaxBcastRate, pPort->m_strRcvRate,    pPort->m_strXmtRate,
                                        pPort->m_strErrRate,      pPort->m_strBcastRate};
                for (CRecordText& rate : aRates)
                    rate = strZero;
            }
        }
        CScanPortsSwitch worker;
        worker.m_strCommunity = strCommunity;
        worker.m_strDevice = m_strDevice;
        worker.m_strAddress = strAddress;
        worker.m_strSysObjectId = strSysObjectId;
        worker.m_ctx = m_ctx;
        // Run is called directly on this thread instead of starting another, so the second stage
        // begins only once this call returns. The fields must be set before it.
        worker.Run();
    }
    if (m_ctx.Host().SetSwitchScanState(m_strDevice, false, 2)) {
        CScanMacSwitch worker;
        worker.m_strCommunity = strCommunity;
        worker.m_strDevice = m_strDevice;
        worker.m_strAddress = strAddress;
        worker.m_strSysObjectId = strSysObjectId;
        worker.m_ctx = m_ctx;
        worker.Run();
    }
}
