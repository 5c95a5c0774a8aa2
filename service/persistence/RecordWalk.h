// Walks over a map's records as a save does, and the store of a map that
// the save writes from where its records lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/archive/Archive.h"
#include "common/archive/ByteHash.h"
#include "common/archive/ObMap.h"
#include "common/records/DbItem.h"

// Mixes nHash into nSeed.
inline void MixHash(size_t& nSeed, size_t nHash)
{
    nSeed ^= nHash + 0x9e3779b97f4a7c15ULL + (nSeed << 6) + (nSeed >> 2);
}

// Calls fn(key, record) on each record of the map in its order. The
// entries, the records and their blocks of texts lie all over memory: a
// walk asks for each record some entries before it is reached, and for its
// texts once the record itself is at hand.
template <class T, class F>
void WalkRecords(const CObMap<T>& map, F&& fn)
{
    constexpr int kRecordsAhead = 8;
    constexpr int kTextsAhead = 4;
    auto prefetchRecord = [](const T* pRecord) {
        const char* p = reinterpret_cast<const char*>(pRecord);
        for (size_t n = 0; n < sizeof(T); n += 64)
            __builtin_prefetch(p + n);
    };
    auto prefetchTexts = [](const T* pRecord) {
        if constexpr (requires { pRecord->m_texts.Prefetch(); })
            pRecord->m_texts.Prefetch();
    };
    auto itRecords = map.begin();
    for (int n = 0; n < kRecordsAhead && itRecords != map.end(); ++n, ++itRecords)
        prefetchRecord(itRecords.Value());
    auto itTexts = map.begin();
    for (int n = 0; n < kTextsAhead && itTexts != map.end(); ++n, ++itTexts)
        prefetchTexts(itTexts.Value());
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (itRecords != map.end()) {
            prefetchRecord(itRecords.Value());
            ++itRecords;
        }
        if (itTexts != map.end()) {
            prefetchTexts(itTexts.Value());
            ++itTexts;
        }
        fn(it.Key(), *it.Value());
    }
}

// Writes the map as the map itself would (its count, then each key and
// record), walking it as above. fnVisit(key, record) is called on each
// record just before it is written (the save ages records there).
template <class T, class F>
void StoreRecords(CArchive& ar, const CObMap<T>& map, F&& fnVisit)
{
    ar.WriteCount(static_cast<uint32_t>(map.GetCount()));
    WalkRecords(map, [&](std::string_view strKey, T& record) {
        fnVisit(strKey, record);
        ar.WriteString(strKey);
        ar.WriteRecord(&record);
    });
}
template <class T>
void StoreRecords(CArchive& ar, const CObMap<T>& map)
{
    StoreRecords(ar, map, [](std::string_view, T&) {});
}
