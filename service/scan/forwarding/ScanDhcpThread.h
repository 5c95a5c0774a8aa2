#pragma once
// The DHCP scanner: every ten seconds, while node discovery from DHCP
// servers is on, it reads every lease of every configured server through
// the server's control API and reports each lease's hardware address with
// its leased address to ReportNode.
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/net/DhcpServerClient.h"
#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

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

protected:
    void Run() override;

private:
    // The account of the pass in progress.
    std::optional<DhcpAccount> m_account;
    // Servers already told in the log that the account is withheld from them.
    std::set<std::string> m_setWithheldLogged;
};
