// The record arena: records read from a file, their texts and the map
// entries come from it; they live as long as their owners want, on any
// thread; its chunks are used again once their records are gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <thread>

#include "common/archive/Archive.h"
#include "common/records/DbItem.h"
#include "common/archive/ObMap.h"
#include "common/archive/RecordArena.h"
#include "tests/common/archive/ArchiveBytes.h"

namespace {

std::string StoredPorts(unsigned nCount)
{
    CObMap<CDbItem> map;
    for (unsigned n = 0; n < nCount; ++n) {
        auto p = std::make_unique<CDbItem>();
        p->m_strPortDevice = "001122334455";
        p->m_strPortIfIndex = std::to_string(n);
        p->m_strPortDescr = "GigabitEthernet1/0/" + std::to_string(n) + std::string(n % 200, 'x');
        p->m_bPortUp = 1;
        map.SetAt("001122334455/" + std::to_string(n), std::move(p));
    }
    CArchive ar = CArchive::ForWriting();
    map.Serialize(ar);
    return ar.TakeBytes();
}

void Load(CObMap<CDbItem>& map, const std::string& strBytes)
{
    CArchive ar = CArchive::ForReading(strBytes.data(), strBytes.size());
    map.Serialize(ar);
}

class RecordArena : public ::testing::Test {
protected:
    void SetUp() override { RegisterAllClasses(); }
};

TEST_F(RecordArena, LoadedRecordsComeFromTheArenaAndOutliveTheirMap)
{
    const std::string strBytes = StoredPorts(1000);
    auto pMap = std::make_unique<CObMap<CDbItem>>();
    Load(*pMap, strBytes);
    ASSERT_EQ(pMap->GetCount(), 1000u);
    for (const auto& [strKey, pItem] : *pMap) {
        ASSERT_TRUE(CRecordArena::Owns(pItem)) << strKey;
        ASSERT_TRUE(CRecordArena::Owns(pItem->m_texts.GetBytes().data())) << strKey;
    }
    // Records made outside a load, and the texts set later, are the heap's.
    auto pNew = std::make_unique<CDbItem>();
    pNew->m_strName = "new";
    EXPECT_FALSE(CRecordArena::Owns(pNew.get()));
    EXPECT_FALSE(CRecordArena::Owns(pNew->m_texts.GetBytes().data()));
    CDbItem* pChanged = pMap->Lookup("001122334455/7");
    pChanged->m_strPortLastChange = "changed: a text longer than the block's spare room";
    EXPECT_FALSE(CRecordArena::Owns(pChanged->m_texts.GetBytes().data()));
    EXPECT_EQ(pChanged->m_strPortDescr, "GigabitEthernet1/0/7xxxxxxx");

    // A record taken out of the map outlives it and is freed on another
    // thread.
    std::unique_ptr<CDbItem> pKept = pMap->Detach("001122334455/42");
    pMap.reset();
    std::string strDescr;
    std::thread([&] {
        strDescr = pKept->m_strPortDescr;
        pKept.reset();
    }).join();
    EXPECT_EQ(strDescr, "GigabitEthernet1/0/42" + std::string(42, 'x'));
}

// Loading the same file again and again, each copy dropped before the next
// load, takes the same few chunks over and over.
TEST_F(RecordArena, ChunksOfDroppedRecordsAreUsedAgain)
{
    const std::string strBytes = StoredPorts(20000); // several chunks of records
    std::set<uintptr_t> chunks;
    for (int n = 0; n < 20; ++n) {
        CObMap<CDbItem> map;
        Load(map, strBytes);
        for (const auto& [strKey, pItem] : map)
            chunks.insert(reinterpret_cast<uintptr_t>(pItem) / CRecordArena::nChunkSize);
    }
    size_t nPerLoad = strBytes.size() / CRecordArena::nChunkSize + 1;
    EXPECT_LE(chunks.size(), 4 * nPerLoad + 2);
}

// A load while the arena's chunks are faulted in ahead reads the same
// records whether the estimate is short, about right or far too large (the
// helper is then still at work when the load ends); the chunks it prepared
// and the load did not take serve later loads.
TEST_F(RecordArena, LoadsWithChunksFaultedInAheadReadTheSameRecords)
{
    const std::string strBytes = StoredPorts(20000);
    for (size_t nEstimate : {size_t {0}, strBytes.size(), 3 * strBytes.size(), size_t {400} << 20}) {
        for (int nPass = 0; nPass < 2; ++nPass) {
            CRecordArena::CPrefault prefault(nEstimate);
            CObMap<CDbItem> map;
            Load(map, strBytes);
            ASSERT_EQ(map.GetCount(), 20000u);
            CArchive ar = CArchive::ForWriting();
            map.Serialize(ar);
            EXPECT_EQ(ar.TakeBytes(), strBytes) << nEstimate;
            EXPECT_TRUE(CRecordArena::Owns(map.Lookup("001122334455/19999"))) << nEstimate;
        }
    }
}

} // namespace
