#pragma once
// The control channel's shares: how many peers it serves at once, and who
// may take a slot. Each user other than root has a few peers served at
// once, and those users together leave slots that only root may take, so
// that no member of the administrators' group holds root off.
#include <cstddef>
#include <sys/types.h>

namespace zctl {

// Peers served at once.
inline constexpr size_t kMaxPeers = 32;
// Of those, the slots that only root may take, and how many peers one
// other user may have served at once.
inline constexpr size_t kRootSlots = 4;
inline constexpr size_t kMaxPeersPerUser = 4;

// Whether a new peer of uid may be served beside the peers served now
// (servedUids: the user of each).
template <class Uids>
constexpr bool HasShareRoom(uid_t uid, const Uids& servedUids)
{
    size_t nServed = 0, nOwn = 0, nNotRoot = 0;
    for (const uid_t served : servedUids) {
        ++nServed;
        nOwn += served == uid;
        nNotRoot += served != 0;
    }
    if (uid == 0)
        return nServed < kMaxPeers;
    return nOwn < kMaxPeersPerUser && nNotRoot < kMaxPeers - kRootSlots;
}

} // namespace zctl
