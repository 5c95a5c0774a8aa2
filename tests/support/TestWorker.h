#pragma once
// What a scanner test runs against: the worker, with a temporary state
// folder and the first-run settings with short SNMP time-outs, and the query
// object that reads its settings from the worker.
#include <memory>
#include <string>

#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "service/worker/ZandrelFrm.h"
#include "tests/support/TempFolder.h"

namespace ztest {

// The service's first-run settings with SNMP time-out and retries short
// enough for the lab.
CZandrelDoc ShortTimeoutDoc(int nTimeoutMs = 500, int nRetries = 1);

class CTestWorker {
public:
    explicit CTestWorker(int nTimeoutMs = 500, int nRetries = 1);

    // Hands m_doc, as changed by the test, to the worker.
    void ApplyDoc();

    // A managed device reached at strAddress (a device's address list).
    CDbItem* AddDevice(const std::string& strMac, const std::string& strAddress,
                       const std::string& strCommunity = "public",
                       const std::string& strSysObjectId = "1.3.6.1.4.1.8072.3.2.10");

    const std::string& Folder() const { return m_frm.m_strProgramFolder; }

    CTempFolder m_dir {"zandrel-worker"};
    CZandrelDoc m_doc;
    CZandrelFrm m_frm;
    std::unique_ptr<CSnmpRequester> m_pSnmp;
};

} // namespace ztest
