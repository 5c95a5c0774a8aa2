// zandrel-settings: writes a settings file for the lab's tests.
//
//   zandrel-settings FILE [--first-run] NAME=VALUE... [@ARGS]...
//
// Starts from a document whose members are all empty or 0 (every scanner and
// discovery source off), or with --first-run from the values the service
// writes on its first start, and sets the named members: integers and texts by
// "NAME=VALUE", list members by appending each "NAME+=ENTRY". "@ARGS" reads
// more of them from the file ARGS, one a line (for lists too long for a
// command line). Only the members that discovery, availability, their
// alerts, the request lists, the port and forwarding scanners' switches and
// the trap, syslog and command channels read are known.
// Exit status: 0 written, 2 usage or an unknown name.
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/settings/ZandrelDoc.h"

namespace {

struct Members {
    std::map<std::string, int32_t CZandrelDoc::*> mapInts = {
        {"m_bDevicesFromGateway", &CZandrelDoc::m_bDevicesFromGateway},
        {"m_bDevicesFromLocalNetworks", &CZandrelDoc::m_bDevicesFromLocalNetworks},
        {"m_bDevicesFromRouters", &CZandrelDoc::m_bDevicesFromRouters},
        {"m_bDevicesFromNetworks", &CZandrelDoc::m_bDevicesFromNetworks},
        {"m_bNodesFromLocalSubnets", &CZandrelDoc::m_bNodesFromLocalSubnets},
        {"m_bNodesFromLocalNetworks", &CZandrelDoc::m_bNodesFromLocalNetworks},
        {"m_bNodesFromGateway", &CZandrelDoc::m_bNodesFromGateway},
        {"m_bDevicesExcludeList", &CZandrelDoc::m_bDevicesExcludeList},
        {"m_nDevicesScanMinutes", &CZandrelDoc::m_nDevicesScanMinutes},
        {"m_bNodesUnmanageList", &CZandrelDoc::m_bNodesUnmanageList},
        {"m_bSnmpPublic", &CZandrelDoc::m_bSnmpPublic},
        {"m_bSnmpCommunities", &CZandrelDoc::m_bSnmpCommunities},
        {"m_nSnmpRetries", &CZandrelDoc::m_nSnmpRetries},
        {"m_nSnmpTimeout", &CZandrelDoc::m_nSnmpTimeout},
        {"m_bSnmpV3", &CZandrelDoc::m_bSnmpV3},
        {"m_nSnmpV3Model", &CZandrelDoc::m_nSnmpV3Model},
        {"m_nSnmpV3Level", &CZandrelDoc::m_nSnmpV3Level},
        {"m_nSnmpV3AuthProtocol", &CZandrelDoc::m_nSnmpV3AuthProtocol},
        {"m_nSnmpV3PrivProtocol", &CZandrelDoc::m_nSnmpV3PrivProtocol},
        {"m_bAlertsScan", &CZandrelDoc::m_bAlertsScan},
        {"m_bAlertDeviceDiscover", &CZandrelDoc::m_bAlertDeviceDiscover},
        {"m_bAlertDeviceUp", &CZandrelDoc::m_bAlertDeviceUp},
        {"m_bAlertDeviceDown", &CZandrelDoc::m_bAlertDeviceDown},
        {"m_bTrapAlerts", &CZandrelDoc::m_bTrapAlerts},
        {"m_bSyslogAlerts", &CZandrelDoc::m_bSyslogAlerts},
        {"m_bSyslogStandard", &CZandrelDoc::m_bSyslogStandard},
        {"m_bRunAlerts", &CZandrelDoc::m_bRunAlerts},
        {"m_bScanPorts", &CZandrelDoc::m_bScanPorts},
        {"m_bScanMac", &CZandrelDoc::m_bScanMac},
    };
    std::map<std::string, std::string CZandrelDoc::*> mapTexts = {
        {"m_strSnmpV3Context", &CZandrelDoc::m_strSnmpV3Context},
        {"m_strSnmpV3User", &CZandrelDoc::m_strSnmpV3User},
        {"m_strSnmpV3PrivPassword", &CZandrelDoc::m_strSnmpV3PrivPassword},
        {"m_strSnmpV3AuthPassword", &CZandrelDoc::m_strSnmpV3AuthPassword},
        {"m_strSnmpV3EngineId", &CZandrelDoc::m_strSnmpV3EngineId},
        {"m_strSmtpServer", &CZandrelDoc::m_strSmtpServer},
        {"m_strSmtpPort", &CZandrelDoc::m_strSmtpPort},
        {"m_strSmtpSender", &CZandrelDoc::m_strSmtpSender},
        {"m_strSmtpUser", &CZandrelDoc::m_strSmtpUser},
        {"m_strSmtpPassword", &CZandrelDoc::m_strSmtpPassword},
        {"m_strAlertsArchiveFolder", &CZandrelDoc::m_strAlertsArchiveFolder},
        {"m_strSqlConnection", &CZandrelDoc::m_strSqlConnection},
    };
    std::map<std::string, std::vector<std::string> CZandrelDoc::*> mapLists = {
        {"m_arrSnmpV3Networks", &CZandrelDoc::m_arrSnmpV3Networks},
        {"m_arrSnmpCommunities", &CZandrelDoc::m_arrSnmpCommunities},
        {"m_arrUnmanagedDevices", &CZandrelDoc::m_arrUnmanagedDevices},
        {"m_arrDiscoveryNetworks", &CZandrelDoc::m_arrDiscoveryNetworks},
        {"m_arrExcludedVendors", &CZandrelDoc::m_arrExcludedVendors},
        {"m_arrExcludedNetworks", &CZandrelDoc::m_arrExcludedNetworks},
        {"m_arrPreferredAddresses", &CZandrelDoc::m_arrPreferredAddresses},
        {"m_arrRouters", &CZandrelDoc::m_arrRouters},
        {"m_arrScanDeviceRequests", &CZandrelDoc::m_arrScanDeviceRequests},
        {"m_arrScanNowRequests", &CZandrelDoc::m_arrScanNowRequests},
        {"m_arrRemovedDevices", &CZandrelDoc::m_arrRemovedDevices},
        {"m_arrRemovedPorts", &CZandrelDoc::m_arrRemovedPorts},
        {"m_arrRemovedNodes", &CZandrelDoc::m_arrRemovedNodes},
        {"m_arrRemovedAlerts", &CZandrelDoc::m_arrRemovedAlerts},
        {"m_arrTrapManagers", &CZandrelDoc::m_arrTrapManagers},
        {"m_arrSyslogListeners", &CZandrelDoc::m_arrSyslogListeners},
        {"m_arrRunCommands", &CZandrelDoc::m_arrRunCommands},
        {"m_arrEmailRecipients", &CZandrelDoc::m_arrEmailRecipients},
        {"m_arrAlertDescriptions", &CZandrelDoc::m_arrAlertDescriptions},
    };
};

bool Set(CZandrelDoc& doc, const std::string& strArg)
{
    static const Members members;
    size_t nEq = strArg.find('=');
    if (nEq == std::string::npos || nEq == 0)
        return false;
    if (strArg[nEq - 1] == '+') {
        auto it = members.mapLists.find(strArg.substr(0, nEq - 1));
        if (it == members.mapLists.end())
            return false;
        (doc.*(it->second)).push_back(strArg.substr(nEq + 1));
        return true;
    }
    const std::string strName = strArg.substr(0, nEq), strValue = strArg.substr(nEq + 1);
    if (auto it = members.mapTexts.find(strName); it != members.mapTexts.end()) {
        doc.*(it->second) = strValue;
        return true;
    }
    auto it = members.mapInts.find(strName);
    int32_t n = 0;
    auto [p, ec] = std::from_chars(strValue.data(), strValue.data() + strValue.size(), n);
    if (it == members.mapInts.end() || ec != std::errc() || p != strValue.data() + strValue.size())
        return false;
    doc.*(it->second) = n;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zandrel-settings FILE [--first-run] NAME=VALUE...\n");
        return 2;
    }
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    int nFirst = 2;
    if (argc > 2 && std::string(argv[2]) == "--first-run") {
        doc.SetFirstRunValues();
        ++nFirst;
    }
    for (int i = nFirst; i < argc; ++i) {
        std::vector<std::string> arrArgs;
        if (argv[i][0] == '@') {
            std::ifstream in(argv[i] + 1);
            if (!in) {
                std::perror(argv[i] + 1);
                return 2;
            }
            for (std::string strLine; std::getline(in, strLine);)
                arrArgs.push_back(strLine);
        } else {
            arrArgs.emplace_back(argv[i]);
        }
        for (const std::string& strArg : arrArgs)
            if (!Set(doc, strArg)) {
                std::fprintf(stderr, "zandrel-settings: cannot set '%s'\n", strArg.c_str());
                return 2;
            }
    }
    const std::string bytes = doc.Store();
    int fd = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0640);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::close(fd) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
