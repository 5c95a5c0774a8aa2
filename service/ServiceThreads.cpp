#include "service/ServiceThreads.h"

#include "service/ZandrelFrm.h"
#include "service/scan/ScanArpThread.h"
#include "service/scan/ScanDhcpThread.h"

std::vector<std::unique_ptr<CServiceThread>> CreateServiceThreads(CZandrelFrm& frm)
{
    std::vector<std::unique_ptr<CServiceThread>> threads;
    (void)frm;
    // 9 local ARP, 10 DHCP leases: the worker's nodes, devices and ports by MAC.
    auto pArp = std::make_unique<CScanArpThread>();
    pArp->m_pFrm = &frm;
    pArp->m_pmapNodes = frm.m_pmapNodes.get();
    pArp->m_pmapDevices = frm.m_pmapDevices.get();
    pArp->m_pmapPortsByMac = frm.m_pmapPortsByMac.get();
    threads.push_back(std::move(pArp));
    auto pDhcp = std::make_unique<CScanDhcpThread>();
    pDhcp->m_pFrm = &frm;
    pDhcp->m_pmapNodes = frm.m_pmapNodes.get();
    pDhcp->m_pmapDevices = frm.m_pmapDevices.get();
    pDhcp->m_pmapPortsByMac = frm.m_pmapPortsByMac.get();
    threads.push_back(std::move(pDhcp));
    return threads;
}
