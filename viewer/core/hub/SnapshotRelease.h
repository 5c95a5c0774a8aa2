#pragma once
// The release of the hub's snapshots. Freeing a whole network's records
// takes tens of milliseconds, so the GUI thread never does it: when a
// snapshot's last holder lets go on that thread (a page that took the new
// data), a pool thread frees it. Elsewhere (a load, a reload thread) it is
// freed at once.
#include <functional>
#include <memory>

// Runs fnFree on a pool thread when called on the application's thread,
// else at once.
void FreeOffGuiThread(std::function<void()> fnFree);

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
