// The control channel's shares: who may take one more slot, given who is
// served now. Root takes any of the 32; another user at most 4 at once, and
// the users other than root together at most 28, leaving 4 to root.
#include "platform/accounts/ControlShares.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The users of the peers served: each uid n times.
std::vector<uid_t> Peers(std::initializer_list<std::pair<uid_t, size_t>> groups)
{
    std::vector<uid_t> arrUids;
    for (const auto& [uid, n] : groups)
        arrUids.insert(arrUids.end(), n, uid);
    return arrUids;
}

TEST(ControlShares, WhoMayTakeOneMoreSlot)
{
    struct Case {
        const char* pszWhat;
        uid_t uid;
        std::vector<uid_t> arrServed;
        bool bRoom;
    } cases[] = {
        {"nobody served: a member", 1000, {}, true},
        {"nobody served: root", 0, {}, true},
        {"a member with 3", 1000, Peers({{1000, 3}}), true},
        {"a member with 4", 1000, Peers({{1000, 4}}), false},
        {"another member beside one with 4", 1001, Peers({{1000, 4}}), true},
        {"members hold 27", 1007, Peers({{1000, 4}, {1001, 4}, {1002, 4}, {1003, 4}, {1004, 4}, {1005, 4}, {1006, 3}}),
         true},
        {"members hold 28: a new member", 1007,
         Peers({{1000, 4}, {1001, 4}, {1002, 4}, {1003, 4}, {1004, 4}, {1005, 4}, {1006, 4}}), false},
        {"members hold 28: root", 0,
         Peers({{1000, 4}, {1001, 4}, {1002, 4}, {1003, 4}, {1004, 4}, {1005, 4}, {1006, 4}}), true},
        {"members hold 28, root 3: root", 0,
         Peers({{1000, 4}, {1001, 4}, {1002, 4}, {1003, 4}, {1004, 4}, {1005, 4}, {1006, 4}, {0, 3}}), true},
        {"all 32 taken: root", 0,
         Peers({{1000, 4}, {1001, 4}, {1002, 4}, {1003, 4}, {1004, 4}, {1005, 4}, {1006, 4}, {0, 4}}), false},
        {"root holds 30: a member", 1000, Peers({{0, 30}}), true},
        {"root holds 31 and a member 1: root", 0, Peers({{0, 31}, {1000, 1}}), false},
        {"root holds 31: a member", 1000, Peers({{0, 31}}), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zctl::HasShareRoom(c.uid, c.arrServed), c.bRoom) << c.pszWhat;
}

} // namespace
