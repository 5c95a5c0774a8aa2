/*
 * Sets up a worker on a temporary folder with first-run settings and short SNMP time-outs. The
 * requester asks the worker for the document through a callback, so a test that edits m_doc calls
 * ApplyDoc to hand the change over.
 */
#include "tests/support/TestWorker.h"

namespace ztest {

CZandrelDoc ShortTimeoutDoc(int nTimeoutMs, int nRetries)
{
    CZandrelDoc doc;
    doc.SetFirstRunValues();
    doc.m_nSnmpTimeout = nTimeoutMs;
    doc.m_nSnmpRetries = nRetries;
    return doc;
}

CTestWorker::CTestWorker(int nTimeoutMs, int nRetries)
    : m_doc(ShortTimeoutDoc(nTimeoutMs, nRetries))
{
    m_frm.m_strProgramFolder = m_dir.Str();
    ApplyDoc();
    m_pSnmp = std::make_unique<CSnmpRequester>([this] { return m_frm.GetDoc(); }, m_dir.Str());
}

void CTestWorker::ApplyDoc()
{
    // A const copy goes to the worker, so later edits of m_doc do not alter the document it was
    // given.
    m_frm.SetDoc(std::make_shared<const CZandrelDoc>(m_doc));
}

CDbItem* CTestWorker::AddDevice(const std::string& strMac, const std::string& strAddress,
                                const std::string& strCommunity, const std::string& strSysObjectId)
{
    auto p = std::make_unique<CDbItem>();
    p->m_strMac = strMac;
    p->m_strIpList = strAddress;
    p->m_strCommunity = strCommunity;
    p->m_strSysObjectId = strSysObjectId;
    p->m_bActive = 1;
    return m_frm.AddDevice(strMac, std::move(p));
}

} // namespace ztest
