#pragma once
// The DHCP scanner: every ten seconds, while node discovery from DHCP
// servers is on, it reads every lease of every configured server through
// the server's control API and reports each lease's hardware address with
// its leased address to ReportNode.
//
// Each server has a room for the nodes its leases bring, kept from pass to
// pass while the service runs: at most kMaxDeviceNodes new nodes
// (WalkBound.h), after which its reads stop at their first new lease; one
// line per server says when it is full.
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/net/DhcpServerClient.h"
#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"
#include "service/scan/WalkBound.h"
#include "service/scan/nodes/NodeReport.h"

class CZandrelDoc;

class CScanDhcpThread : public CServiceThread {
public:
    // One pass with the settings given.
    void ScanOnce(const CZandrelDoc& doc);
    // Reads every lease of one server, page by page.
    void ReadDhcpServer(const CZandrelDoc& doc, const std::string& strServer);

    // The account of the settings: used only when user, domain and password
    // are all set (the server's API knows no domain; it only gates).
    static std::optional<DhcpAccount> AccountOf(const CZandrelDoc& doc);

    // The bound of one request to a server (tests may change it).
    std::chrono::milliseconds m_requestBound {30000};
    // New nodes one server's leases may bring (tests may change it).
    int64_t m_nMaxServerNodes = kMaxDeviceNodes;

protected:
    void Run() override;

private:
    // The account of the pass in progress.
    std::optional<DhcpAccount> m_account;
    // Servers already told in the log that the account is withheld from them.
    std::set<std::string> m_setWithheldLogged;
    // Each server's room for new nodes (by its entry in the settings), and
    // whether its being full was logged.
    std::map<std::string, std::pair<CNodeRoom, bool>> m_mapRooms;
};
