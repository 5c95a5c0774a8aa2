// How long a test's wait goes on before it fails: far beyond any machine's
// slowness (CI machines run at load 25 and more), so that only what never
// happens fails. A wait returns as soon as its condition holds; figures of
// speed belong in bench/.
#pragma once

#include <chrono>
#include <thread>

constexpr std::chrono::seconds kWaitLimit {300};
constexpr int kWaitLimitMs = 300000; // for Qt's waits, which take int milliseconds

// Asks fnDone every 10 ms until it holds, for at most kWaitLimit; whether it
// holds. For a thread without events to answer (Qt's: QTest::qWaitFor).
template <class F>
bool WaitUntil(F&& fnDone)
{
    const auto tEnd = std::chrono::steady_clock::now() + kWaitLimit;
    while (!fnDone()) {
        if (std::chrono::steady_clock::now() > tEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
