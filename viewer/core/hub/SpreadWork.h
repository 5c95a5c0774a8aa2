#pragma once
// Work over many independent items, spread over a few threads once it
// proves long: the calling thread starts alone, taking runs of consecutive
// items, and only when the work has taken longer than a moment are helper
// threads started to take the runs left. Small work (a small map) so never
// pays for threads. Each item is done exactly once; what an item writes
// must be its own (or its worker's), so the result does not depend on
// which thread did which run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

// The most threads, the calling one included, that SpreadWork uses: the
// viewer's one bound on threads for a piece of work.
inline constexpr size_t kSpreadThreads = 4;
// How long the calling thread works alone before helpers are started; with
// none, the helpers start at once (work known to be long, cut into slices
// of its own).
inline constexpr std::chrono::milliseconds kSpreadAlone {2};

// Calls fnRun(nBegin, nEnd, nWorker) for consecutive runs of up to nRun
// items covering 0 to nCount; nWorker (below kSpreadThreads) tells the
// threads apart, 0 being the calling thread. Work whose results must meet
// in order (a report's rows, ranked bars) is cut into slices, each an item
// with a result of its own, and the results are joined in slice order.
template <class Fn>
void SpreadWork(size_t nCount, size_t nRun, const Fn& fnRun, std::chrono::steady_clock::duration alone = kSpreadAlone)
{
    nRun = std::max<size_t>(1, nRun);
    std::atomic<size_t> nNext {0};
    auto work = [&](size_t nWorker) {
        for (size_t nBegin = nNext.fetch_add(nRun); nBegin < nCount; nBegin = nNext.fetch_add(nRun))
            fnRun(nBegin, std::min(nCount, nBegin + nRun), nWorker);
    };
    const size_t nThreads = std::min(kSpreadThreads, std::max<size_t>(1, std::thread::hardware_concurrency()));
    const auto start = std::chrono::steady_clock::now();
    // Joined on every way out, before the counter and the work they use go.
    std::vector<std::jthread> arrHelpers;
    auto shareTheRest = [&] {
        try {
            for (size_t t = 1; t < nThreads; ++t)
                arrHelpers.emplace_back(work, t);
        } catch (const std::system_error&) {
            // No more threads to be had: those started and this one share the rest.
        }
        work(0);
    };
    // Work known to be long (no moment alone) is shared from the start.
    if (nThreads > 1 && alone <= std::chrono::steady_clock::duration::zero() && nCount > nRun) {
        shareTheRest();
        return;
    }
    for (size_t nBegin = nNext.fetch_add(nRun); nBegin < nCount; nBegin = nNext.fetch_add(nRun)) {
        fnRun(nBegin, std::min(nCount, nBegin + nRun), 0);
        if (nThreads > 1 && std::chrono::steady_clock::now() - start >= alone) {
            shareTheRest();
            break;
        }
    }
}
