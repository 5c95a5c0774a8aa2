#pragma once
// A client of the DHCP server's control API (the control agent's HTTP
// interface: JSON commands posted to "/"), run through the curl program
// without a shell and without the user's configuration.
//
// A server is named by a settings entry: a host name or a dotted address,
// optionally preceded by "https://" or "http://" (plain HTTP when neither)
// and followed by ":" and a port (8000 when none). The account is sent only
// where it cannot be read on the way: over https, whose server certificate
// is verified against the system's trust store (or the one that
// SSL_CERT_FILE and SSL_CERT_DIR name), or to an address of this computer
// (127.0.0.0/8). It travels
// in a configuration file of mode 0600, never on the command line, and is
// never logged.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/DhcpLeaseAnswer.h"

struct DhcpServerEndpoint {
    bool bTls = false;
    std::string strHost; // a host name or a dotted address
    uint16_t nPort = 8000;
};

// Nothing when the entry is not of the form above.
std::optional<DhcpServerEndpoint> ParseDhcpServerEntry(std::string_view strEntry);

struct DhcpAccount {
    std::string strUser;
    std::string strPassword;
};

// The lines of the account's configuration file; nothing when the account
// cannot be written there (a user name holding ":" or a control character,
// or a zero byte anywhere).
std::optional<std::string> FormatDhcpAccountFile(const DhcpAccount& account);

class CDhcpServerClient {
public:
    // strAddress: the dotted address to connect to; empty to let the name
    // of the endpoint be resolved when connecting.
    CDhcpServerClient(const DhcpServerEndpoint& endpoint, const std::string& strAddress,
                      const std::optional<DhcpAccount>& account);
    ~CDhcpServerClient();
    CDhcpServerClient(const CDhcpServerClient&) = delete;
    CDhcpServerClient& operator=(const CDhcpServerClient&) = delete;

    // True when an account was given but is not sent to this server (plain
    // HTTP to another computer, or an account that cannot be written).
    bool IsAccountWithheld() const { return m_bAccountWithheld; }

    // Asks the server for its version; false when it does not answer it.
    bool GetVersion();

    // One page of leases, from the lease after nFrom on (from the first
    // when bFirst). End when there are no more.
    DhcpLeasePage GetLeasePage(bool bFirst, uint32_t nFrom, std::vector<DhcpLease>& arrLeases, uint32_t& nLast);

    // The leases asked for per page.
    static constexpr int kPageSize = 1000;
    // The program and the bound of one command (tests may change them).
    std::string m_strProgram = "/usr/bin/curl";
    std::chrono::milliseconds m_bound {30000};
    // Asked while a command runs; false cuts it short (the service stops).
    std::function<bool()> m_fnKeepGoing;

private:
    // Posts one command; the answer's body when the server answered 200.
    std::optional<std::string> Post(const std::string& strBody);

    DhcpServerEndpoint m_endpoint;
    std::string m_strAddress;
    std::string m_strAccountFile;
    bool m_bAccountWithheld = false;
};
