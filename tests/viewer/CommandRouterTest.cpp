// The command router: a guarded command reaches its handler only with its
// token; unguarded commands always do.
#include "viewer/CommandRouter.h"
#include "viewer/core/identity/UserPermissions.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(CommandRouter, AGuardedCommandWithoutItsTokenNeverReachesItsHandler)
{
    // The entry grants two permissions by their texts, the same texts LoadString gives for the
    // tokens the router asks about.
    std::vector<std::string> arrUsers {"alice/x;Network View;Stop Service;"};
    LocalIdentity id;
    id.m_strUserName = "alice";
    // The check captures arrUsers by reference and works out the permissions anew on each call, so
    // clearing the list further down takes effect on this same router.
    CCommandRouter router(
        [&](unsigned nToken) { return IsPermitted(arrUsers, GetUserPermissions(arrUsers, id), LoadString(nToken)); });
    std::map<unsigned, int> calls;
    // ID_ALERTS is left out here, so that routing it below meets a command with no handler.
    for (unsigned nCommand :
         {ID_NETWORK_VIEW, ID_PERFORMANCE_VIEW, ID_STOP_SERVER, ID_START_SERVER, ID_SUMMARY, ID_SETTINGS})
        router.Register(nCommand, [&calls, nCommand] { ++calls[nCommand]; });

    using R = CCommandRouter::Result;
    EXPECT_EQ(router.Route(ID_NETWORK_VIEW), R::Done);
    EXPECT_EQ(router.Route(ID_STOP_SERVER), R::Done);
    EXPECT_EQ(router.Route(ID_SUMMARY), R::Done); // not guarded
    EXPECT_EQ(router.Route(ID_PERFORMANCE_VIEW), R::Refused);
    EXPECT_EQ(router.Route(ID_START_SERVER), R::Refused);
    // The settings window opens for everyone; its areas are gated there.
    EXPECT_EQ(router.Route(ID_SETTINGS), R::Done);
    EXPECT_EQ(router.Route(ID_ALERTS), R::Unhandled);
    // A handler that never ran leaves no key, so comparing the whole map also proves that the two
    // refused commands and ID_ALERTS ran nothing.
    EXPECT_EQ(calls,
              (std::map<unsigned, int> {{ID_NETWORK_VIEW, 1}, {ID_STOP_SERVER, 1}, {ID_SUMMARY, 1}, {ID_SETTINGS, 1}}));
    EXPECT_FALSE(router.IsAllowed(ID_START_SERVER));
    // IsAllowed answers for the permission alone: ID_ALERTS passes although Route found no handler
    // for it.
    EXPECT_TRUE(router.IsAllowed(ID_ALERTS));

    // With no users list every command passes.
    arrUsers.clear();
    EXPECT_EQ(router.Route(ID_START_SERVER), R::Done);
    // The count is 1, not 2, because the earlier refused call never reached the handler.
    EXPECT_EQ(calls[ID_START_SERVER], 1);
}

TEST(CommandRouter, EveryGuardedCommandHasATokenText)
{
    for (unsigned nCommand : {ID_START_SERVER, ID_STOP_SERVER, ID_RUN_SCAN_NOW, ID_DEVICES_MONITOR, ID_NODES_MONITOR,
                              ID_NETWORK_VIEW, ID_PERFORMANCE_VIEW, ID_ADD_REPORT, ID_BUILTIN_REPORTS,
                              ID_USER_DEFINE_REPORTS, ID_STATE_ALERTS, ID_THRESHOLD_ALERTS}) {
        SCOPED_TRACE(nCommand);
        const unsigned nToken = CCommandRouter::TokenOf(nCommand);
        EXPECT_GE(nToken, unsigned(PERM_START_SERVICE));
        EXPECT_LE(nToken, unsigned(PERM_ALERTS_SETTINGS));
        // Permissions are matched by text, so a token without one could not be granted by name.
        EXPECT_FALSE(LoadString(nToken).empty());
    }
}

} // namespace
