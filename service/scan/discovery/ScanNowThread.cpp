#include "service/scan/discovery/ScanNowThread.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/settings/PreferredAddress.h"
#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"
#include "service/scan/forwarding/ScanMacSwitch.h"
#include "service/scan/interfaces/ScanPortsSwitch.h"
#include "service/scan/SnmpTable.h"
#include "service/scan/StandardOids.h"

std::string CScanNowThread::ChooseAddress(const CZandrelDoc& doc, const std::string& strMac,
                                          const std::string& strIpList)
{
    return PreferredAddress(strMac, strIpList, doc.m_arrPreferredAddresses);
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

    bool bAnswered = false;
    if (pDevice) {
        m_ctx.Host().SetSwitchScanState(m_strDevice, false, 0);
        const std::string strAddress = ChooseAddress(*pDoc, m_strDevice, strIpList);
        // The first try waits for no answer beyond what is there already;
        // the next ones wait one and two time-outs.
        for (int t = 0; t < 3 && !bAnswered; ++t) {
            CSnmpTable snmp(*m_ctx.m_pSnmp, strAddress, strCommunity, t * pDoc->m_nSnmpTimeout, pDoc->m_nSnmpRetries);
            std::string strValue;
            bAnswered = snmp.Get({kSysObjectId}, {&strValue});
        }
        {
            std::lock_guard lock(m_ctx.Db().m_csDatabase);
            if (bAnswered)
                pDevice->m_strLastSeen = FormatDecimal(m_ctx.Host().Now());
            pDevice->m_bActive = bAnswered ? 1 : 0;
        }
        if (bAnswered)
            ScanSwitch(strAddress, strCommunity, strSysObjectId);
    }

    m_ctx.Host().SaveDatabase();
    m_ctx.Host().SetSwitchScanState(m_strDevice, true, bAnswered ? 0 : -1);
}

void CScanNowThread::ScanSwitch(const std::string& strAddress, const std::string& strCommunity,
                                const std::string& strSysObjectId)
{
    if (m_ctx.Host().SetSwitchScanState(m_strDevice, false, 1)) {
        const std::string strZero = "0";
        {
            std::lock_guard lock(m_ctx.Db().m_csDatabase);
            for (const auto& [strKey, pPort] : *m_ctx.Ports()) {
                if (pPort->m_strPortDevice != m_strDevice)
                    continue;
                for (CRecordText* pRate : {&pPort->m_strMaxRcvRate, &pPort->m_strMaxXmtRate, &pPort->m_strMaxErrRate,
                                           &pPort->m_strMaxBcastRate, &pPort->m_strRcvRate, &pPort->m_strXmtRate,
                                           &pPort->m_strErrRate, &pPort->m_strBcastRate})
                    *pRate = strZero;
            }
        }
        CScanPortsSwitch worker;
        worker.m_strCommunity = strCommunity;
        worker.m_strDevice = m_strDevice;
        worker.m_strAddress = strAddress;
        worker.m_strSysObjectId = strSysObjectId;
        worker.m_ctx = m_ctx;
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
