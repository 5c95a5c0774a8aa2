#include "service/ServiceThreads.h"

#include "service/ZandrelFrm.h"
#include "service/export/ScanExportHtml.h"
#include "service/scan/ScanAliasThread.h"
#include "service/scan/ScanArpThread.h"
#include "service/scan/ScanDhcpThread.h"
#include "service/scan/ScanDownlinksThread.h"
#include "service/scan/ScanIpThread.h"
#include "service/scan/ScanMacThread.h"
#include "service/scan/ScanNamesThread.h"
#include "service/scan/ScanPortsThread.h"
#include "service/scan/ScanSwitchesActivity.h"
#include "service/scan/ScanSwitchesThread.h"
#include "service/scan/ScanTypesThread.h"
#include "service/scan/ScanUsersThread.h"
#include "service/scan/ScanVlansThread.h"

std::vector<std::unique_ptr<CServiceThread>> CreateServiceThreads(CZandrelFrm& frm)
{
    std::vector<std::unique_ptr<CServiceThread>> threads;
    // 1 availability: the worker's devices. 2 discovery: nodes, ports,
    // routes and devices; polls through the query object (m_pSnmp).
    auto pActivity = std::make_unique<CScanSwitchesActivity>();
    pActivity->m_pFrm = &frm;
    threads.push_back(std::move(pActivity));
    auto pSwitches = std::make_unique<CScanSwitchesThread>();
    pSwitches->m_pFrm = &frm;
    pSwitches->m_pSnmp = frm.m_pSnmp.get();
    threads.push_back(std::move(pSwitches));
    // 3 ports: the port history, ports, devices and ports by MAC; reads
    // through the query object (m_pSnmp).
    auto pPorts = std::make_unique<CScanPortsThread>();
    pPorts->m_pFrm = &frm;
    pPorts->m_pSnmp = frm.m_pSnmp.get();
    pPorts->m_plistPortHistory = frm.m_plistPortHistory.get();
    pPorts->m_pmapPorts = frm.m_pmapPorts.get();
    pPorts->m_pmapDevices = frm.m_pmapDevices.get();
    pPorts->m_pmapPortsByMac = frm.m_pmapPortsByMac.get();
    threads.push_back(std::move(pPorts));
    // 4 aliases, 5 VLANs: the worker's ports and devices; they read through
    // the query object (m_pSnmp).
    auto pAlias = std::make_unique<CScanAliasThread>();
    pAlias->m_pFrm = &frm;
    pAlias->m_pSnmp = frm.m_pSnmp.get();
    pAlias->m_pmapPorts = frm.m_pmapPorts.get();
    pAlias->m_pmapDevices = frm.m_pmapDevices.get();
    threads.push_back(std::move(pAlias));
    auto pVlans = std::make_unique<CScanVlansThread>();
    pVlans->m_pFrm = &frm;
    pVlans->m_pSnmp = frm.m_pSnmp.get();
    pVlans->m_pmapPorts = frm.m_pmapPorts.get();
    pVlans->m_pmapDevices = frm.m_pmapDevices.get();
    threads.push_back(std::move(pVlans));
    // 6 forwarding tables: the worker's nodes, ports, devices and ports by
    // MAC. 8 routers: nodes, routes, devices and ports by MAC. Both read
    // through the query object (m_pSnmp).
    auto pMac = std::make_unique<CScanMacThread>();
    pMac->m_pFrm = &frm;
    pMac->m_pSnmp = frm.m_pSnmp.get();
    pMac->m_pmapNodes = frm.m_pmapNodes.get();
    pMac->m_pmapPorts = frm.m_pmapPorts.get();
    pMac->m_pmapDevices = frm.m_pmapDevices.get();
    pMac->m_pmapPortsByMac = frm.m_pmapPortsByMac.get();
    threads.push_back(std::move(pMac));
    // 7 uplinks and downlinks: the worker's nodes, ports, routes and devices.
    auto pDownlinks = std::make_unique<CScanDownlinksThread>();
    pDownlinks->m_pFrm = &frm;
    pDownlinks->m_pmapNodes = frm.m_pmapNodes.get();
    pDownlinks->m_pmapPorts = frm.m_pmapPorts.get();
    pDownlinks->m_pmapRoutes = frm.m_pmapRoutes.get();
    pDownlinks->m_pmapDevices = frm.m_pmapDevices.get();
    threads.push_back(std::move(pDownlinks));
    auto pIp = std::make_unique<CScanIpThread>();
    pIp->m_pFrm = &frm;
    pIp->m_pSnmp = frm.m_pSnmp.get();
    pIp->m_pmapNodes = frm.m_pmapNodes.get();
    pIp->m_pmapRoutes = frm.m_pmapRoutes.get();
    pIp->m_pmapDevices = frm.m_pmapDevices.get();
    pIp->m_pmapPortsByMac = frm.m_pmapPortsByMac.get();
    threads.push_back(std::move(pIp));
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
    // 11 names, 12 types, 13 users: the worker's nodes, devices and ports by MAC.
    auto pNames = std::make_unique<CScanNamesThread>();
    pNames->m_pFrm = &frm;
    pNames->m_pmapNodes = frm.m_pmapNodes.get();
    pNames->m_pmapDevices = frm.m_pmapDevices.get();
    pNames->m_pmapPortsByMac = frm.m_pmapPortsByMac.get();
    threads.push_back(std::move(pNames));
    auto pTypes = std::make_unique<CScanTypesThread>();
    pTypes->m_pFrm = &frm;
    pTypes->m_pmapNodes = frm.m_pmapNodes.get();
    pTypes->m_pmapDevices = frm.m_pmapDevices.get();
    pTypes->m_pmapPortsByMac = frm.m_pmapPortsByMac.get();
    threads.push_back(std::move(pTypes));
    auto pUsers = std::make_unique<CScanUsersThread>();
    pUsers->m_pFrm = &frm;
    pUsers->m_pmapNodes = frm.m_pmapNodes.get();
    pUsers->m_pmapDevices = frm.m_pmapDevices.get();
    pUsers->m_pmapPortsByMac = frm.m_pmapPortsByMac.get();
    threads.push_back(std::move(pUsers));
    // The HTML export: the settings, the clock, the nodes, ports, alerts and
    // devices with their locks.
    auto pExportHtml = std::make_unique<CScanExportHtml>();
    pExportHtml->m_pFrm = &frm;
    pExportHtml->m_fnGetDoc = [&frm] { return frm.GetDoc(); };
    pExportHtml->m_fnNow = [&frm] { return frm.Now(); };
    pExportHtml->m_source = {frm.m_pmapDevices.get(), frm.m_pmapPorts.get(), frm.m_pmapNodes.get(), &frm.m_csDatabase,
                             frm.m_pmapAlerts.get(), &frm.m_csAlerts};
    threads.push_back(std::move(pExportHtml));
    return threads;
}
