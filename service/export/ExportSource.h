// What an export pass reads: the worker's maps and the locks that guard
// them, and the walk over one map that never holds its lock across work done
// outside it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "service/core/Collections.h"

// The maps a pass reads and their locks (a null lock: the caller owns the
// maps alone).
struct CExportSource {
    const CDbMap* pDevices = nullptr;
    const CDbMap* pPorts = nullptr;
    const CDbMap* pNodes = nullptr;
    std::recursive_mutex* pcsDatabase = nullptr;
    const CAlertMap* pAlerts = nullptr;
    std::recursive_mutex* pcsAlerts = nullptr;
};

inline std::unique_lock<std::recursive_mutex> LockExportMap(std::recursive_mutex* pcs)
{
    return pcs != nullptr ? std::unique_lock(*pcs) : std::unique_lock<std::recursive_mutex>();
}

// Calls fnRecord(key, record) for every entry the map holds when the walk
// begins and still holds when its turn comes, in the map's order: the keys
// are copied first, then nBatch records at a time are looked up under the
// lock. After each batch, with the lock released, fnAfterBatch() runs;
// returning false ends the walk, and the walk returns false.
template <class T, class FRecord, class FAfter>
bool WalkExportMap(const CObMap<T>& map, std::recursive_mutex* pcs, size_t nBatch, FRecord&& fnRecord,
                   FAfter&& fnAfterBatch)
{
    std::vector<std::string> arrKeys;
    {
        auto lock = LockExportMap(pcs);
        arrKeys.reserve(map.GetCount());
        for (const auto& [strKey, pValue] : map)
            arrKeys.emplace_back(strKey);
    }
    nBatch = std::max<size_t>(nBatch, 1);
    for (size_t nFirst = 0; nFirst < arrKeys.size(); nFirst += nBatch) {
        {
            auto lock = LockExportMap(pcs);
            for (size_t n = nFirst; n < std::min(nFirst + nBatch, arrKeys.size()); ++n)
                if (const T* pValue = map.Lookup(arrKeys[n]))
                    fnRecord(arrKeys[n], *pValue);
        }
        if (!fnAfterBatch())
            return false;
    }
    return true;
}

// The pause between two passes of an export for the configured minutes:
// at least a minute, so that a period of 0 never makes the thread spin.
inline std::chrono::milliseconds ExportPeriod(int nMinutes)
{
    return std::chrono::minutes(std::max(nMinutes, 1));
}
