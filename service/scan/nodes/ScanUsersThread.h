#pragma once
// The logged-on users scanner: on every pass it asks the workstation service
// of every named node (network equipment left out) for its logged-on users,
// under the configured account when user, domain and password are all set,
// and stores them in the node's m_strNodeUsers, each as the user name, "@"
// and the logon domain, separated by ";". Machine accounts and users that
// match an exclusion pattern are left out.
#include <string>
#include <vector>

#include "platform/net/SambaUsers.h"
#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

class CZandrelDoc;

class CScanUsersThread : public CServiceThread {
public:
    // One pass over the nodes.
    void ScanOnce(const CZandrelDoc& doc);

    // The user list of one host, asked through asker; empty when the host
    // cannot be asked.
    static std::string GetLoggedOnUsers(const zsmb::CSambaUsers& asker, const std::string& strHost,
                                        const std::vector<std::string>& arrExclude);
    // The stored form of the users a host reported: "user@domain" entries
    // joined by ";", without machine accounts (a "$" in the entry), repeats,
    // or entries that match a pattern of arrExclude.
    static std::string FormatUsers(const std::vector<zsmb::LoggedOnUser>& arrUsers,
                                   const std::vector<std::string>& arrExclude);

protected:
    void Run() override;
};
