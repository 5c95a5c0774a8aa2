#pragma once
// The release of the hub's snapshots. Freeing a whole network's records
// takes tens of milliseconds, so the GUI thread never does it: when a
// snapshot's last holder lets go on that thread (a page that took the new
// data), a pool thread frees it (FreeOffGuiThread). Elsewhere (a load, a
// reload thread) it is freed at once.
#include <memory>

#include "viewer/core/hub/BackgroundPool.h"

// The deleter of the snapshots.
struct SnapshotRelease {
    template <class T>
    void operator()(T* p) const
    {
        FreeOffGuiThread([p] { delete p; });
    }
};

// A new, empty T that is freed by SnapshotRelease.
template <class T>
std::shared_ptr<T> MakeSnapshot()
{
    return std::shared_ptr<T>(new T(), SnapshotRelease {});
}
