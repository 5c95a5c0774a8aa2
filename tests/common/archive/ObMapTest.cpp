// The owning map of texts to records: hashed look-ups, the 17-bucket order
// of iteration and of the archive, ownership of its records.
#include <gtest/gtest.h>

#include <malloc.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "common/archive/Archive.h"
#include "common/records/MapStringToOb.h"
#include "common/archive/ObList.h"
#include "common/archive/ObMap.h"
#include "common/archive/RecordArena.h"
#include "common/records/ScanSwitchItem.h"
#include "tests/common/archive/ArchiveBytes.h"

namespace {

using Map = CObMap<CScanSwitchItem>;

std::unique_ptr<CScanSwitchItem> Item(int nStep)
{
    auto p = std::make_unique<CScanSwitchItem>();
    p->m_nStep = nStep;
    return p;
}

std::vector<std::string> Keys(const Map& map)
{
    std::vector<std::string> arr;
    for (const auto& [strKey, pItem] : map)
        arr.emplace_back(strKey);
    return arr;
}

std::string Store(Map& map)
{
    CArchive ar = CArchive::ForWriting();
    map.Serialize(ar);
    return ar.TakeBytes();
}

class ObMap : public ::testing::Test {
protected:
    void SetUp() override { RegisterAllClasses(); }
};

TEST_F(ObMap, BucketIsTheSignedByteHashModulo17)
{
    struct Case {
        const char* pszKey;
        uint32_t nBucket;
    };
    const Case aCases[] = {
        {"", 0},
        {"A", 14},
        {"B", 15},
        {"AB", (65 * 33 + 66) % 17},
        // 0x80 counts as -128: (-128 * 33 + 97) mod 2^32 mod 17 is 5, not 3.
        {"\x80"
         "a",
         5},
        // A long key wraps around 2^32: h = 2508028346.
        {"00112233445566778899", 3},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(Map::HashBucket(c.pszKey), c.nBucket) << c.pszKey;
}

// Bucket 0 first; within a bucket the entry entered last comes first.
TEST_F(ObMap, OrderIsByBucketThenNewestFirst)
{
    Map map;
    // "A", "R" and "c" share bucket 14 (65, 82, 99); "B" is in 15, "1" (49) in 15, "\"" (34) in 0.
    for (const char* pszKey : {"A", "B", "R", "\"", "1", "c"})
        map.SetAt(pszKey, Item(0));
    EXPECT_EQ(Keys(map), (std::vector<std::string> {"\"", "c", "R", "A", "1", "B"}));
    std::string strBytes = Store(map);
    EXPECT_EQ(strBytes.substr(0, 5), HexBytes("06 00 01 22 FF"));
}

TEST_F(ObMap, SetAtOnAnExistingKeyKeepsItsPlaceAndReplacesTheRecord)
{
    Map map;
    map.SetAt("A", Item(1));
    map.SetAt("R", Item(2));
    map.SetAt("A", Item(3));
    EXPECT_EQ(map.GetCount(), 2u);
    EXPECT_EQ(map.Lookup("A")->m_nStep, 3);
    EXPECT_EQ(Keys(map), (std::vector<std::string> {"R", "A"}));
}

TEST_F(ObMap, RemovalKeepsTheOrderOfTheOthers)
{
    Map map;
    for (const char* pszKey : {"A", "R", "c", "B", "1"})
        map.SetAt(pszKey, Item(0));
    EXPECT_TRUE(map.RemoveKey("R"));
    EXPECT_FALSE(map.RemoveKey("R"));
    std::unique_ptr<CScanSwitchItem> p = map.Detach("1");
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(Keys(map), (std::vector<std::string> {"c", "A", "B"}));
    for (auto it = map.begin(); it != map.end();)
        it = it.Key() == "c" ? map.Erase(it) : std::next(it);
    EXPECT_EQ(Keys(map), (std::vector<std::string> {"A", "B"}));
    map.SetAt("R", Item(0));
    EXPECT_EQ(Keys(map), (std::vector<std::string> {"R", "A", "B"}));
    EXPECT_EQ(map.Lookup("c"), nullptr);
}

// Loading keeps the file's order, so load and save write the same bytes;
// keys entered afterwards still go first in their bucket.
TEST_F(ObMap, LoadKeepsTheFileOrder)
{
    Map map;
    for (const char* pszKey : {"A", "R", "c", "B", "1", "\""})
        map.SetAt(pszKey, Item(4));
    std::string strBytes = Store(map);

    Map read;
    read.SetAt("left over", Item(0));
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    read.Serialize(in);
    EXPECT_EQ(Keys(read), Keys(map));
    EXPECT_EQ(Store(read), strBytes);

    read.SetAt("t", Item(0)); // 116: bucket 14
    EXPECT_EQ(Keys(read), (std::vector<std::string> {"\"", "t", "c", "R", "A", "1", "B"}));
}

// A null record would make a file that no reader accepts: the save fails.
TEST_F(ObMap, NullRecordFailsTheSave)
{
    Map map;
    map.SetAt("A", nullptr);
    CArchive ar = CArchive::ForWriting();
    EXPECT_THROW(map.Serialize(ar), CArchiveException);
}

TEST_F(ObMap, MovedMapKeepsItsEntries)
{
    Map map;
    map.SetAt("A", Item(1));
    map.SetAt("R", Item(2));
    Map moved(std::move(map));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.begin(), map.end());
    EXPECT_EQ(Keys(moved), (std::vector<std::string> {"R", "A"}));
    map = std::move(moved);
    EXPECT_EQ(map.Lookup("A")->m_nStep, 1);
}

TEST_F(ObMap, LargeMapStaysConsistent)
{
    Map map;
    const int nCount = 150000;
    for (int i = 0; i < nCount; ++i)
        map.SetAt(std::to_string(i), Item(i));
    for (int i = 0; i < nCount; i += 2)
        map.RemoveKey(std::to_string(i));
    ASSERT_EQ(map.GetCount(), static_cast<size_t>(nCount / 2));
    for (int i = 1; i < nCount; i += 2)
        ASSERT_EQ(map.Lookup(std::to_string(i))->m_nStep, i);
    for (int i = 0; i < nCount; i += 2)
        ASSERT_EQ(map.Lookup(std::to_string(i)), nullptr);
    // Entries removed make room for new ones.
    for (int i = 0; i < nCount; i += 4)
        map.SetAt(std::to_string(i), Item(-i));
    ASSERT_EQ(map.GetCount(), static_cast<size_t>(nCount / 2 + nCount / 4));
    for (int i = 0; i < nCount; ++i) {
        const CScanSwitchItem* pItem = map.Lookup(std::to_string(i));
        ASSERT_EQ(pItem != nullptr, i % 2 == 1 || i % 4 == 0) << i;
        if (pItem != nullptr) {
            ASSERT_EQ(pItem->m_nStep, i % 2 == 1 ? i : -i);
        }
    }
    // Every key has a place of its own that gives its record; a key not
    // there has none.
    std::vector<bool> arrTaken(map.Places());
    for (int i = 0; i < nCount; ++i) {
        const size_t nPlace = map.PlaceOf(std::to_string(i));
        ASSERT_EQ(nPlace != Map::npos, i % 2 == 1 || i % 4 == 0) << i;
        if (nPlace == Map::npos)
            continue;
        ASSERT_LT(nPlace, arrTaken.size());
        ASSERT_FALSE(arrTaken[nPlace]) << i;
        arrTaken[nPlace] = true;
        ASSERT_EQ(map.ValueAt(nPlace), map.Lookup(std::to_string(i)));
    }
    size_t nSeen = 0;
    uint32_t nLastBucket = 0;
    for (const auto& [strKey, pItem] : map) {
        uint32_t nBucket = Map::HashBucket(strKey);
        ASSERT_GE(nBucket, nLastBucket);
        nLastBucket = nBucket;
        ++nSeen;
    }
    EXPECT_EQ(nSeen, map.GetCount());
}

// A map that keeps a few entries of many, as an old snapshot of the port
// history does once its hour is folded, gives back the index of its
// largest size; the entries left keep their order and are found.
TEST_F(ObMap, EntriesRemovedWhileWalkingGiveTheLargeIndexBack)
{
#ifndef __SANITIZE_ADDRESS__
    // Blocks this large are mapped apart from the heap's arenas, whatever
    // the tests before freed: glibc raises its threshold past the largest
    // mapped block freed, and serves a block from the free end of its heap
    // when that end is large enough, which a small trim threshold prevents.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 17);
    malloc_trim(0);
#endif
    Map map;
    const int nCount = 150000;
    for (int i = 0; i < nCount; ++i)
        map.SetAt(std::to_string(i), Item(i));
    std::vector<std::string> arrKept;
    for (const std::string& strKey : Keys(map))
        if (std::stoi(strKey) % 1000 == 0)
            arrKept.push_back(strKey);
    [[maybe_unused]] const size_t nMappedBefore = mallinfo2().hblkhd;
    for (auto it = map.begin(); it != map.end();)
        it = std::stoi(std::string(it.Key())) % 1000 == 0 ? std::next(it) : map.Erase(it);
#ifndef __SANITIZE_ADDRESS__ // the sanitizer's allocator keeps no such count
    // The index of 150,000 entries took 2 MiB outside the heap's arenas.
    EXPECT_GE(nMappedBefore - mallinfo2().hblkhd, size_t {3} << 19);
#endif
    EXPECT_EQ(Keys(map), arrKept);
    for (const std::string& strKey : arrKept)
        ASSERT_EQ(map.Lookup(strKey)->m_nStep, std::stoi(strKey));
    EXPECT_EQ(map.Lookup("1"), nullptr);
    for (int i = 1; i < nCount; i += 1000)
        map.SetAt(std::to_string(i), Item(-i));
    EXPECT_EQ(map.GetCount(), arrKept.size() * 2);
    EXPECT_EQ(map.Lookup("1001")->m_nStep, -1001);
}

// Key k of the random changes below. Keys are kept inside their entries:
// lengths from none to past the largest block the arena gives (its entries
// then come from the heap), and pairs that are one a part of the other.
std::string RandomKey(int k)
{
    if (k == 0)
        return "";
    std::string strKey = "k" + std::to_string(k / 2);
    if (k % 2 == 1)
        strKey += std::string(k % 37 == 1 ? CRecordArena::nMaxObject + 7 : k % 45, static_cast<char>('a' + k % 26));
    return strKey;
}

// Random entries, removals and removals while iterating, on a key space small
// enough that the index stays small and its probe runs wrap around its end,
// checked against a plain map after each round; now and then the map goes
// through a file and back, read inside the records' arena.
TEST_F(ObMap, RandomChangesMatchAPlainMap)
{
    Map map;
    std::map<std::string, int> model;
    std::mt19937 random(18);
    for (int nRound = 0; nRound < 200; ++nRound) {
        for (int n = 0; n < 50; ++n) {
            std::string strKey = RandomKey(static_cast<int>(random() % 300));
            int nStep = static_cast<int>(random() % 1000);
            if (random() % 3 != 0) {
                map.SetAt(strKey, Item(nStep));
                model[strKey] = nStep;
            } else {
                ASSERT_EQ(map.RemoveKey(strKey), model.erase(strKey) == 1);
            }
        }
        // Every fifth round drops every third entry while walking the map.
        if (nRound % 5 == 4) {
            int n = 0;
            for (auto it = map.begin(); it != map.end();) {
                if (n++ % 3 == 0) {
                    model.erase(std::string(it.Key()));
                    it = map.Erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (nRound % 20 == 19) {
            const std::string strBytes = Store(map);
            Map read;
            {
                CRecordArena::CScope arena;
                CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
                read.Serialize(in);
            }
            ASSERT_EQ(Keys(read), Keys(map));
            map = std::move(read);
        }
        ASSERT_EQ(map.GetCount(), model.size());
        for (int k = 0; k < 300; ++k) {
            std::string strKey = RandomKey(k);
            const CScanSwitchItem* pItem = map.Lookup(strKey);
            auto it = model.find(strKey);
            ASSERT_EQ(pItem != nullptr, it != model.end()) << strKey;
            // The look-up in steps finds the same record.
            const size_t nHash = Map::KeyHash(strKey);
            map.FetchSlot(nHash);
            map.FetchEntry(nHash);
            ASSERT_EQ(map.Lookup(strKey, nHash), pItem) << strKey;
            if (pItem != nullptr) {
                ASSERT_EQ(pItem->m_nStep, it->second) << strKey;
            }
        }
        std::set<std::string> seen;
        for (const auto& [strKey, pItem] : map) {
            ASSERT_TRUE(seen.emplace(strKey).second) << strKey;
            ASSERT_EQ(pItem->m_nStep, model.at(std::string(strKey))) << strKey;
        }
        ASSERT_EQ(seen.size(), model.size());
    }
}

// The port history: a list of maps stored as objects of class
// "CMapStringToOb", schema 0.
TEST_F(ObMap, ListOfMapObjects)
{
    CObList<CMapStringToOb> list;
    auto pMap = std::make_unique<CMapStringToOb>();
    auto pSample = std::make_unique<CPortStatItem>();
    pSample->m_strTime = "1700000000";
    pMap->SetAt("0011223344AA/1", std::move(pSample));
    list.AddHead(std::move(pMap));
    list.AddHead(std::make_unique<CMapStringToOb>());
    CArchive ar = CArchive::ForWriting("Zandrel.hps");
    list.Serialize(ar);
    std::string strBytes = ar.TakeBytes();
    EXPECT_EQ(ToHex(strBytes.substr(0, 22)), ToHex(HexBytes("02 00 FF FF 00 00 0E 00") + "CMapStringToOb"));
    EXPECT_EQ(ToHex(strBytes.substr(22, 4)), "00 00 01 80"); // empty map, then the second by class index

    CObList<CMapStringToOb> read;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    read.Serialize(in);
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_TRUE(read.GetHead()->IsEmpty());
    EXPECT_EQ(read.GetTail()->Lookup("0011223344AA/1")->m_strTime, "1700000000");
    EXPECT_EQ(in.GetBytesLeft(), 0u);
}

} // namespace
