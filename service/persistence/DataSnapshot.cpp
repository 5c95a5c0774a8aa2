#include "service/persistence/DataSnapshot.h"

#include "common/archive/Archive.h"
#include "service/persistence/RecordWalk.h"

#include <functional>
#include <string_view>
#include <type_traits>

namespace {

// Mixes one part into nSeed; clears bHashed for a part that is not copied.
void HashPart(size_t& nSeed, const std::string& str, bool&)
{
    MixHash(nSeed, HashBytes(str));
}

void HashPart(size_t& nSeed, const CFrozenMap& map, bool&)
{
    map.Hash(nSeed);
}

void HashPart(size_t& nSeed, const CReportTimes& times, bool& bHashed)
{
    HashPart(nSeed, times.m_strNextDailyReport, bHashed);
    HashPart(nSeed, times.m_strNextWeeklyReport, bHashed);
}

void HashPart(size_t&, const CPortHistoryList*, bool& bHashed)
{
    bHashed = false;
}

template <class T, size_t N>
void HashPart(size_t& nSeed, const std::array<T, N>& arr, bool& bHashed)
{
    for (const T& element : arr)
        HashPart(nSeed, element, bHashed);
}

} // namespace

std::optional<size_t> CDataSnapshot::Hash() const
{
    size_t nSeed = 0;
    bool bHashed = true;
    ForEachContent(*this, [&](const auto& content) {
        using Content = std::decay_t<decltype(content)>;
        if constexpr (std::is_same_v<Content, TDatabaseFile<RefPart>>)
            MixHash(nSeed, m_nDatabaseHash);
        else
            Content::ForEachPart(content, [&](const char*, const auto& part) { HashPart(nSeed, part, bHashed); });
    });
    if (!bHashed)
        return std::nullopt;
    return nSeed;
}

void CDataSnapshot::Store(CArchive& ar)
{
    ForEachContent(*this, [&ar](auto& content) {
        using Content = std::decay_t<decltype(content)>;
        if constexpr (std::is_same_v<Content, TDatabaseFile<RefPart>>)
            Content::ForEachPart(content, [&ar](const char*, const auto& map) { StoreRecords(ar, map); });
        else
            content.Serialize(ar);
    });
    if (m_lockDatabase.owns_lock())
        m_lockDatabase.unlock();
}
