// The memory the port history takes per sample: a snapshot of 150,000 ports
// (5,000 switches of 30 ports, as on the generated network), then a run of
// passes ten minutes apart through two hours with ageing, as the ports
// scanner does them. Reports the heap that the snapshot adds (mallinfo2:
// small blocks in use plus large mapped blocks) and the resident memory it
// adds, each divided by the samples, and the same after the passes for the
// whole history at its largest, next to the bytes per sample of the history
// file at that point and the ratio of the two. No target of its own: the
// history is a part of the daemon's memory, which the soak bench holds to
// its target.
// The heap is tuned as the service tunes it.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "common/archive/Archive.h"
#include "common/datafiles/PortHistoryFile.h"
#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "service/core/Collections.h"
#include "service/core/ServiceHeap.h"
#include "service/scan/interfaces/PortHistory.h"

namespace {

constexpr int kSwitches = 5000;
constexpr int kPortsPerSwitch = 30;

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

size_t Resident()
{
    std::ifstream statm("/proc/self/statm");
    size_t nSize = 0;
    size_t nResident = 0;
    statm >> nSize >> nResident;
    return nResident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The ports with the texts a pass leaves in them at second t.
void SetPorts(CObMap<CDbItem>& ports, int64_t t)
{
    int n = 0;
    for (const auto& [strKey, pPort] : ports) {
        pPort->m_strPortLastSeen = FormatDecimal(t - n % 600);
        pPort->m_strRcvRate = FormatFixed((n % 1000) / 10.0, 2);
        pPort->m_strXmtRate = FormatFixed((n % 700) / 10.0, 2);
        pPort->m_strErrRate = FormatDecimal(n % 3);
        pPort->m_strBcastRate = FormatDecimal(n % 500);
        ++n;
    }
}

size_t Samples(const CPortHistoryList& history)
{
    size_t n = 0;
    for (const auto& pMap : history)
        n += pMap->GetCount();
    return n;
}

} // namespace

int main()
{
    TuneServiceHeap();
    CObMap<CDbItem> ports;
    for (int s = 0; s < kSwitches; ++s) {
        char szMac[16];
        std::snprintf(szMac, sizeof szMac, "0016E3%06X", s);
        for (int p = 1; p <= kPortsPerSwitch; ++p) {
            auto pPort = std::make_unique<CDbItem>();
            pPort->m_strPortSpeed = p <= 28 ? "1000000000" : "10000000000";
            ports.SetAt(std::string(szMac) + "/" + std::to_string(p), std::move(pPort));
        }
    }
    int64_t now = 1765000000;
    SetPorts(ports, now);
    malloc_trim(0);

    CPortHistoryList history;
    const size_t nHeap0 = HeapInUse();
    const size_t nResident0 = Resident();
    history.AddHead(TakePortSnapshot(ports));
    const size_t nHeap1 = HeapInUse();
    const size_t nResident1 = Resident();
    const double nSamples = static_cast<double>(ports.GetCount());
    std::printf("snapshot: %zu samples, heap %.1f bytes/sample, resident %.1f bytes/sample\n", ports.GetCount(),
                (nHeap1 - nHeap0) / nSamples, (nResident1 - nResident0) / nSamples);

    // Two hours of passes ten minutes apart: ageing, then a new snapshot.
    size_t nPeak = 0;
    size_t nPeakFile = 0;
    size_t nPeakHeap = 0;
    size_t nPeakResident = 0;
    for (int nPass = 0; nPass < 12; ++nPass) {
        now += 600;
        SetPorts(ports, now);
        AgePortHistory(history, now, [] {});
        history.AddHead(TakePortSnapshot(ports));
        const size_t nNow = Samples(history);
        if (std::getenv("PORT_HISTORY_BENCH_TRACE") != nullptr)
            std::printf("pass %d: %zu samples, heap %zu, resident %zu\n", nPass, nNow, HeapInUse() - nHeap0,
                        Resident() - nResident0);
        if (nNow > nPeak) {
            nPeak = nNow;
            nPeakHeap = HeapInUse();
            nPeakResident = Resident();
            CArchive ar = CArchive::ForWriting();
            TPortHistoryFile<RefPart, CPortHistoryList> {history}.Serialize(ar);
            nPeakFile = ar.TakeBytes().size();
        }
    }
    std::printf("passes: at most %zu samples, heap %.1f bytes/sample, resident %.1f bytes/sample\n", nPeak,
                (nPeakHeap - nHeap0) / static_cast<double>(nPeak),
                (nPeakResident - nResident0) / static_cast<double>(nPeak));
    std::printf("the same samples in the history file: %.1f bytes/sample\n", nPeakFile / static_cast<double>(nPeak));
    std::printf("resident / file: %.2fx\n", (nPeakResident - nResident0) / static_cast<double>(nPeakFile));
    return 0;
}
