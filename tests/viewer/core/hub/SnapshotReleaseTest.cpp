// The snapshots' release: the GUI thread's last hold is freed on a pool
// thread, any other thread's at once; and the pools' threads, made at start
// and kept.
#include "viewer/core/hub/SnapshotRelease.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThreadPool>

#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

// Notes the thread that frees it.
struct FreedProbe {
    static inline std::mutex s_cs;
    static inline std::optional<std::thread::id> s_freedOn;

    ~FreedProbe()
    {
        std::lock_guard lock(s_cs);
        s_freedOn = std::this_thread::get_id();
    }
    static std::optional<std::thread::id> FreedOn()
    {
        std::lock_guard lock(s_cs);
        return std::exchange(s_freedOn, std::nullopt);
    }
};

TEST(SnapshotRelease, TheGuiThreadsLastHoldIsFreedOnAPoolThreadAnyOtherAtOnce)
{
    // The test runs on the application's thread.
    std::shared_ptr<const FreedProbe> pShown = MakeSnapshot<FreedProbe>();
    std::shared_ptr<const FreedProbe> pAlsoShown = pShown;
    pShown.reset();
    BackgroundPool().waitForDone();
    EXPECT_FALSE(FreedProbe::FreedOn()); // still held
    pAlsoShown.reset();
    BackgroundPool().waitForDone();
    const std::optional<std::thread::id> freedOn = FreedProbe::FreedOn();
    ASSERT_TRUE(freedOn);
    EXPECT_NE(*freedOn, std::this_thread::get_id());

    std::shared_ptr<const FreedProbe> pLoaded = MakeSnapshot<FreedProbe>();
    std::optional<std::thread::id> loaderFreed;
    std::thread::id loaderId;
    std::thread loader([&] {
        loaderId = std::this_thread::get_id();
        pLoaded.reset();
        loaderFreed = FreedProbe::FreedOn(); // freed before reset returned
    });
    loader.join();
    ASSERT_TRUE(loaderFreed);
    EXPECT_EQ(*loaderFreed, loaderId);
}

size_t ThreadCount()
{
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

TEST(SnapshotRelease, PoolThreadsAreMadeAtStartAndKept)
{
    StartPoolThreads();
    // Every thread of both pools busy at once needs no new thread.
    const size_t nBefore = ThreadCount();
    const auto pOpen = std::make_shared<QSemaphore>();
    const auto pStarted = std::make_shared<QSemaphore>();
    int nTasks = 0;
    for (QThreadPool* pPool : {QThreadPool::globalInstance(), &BackgroundPool()}) {
        EXPECT_EQ(pPool->expiryTimeout(), -1);
        for (int i = 0; i < pPool->maxThreadCount(); ++i, ++nTasks)
            pPool->start([pOpen, pStarted] {
                pStarted->release();
                pOpen->acquire();
            });
    }
    pStarted->acquire(nTasks);
    EXPECT_LE(ThreadCount(), nBefore); // a thread of another part may end meanwhile
    pOpen->release(nTasks);
}

} // namespace
