// The snapshots' release: the GUI thread's last hold is freed on a pool
// thread, any other thread's at once.
#include "viewer/core/hub/SnapshotRelease.h"

#include <gtest/gtest.h>

#include <QThreadPool>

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
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(FreedProbe::FreedOn()); // still held
    pAlsoShown.reset();
    QThreadPool::globalInstance()->waitForDone();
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

} // namespace
