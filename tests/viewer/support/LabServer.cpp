#include "tests/viewer/support/LabServer.h"

#include "common/archive/ArchiveException.h"

#include <ctime>
#include <mutex>

namespace {

// lab-switch as discovery would have stored it, seen now so that the
// service's start-up keeps it; settings that reach the lab's 10.77.2.0/24
// and nothing beyond it.
void WriteLabFixture(FixtureServer& fixture)
{
    const std::string strNow = std::to_string(::time(nullptr));
    CDbItem& device = *fixture.m_database.m_mapDevices.SetAt(CLabServer::kSwitchMac, std::make_unique<CDbItem>());
    device.m_strMac = CLabServer::kSwitchMac;
    device.m_strIpList = CLabServer::kSwitchIp;
    device.m_strName = "lab-switch";
    device.m_strSysName = "lab-switch";
    device.m_strCommunity = "public";
    device.m_strSysObjectId = "1.3.6.1.4.1.8072.3.2.10";
    device.m_strAvailability = "100";
    device.m_bActive = 1;
    device.m_bSwitch = 1;
    device.m_strFirstSeen = strNow;
    device.m_strLastSeen = strNow;

    CZandrelDoc& doc = fixture.m_settings;
    doc.m_bSnmpPublic = 1;
    doc.m_bSnmpCommunities = 0;
    doc.m_bSnmpV3 = 0;
    doc.m_nSnmpTimeout = 1000; // snmpsim may be slow on a busy machine
    doc.m_nSnmpRetries = 1;
    doc.m_bDevicesFromGateway = doc.m_bDevicesFromLocalNetworks = doc.m_bDevicesFromRouters = 0;
    doc.m_bDevicesFromNetworks = 1;
    doc.m_arrDiscoveryNetworks = {"10.77.2.0/255.255.255.0"};
    doc.m_bDevicesExcludeList = 0;
    // The service's own link is 10.77.0.0/16: no sweeps of it.
    doc.m_bNodesFromLocalSubnets = doc.m_bNodesFromGateway = doc.m_bNodesFromLocalNetworks = 0;
}

} // namespace

std::unique_ptr<CLabServer> CLabServer::Start(std::string& strWhyNot,
                                              const std::function<void(FixtureServer&)>& fnAdjust,
                                              const std::string& strAgents)
{
    if (!CTestDaemon::CanRunHere()) {
        strWhyNot = "needs root (the lab's network namespaces) and a built ZandrelSrv";
        return nullptr;
    }
    std::unique_ptr<CLabServer> pServer(new CLabServer);
    pServer->m_pLab = CLabSession::Start(strAgents, strWhyNot);
    if (!pServer->m_pLab)
        return nullptr;
    // In the lab's namespace now: the daemon started from this thread runs there.
    pServer->m_pDaemon = std::make_unique<CTestDaemon>(false);
    FixtureServer fixture;
    WriteLabFixture(fixture);
    if (fnAdjust)
        fnAdjust(fixture);
    try {
        fixture.WriteTo(pServer->State());
    } catch (const CArchiveException&) {
        strWhyNot = "cannot write the server folder " + pServer->State();
        return nullptr;
    }
    if (!pServer->m_pDaemon->Start()) {
        strWhyNot = "ZandrelSrv did not start in the lab:\n" + pServer->m_pDaemon->Log();
        return nullptr;
    }
    return pServer;
}

CLabServer::~CLabServer()
{
    m_pDaemon.reset();
    m_pLab.reset();
}

CZandrelDoc CLabServer::Settings() const
{
    CZandrelDoc doc;
    std::recursive_mutex cs;
    ViewerOpenSettings(doc, cs, Target());
    return doc;
}
