#pragma once
// The release of the hub's snapshots. Freeing a whole network's records
// takes tens of milliseconds, so the GUI thread never does it: when a
// snapshot's last holder lets go on that thread (a page that took the new
// data), a pool thread frees it. Elsewhere (a load, a reload thread) it is
// freed at once. The pool is the viewer's own, for all its long work off
// the GUI thread.
#include <functional>
#include <memory>

class QThreadPool;

// The pool of the viewer's own work off the GUI thread (frees, list builds,
// archive reads).
// It is not Qt's global pool: the paint engine splits a large fill across
// that one and waits for every piece, so a long task of ours queued there
// would hold a paint.
QThreadPool& BackgroundPool();

// Makes every thread of Qt's global pool and of BackgroundPool now, and keeps
// them for the program's life. A pool makes a thread when a task finds none
// free and lets it go after 30 s idle, and a new thread waits for the
// process's memory map, which a load or a free holds for tens of
// milliseconds at a time: a paint whose fill needed a new piece of the pool
// during a load waited that long. Called once, on the GUI thread, at start.
void StartPoolThreads();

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
