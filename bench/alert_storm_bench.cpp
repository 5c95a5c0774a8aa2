// An alert storm: 10,000 alerts raised within one day with the daily archive
// on, while a saver thread writes the archive as the ten-second save loop
// does (here every 100 ms, so that the storm spans many saves). Reports the
// time per alert (raising plus its share of the archive writes), per block
// of 1,000 alerts to show it stays flat, and how long each raise holds the
// alerts lock. For comparison, the same day written the old way (the whole
// day's file reread and rewritten for every alert) over its first alerts.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/records/AlertItem.h"
#include "common/datafiles/DataFiles.h"
#include "common/settings/ZandrelDoc.h"
#include "service/persistence/AutoArchive.h"
#include "service/worker/ZandrelFrm.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

constexpr int kAlerts = 10000;
constexpr int kBlock = 1000;
constexpr int kOldWayAlerts = 3000;
constexpr int64_t kDayStart = 1765670400; // a midnight (UTC); the day's alerts stay in one local day below

} // namespace

int main()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zandrel-alert-storm-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "archive");
    std::filesystem::create_directories(folder / "old");

    CZandrelFrm frm;
    frm.m_strProgramFolder = folder.string();
    std::atomic<int64_t> now {kDayStart + 43200};
    frm.m_fnNow = [&now] { return now.load(); };
    auto pDoc = std::make_shared<CZandrelDoc>();
    pDoc->SetFirstRunValues();
    pDoc->m_strAlertsArchiveFolder = (folder / "archive").string();
    pDoc->m_bEmailAlerts = 1;
    frm.SetDoc(pDoc);

    // The saver.
    std::atomic<bool> bStop {false};
    Clock::duration flushTime {};
    int nFlushes = 0;
    std::thread saver([&] {
        while (!bStop.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto t0 = Clock::now();
            frm.SaveAutoArchive();
            flushTime += Clock::now() - t0;
            ++nFlushes;
        }
    });

    std::vector<double> arrRaise(kAlerts);
    std::vector<double> arrBlockWall;
    const auto tStart = Clock::now();
    auto tBlock = tStart;
    for (int i = 0; i < kAlerts; ++i) {
        if (i % 10 == 0)
            now += 1; // ten alerts a second
        const std::string strSource = "0016E3" + std::to_string(100000 + i % 1000) + "/" + std::to_string(i % 48);
        const auto t0 = Clock::now();
        frm.RaiseAlert(2, "State", "Port State", strSource, "up", "down");
        arrRaise[static_cast<size_t>(i)] = Ms(Clock::now() - t0);
        if ((i + 1) % kBlock == 0) {
            const auto t = Clock::now();
            arrBlockWall.push_back(Ms(t - tBlock) / kBlock);
            tBlock = t;
        }
        // Paced a little, so that saves fall between the alerts.
        if (i % 100 == 99)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    bStop = true;
    saver.join();
    const auto tLast = Clock::now();
    frm.SaveAutoArchive(); // the stop's save
    flushTime += Clock::now() - tLast;
    ++nFlushes;
    const double dTotalMs = Ms(Clock::now() - tStart);

    std::vector<double> sorted = arrRaise;
    std::sort(sorted.begin(), sorted.end());
    double dSum = 0;
    for (double d : arrRaise)
        dSum += d;
    const auto nArchived = std::filesystem::file_size(folder / "archive" / AutoArchiveFileName(now.load()));

    std::printf("alert storm: %d alerts in one day, archive on, %d saves\n", kAlerts, nFlushes);
    std::printf("  raise (alerts lock held), per alert: mean %.4f ms, median %.4f ms, p99 %.4f ms, max %.3f ms\n",
                dSum / kAlerts, sorted[kAlerts / 2], sorted[kAlerts * 99 / 100], sorted.back());
    std::printf("  archive writes: %.1f ms in all, %.4f ms per alert; day file %.1f KiB\n", Ms(flushTime),
                Ms(flushTime) / kAlerts, static_cast<double>(nArchived) / 1024);
    std::printf("  time per alert (raise + its share of the writes): %.4f ms\n", (dSum + Ms(flushTime)) / kAlerts);
    std::printf("  wall time of the storm: %.1f ms (with %d pauses of 2 ms)\n", dTotalMs, kAlerts / 100);
    std::printf("  raise time per alert, by block of %d:", kBlock);
    for (int b = 0; b < kAlerts / kBlock; ++b) {
        double d = 0;
        for (int i = b * kBlock; i < (b + 1) * kBlock; ++i)
            d += arrRaise[static_cast<size_t>(i)];
        std::printf(" %.4f", d / kBlock);
    }
    std::printf(" ms\n");

    // The old way: the day's file reread and rewritten for every alert.
    const int dfd = ::open((folder / "old").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    CAlertItem alert;
    alert.m_strKind = "State";
    alert.m_strType = "Port State";
    alert.m_strSource = "0016E3100000/1";
    alert.m_strBefore = "up";
    alert.m_strCurrent = "down";
    std::printf("old way (whole day rewritten per alert), per alert by block of 500:");
    auto t0 = Clock::now();
    for (int i = 0; i < kOldWayAlerts; ++i) {
        AppendToAutoArchive(dfd, "old.log",
                            {{std::to_string(kDayStart + i / 10) + "." + std::to_string(i % 10), &alert}});
        if ((i + 1) % 500 == 0) {
            const auto t = Clock::now();
            std::printf(" %.3f", Ms(t - t0) / 500);
            t0 = t;
        }
    }
    std::printf(" ms\n");
    ::close(dfd);
    std::filesystem::remove_all(folder);
    return 0;
}
