/*
 * Keeps the logged-on user lists of the nodes current by asking their hosts one after another. Run
 * fetches the settings for each turn and hands them to ScanOnce, which copies the nodes to ask
 * under the database lock, queries them without it and takes it again to store each answer.
 * FormatUsers builds the stored text. The running state is checked between nodes and handed to the
 * queries, so a pass can end early.
 */
#include "service/scan/nodes/ScanUsersThread.h"

#include "common/text/GlobMatch.h"
#include "common/settings/ZandrelDoc.h"
#include "service/core/RunState.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kUsersPassPause {10000};
constexpr std::chrono::milliseconds kUsersRecordPause {1};

} // namespace

std::string CScanUsersThread::FormatUsers(const std::vector<zsmb::LoggedOnUser>& arrUsers,
                                          const std::vector<std::string>& arrExclude)
{
    std::string strList;
    std::vector<std::string> arrTaken;
    for (const zsmb::LoggedOnUser& user : arrUsers) {
        std::string u = user.strUser + "@" + user.strDomain;
        // The "$" test covers the whole entry, so one in the domain drops the user too. If CORP
        // reports ann, PC1$ and ann again, the result is "ann@CORP".
        bool bSkip = u.find('$') != std::string::npos;
        for (size_t i = 0; !bSkip && i < arrTaken.size(); ++i)
            bSkip = arrTaken[i] == u;
        for (size_t i = 0; !bSkip && i < arrExclude.size(); ++i)
            bSkip = MatchWildcard(u, arrExclude[i]);
        if (bSkip)
            continue;
        if (!strList.empty())
            strList += ";";
        strList += u;
        arrTaken.push_back(std::move(u));
    }
    return strList;
}

std::string CScanUsersThread::GetLoggedOnUsers(const zsmb::CSambaUsers& asker, const std::string& strHost,
                                               const std::vector<std::string>& arrExclude)
{
    auto arrUsers = asker.GetLoggedOnUsers(strHost);
    // A failed query gives the same empty text as a host with no users to list, so callers cannot
    // tell the two apart.
    return arrUsers ? FormatUsers(*arrUsers, arrExclude) : std::string();
}

void CScanUsersThread::ScanOnce(const CZandrelDoc& doc)
{
    IScanHost& host = m_ctx.Host();
    std::optional<zsmb::SambaAccount> account;
    if (!doc.m_strUsersScanUser.empty() && !doc.m_strUsersScanDomain.empty() && !doc.m_strUsersScanPassword.empty())
        account = zsmb::SambaAccount {doc.m_strUsersScanUser, doc.m_strUsersScanDomain, doc.m_strUsersScanPassword};
    // The account's file lives for this pass; when it cannot be written the
    // pass runs without the account.
    zsmb::CSambaUsers withAccount(account);
    zsmb::CSambaUsers anonymous(std::nullopt);
    withAccount.m_fnKeepGoing = anonymous.m_fnKeepGoing = [] { return CRunState::IsRunning(); };
    const zsmb::CSambaUsers& asker = withAccount.IsReady() ? withAccount : anonymous;

    // Keys and names of the nodes to ask; an empty name marks one skipped.
    std::vector<std::pair<std::string, std::string>> arrNodes;
    {
        // The lock covers only this copy: a host can be slow to answer, and the database would be
        // blocked during every query.
        std::lock_guard lock(host.Database().m_csDatabase);
        arrNodes.reserve(m_ctx.Nodes()->GetCount());
        for (auto [strKey, pNode] : *m_ctx.Nodes()) {
            bool bAsk = !pNode->m_bNodeRemoved && !pNode->m_strNodeName.empty()
                && !m_ctx.Devices()->Lookup(pNode->m_strNodeMac) && !m_ctx.PortsByMac()->Contains(pNode->m_strNodeMac);
            arrNodes.emplace_back(strKey, bAsk ? pNode->m_strNodeName : std::string());
        }
    }
    for (const auto& [strKey, strHost] : arrNodes) {
        if (!CRunState::IsRunning())
            return;
        if (!strHost.empty()) {
            std::string strUsers = GetLoggedOnUsers(asker, strHost, doc.m_arrUsersExclude);
            std::lock_guard lock(host.Database().m_csDatabase);
            // The node is looked up again by key, because the lock was free during the query and
            // the item may have left the map.
            CDbItem* pNode = m_ctx.Nodes()->Lookup(strKey);
            if (pNode && pNode->m_strNodeUsers != strUsers)
                pNode->m_strNodeUsers = strUsers;
        }
        std::this_thread::sleep_for(kUsersRecordPause);
    }
}

void CScanUsersThread::Run()
{
    while (CRunState::IsRunning()) {
        // The shared pointer keeps this document alive for the whole pass, even if the settings
        // are replaced meanwhile.
        std::shared_ptr<const CZandrelDoc> pDoc = m_ctx.Host().GetDoc();
        if (!pDoc->m_bScanUsers) {
            m_ctx.Host().ScanStatus().Stopped(ScanGroup::Users, m_ctx.Host().Now());
        } else {
            int64_t t0 = m_ctx.Host().Now();
            m_ctx.Host().ScanStatus().PassStarted(ScanGroup::Users, t0);
            ScanOnce(*pDoc);
            // Also reached when a stop cut ScanOnce short, so an ended pass need not have asked
            // every node.
            m_ctx.Host().ScanStatus().PassEnded(ScanGroup::Users, t0, m_ctx.Host().Now());
        }
        CRunState::SleepWhileRunning(kUsersPassPause);
    }
}
