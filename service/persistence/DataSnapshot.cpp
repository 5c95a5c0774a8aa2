/*
 * Turns a snapshot into a hash or into the bytes of its data file. Both walk the contents that the
 * file name selects. Copied parts write themselves through Serialize, while the database is
 * streamed from the live maps under the lock the snapshot holds, each record aged on the way.
 */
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

// Held as a pointer to the live list, not as a copy, so the content gets no hash at all.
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
    // Only ever cleared: one part that is not copied voids the result, whatever the others mixed
    // into nSeed.
    bool bHashed = true;
    ForEachContent(*this, [&](const auto& content) {
        using Content = std::decay_t<decltype(content)>;
        if constexpr (std::is_same_v<Content, TDatabaseFile<RefPart>>)
            bHashed = false;
        else
            Content::ForEachPart(content, [&](const char*, const auto& part) { HashPart(nSeed, part, bHashed); });
    });
    if (!bHashed)
        return std::nullopt;
    return nSeed;
}

// The maps in file order, each record aged as it is written: the ageing
// visits devices, then ports, then nodes, as the file holds them.
void CDataSnapshot::StoreDatabase(CArchive& ar, TDatabaseFile<RefPart>& database)
{
    TDatabaseFile<RefPart>::ForEachPart(database, [&](const char*, const auto& map) {
        if constexpr (std::is_same_v<decltype(map), const CObMap<CDbItem>&>) {
            // Devices, ports and nodes share one map type, so the map's address tells them apart.
            if (!m_ageing)
                StoreRecords(ar, map);
            else if (&map == &database.m_mapDevices)
                StoreRecords(ar, map,
                             [this](std::string_view strKey, CDbItem& device) { m_ageing->Device(strKey, device); });
            else if (&map == &database.m_mapPorts)
                StoreRecords(ar, map, [this](std::string_view strKey, CDbItem& port) { m_ageing->Port(strKey, port); });
            else
                StoreRecords(ar, map, [this](std::string_view, CDbItem& node) { m_ageing->Node(node); });
        } else {
            StoreRecords(ar, map);
        }
    });
}

void CDataSnapshot::Store(CArchive& ar)
{
    ForEachContent(*this, [&](auto& content) {
        using Content = std::decay_t<decltype(content)>;
        if constexpr (std::is_same_v<Content, TDatabaseFile<RefPart>>)
            StoreDatabase(ar, content);
        else
            content.Serialize(ar);
    });
    // A snapshot without the database owns no lock, and unlocking then would throw. If a write
    // throws earlier, the unique_lock releases the mutex when the snapshot is destroyed.
    if (m_lockDatabase.owns_lock())
        m_lockDatabase.unlock();
}
