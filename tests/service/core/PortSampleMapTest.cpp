// The compact maps of the port history against maps of records holding the
// same entries: the order, the bytes stored, what a file loads into, and
// removal.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/archive/Archive.h"
#include "common/archive/ArchiveException.h"
#include "common/archive/ObList.h"
#include "common/records/ArchiveClasses.h"
#include "common/records/DbItem.h"
#include "common/records/MapStringToOb.h"
#include "service/core/Collections.h"
#include "service/core/PortSampleMap.h"

namespace {

using Texts = CPortStatItemTexts;

// The record outlives the sample it is made from: in Fill the source texts die at the end of each
// loop turn, while the record stays in its map.
std::unique_ptr<CPortStatItem> Record(const CPortSampleMap::CSample& sample)
{
    auto p = std::make_unique<CPortStatItem>();
    for (size_t i = 0; i < sample.size(); ++i)
        p->m_texts.Set(i, sample[i]);
    return p;
}

// One Serialize call both writes and reads, depending on how the archive was made, so content is a
// non-const reference here as it is in Load.
template <class T>
std::string Bytes(T& content)
{
    CArchive ar = CArchive::ForWriting();
    content.Serialize(ar);
    return ar.TakeBytes();
}

// An exception thrown by Serialize passes through to the caller; the test of refused records
// relies on that.
template <class T>
void Load(T& content, const std::string& strBytes)
{
    CArchive ar = CArchive::ForReading(strBytes.data(), strBytes.size());
    content.Serialize(ar);
}

// The entries of a map in its order, each as key=texts.
std::vector<std::string> Entries(const CPortSampleMap& map)
{
    std::vector<std::string> arr;
    map.ForEach([&arr](std::string_view strKey, const CPortSampleMap::CSample& sample) {
        std::string str(strKey);
        for (std::string_view strText : sample)
            str.append("|").append(strText);
        arr.push_back(str);
    });
    return arr;
}
// Must build exactly the same text as the overload above, with the texts in index order, because
// the tests compare the two results directly.
std::vector<std::string> Entries(const CMapStringToOb& map)
{
    std::vector<std::string> arr;
    for (const auto& [strKey, pRecord] : map) {
        std::string str(strKey);
        for (size_t i = 0; i < Texts::nTextCount; ++i)
            str.append("|").append(pRecord->m_texts.Get(i));
        arr.push_back(str);
    }
    return arr;
}

// Maps of random entries, entered in the same order into both kinds: short
// and long keys and texts (the long length forms), empty texts, and every
// bucket.
class PortSampleMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterServiceClasses(); }

    // Appends one map to each list, so equal positions in m_records and m_compact hold the same
    // entries. The running number after the slash makes each key unique within its map, even when
    // the random part repeats; Add is therefore not asked here to replace an entry.
    void Fill(int nEntries)
    {
        auto pRecords = std::make_unique<CMapStringToOb>();
        auto pCompact = std::make_unique<CPortSampleMap>();
        for (int i = 0; i < nEntries; ++i) {
            std::string strKey = "0016E3" + std::to_string(m_random() % 100000) + "/" + std::to_string(i);
            if (m_random() % 50 == 0)
                strKey.append(300, 'k');
            // Filled completely before sample takes from it, because a growing vector moves its
            // strings and would leave views into them dangling.
            std::vector<std::string> arrTexts;
            for (size_t t = 0; t < Texts::nTextCount; ++t) {
                // About one text in ten is empty and one in ten is 255 to 554 characters long; the
                // rest are decimal numbers.
                const unsigned nKind = m_random() % 10;
                arrTexts.push_back(nKind == 0       ? std::string()
                                       : nKind == 1 ? std::string(255 + m_random() % 300, 'x')
                                                    : std::to_string(m_random()));
            }
            CPortSampleMap::CSample sample;
            std::copy(arrTexts.begin(), arrTexts.end(), sample.begin());
            pRecords->SetAt(strKey, Record(sample));
            pCompact->Add(strKey, sample);
        }
        m_records.AddTail(std::move(pRecords));
        m_compact.AddTail(std::move(pCompact));
    }

    // The fixed seed gives the same entries in each run, and each test starts the sequence afresh
    // with its own fixture object.
    std::mt19937 m_random {5};
    CObList<CMapStringToOb> m_records;
    CPortHistoryList m_compact;
};

TEST_F(PortSampleMap, StoresAndLoadsAsAMapOfRecordsWithTheSameEntries)
{
    for (int nEntries : {0, 1, 17, 400, 3000})
        Fill(nEntries);
    // The bytes of the record maps are the reference that the compact maps have to reproduce.
    const std::string strBytes = Bytes(m_records);
    EXPECT_EQ(Bytes(m_compact), strBytes);
    auto itRecords = m_records.begin();
    // The iterator has no end check of its own; it stays in range because Fill adds to both lists
    // together.
    for (const auto& pCompact : m_compact)
        EXPECT_EQ(Entries(*pCompact), Entries(**itRecords++));

    // Loaded back, the maps hold the entries in the same order and store the
    // same bytes.
    CPortHistoryList loaded;
    Load(loaded, strBytes);
    EXPECT_EQ(Bytes(loaded), strBytes);
    itRecords = m_records.begin();
    for (const auto& pLoaded : loaded) {
        EXPECT_EQ(Entries(*pLoaded), Entries(**itRecords));
        // Converting a record map directly must give the same order as loading it from bytes. The
        // iterator advances here and not in the line above, so both checks look at the same map.
        EXPECT_EQ(Entries(*CPortSampleMap::FromRecords(**itRecords++)), Entries(*pLoaded));
    }
}

TEST_F(PortSampleMap, AKeyReadTwiceKeepsTheValueReadLastInThePlaceOfTheFirst)
{
    // A map's layout written by hand: "A" twice around "B", "C" three times.
    CArchive ar = CArchive::ForWriting();
    // Seven entries with four distinct keys. "A" ends with "3" and "C" with "c3", and the record
    // map loaded from the same bytes supplies the expected order.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"A", "1"}, {"C", "c1"}, {"B", "2"}, {"A", "3"}, {"C", "c2"}, {"C", "c3"}, {"D", "4"},
    };
    // The count is that of the entries written, repeats included: 7, not the 4 that remain after
    // loading.
    ar.WriteCount(static_cast<uint32_t>(entries.size()));
    for (const auto& [strKey, strRate] : entries) {
        ar.WriteString(strKey);
        CPortStatItem record;
        record.m_strRcvRate = strRate;
        ar.WriteRecord(&record);
    }
    const std::string strBytes = ar.TakeBytes();

    CMapStringToOb records;
    Load(records, strBytes);
    CPortSampleMap compact;
    Load(compact, strBytes);
    ASSERT_EQ(compact.GetCount(), 4u);
    EXPECT_EQ(Entries(compact), Entries(records));
    EXPECT_EQ(Bytes(compact), Bytes(records));
    EXPECT_EQ((*compact.Lookup("A"))[Texts::k_m_strRcvRate], "3");
    EXPECT_EQ((*compact.Lookup("C"))[Texts::k_m_strRcvRate], "c3");
}

TEST_F(PortSampleMap, RemovingKeepsTheOrderOfTheRestAndAddingFollowsIt)
{
    Fill(2000);
    CMapStringToOb& records = *m_records.GetHead();
    CPortSampleMap& compact = *m_compact.GetHead();
    // Every third entry in map order goes.
    int nVisit = 0;
    std::vector<std::string> arrRemoved;
    compact.RemoveIf([&](std::string_view strKey, const CPortSampleMap::CSample&) {
        // Visits 0, 3, 6 and so on are removed, 667 of the 2000 entries. This works only if the
        // predicate is called once per entry and in map order.
        if (nVisit++ % 3 != 0)
            return false;
        // The key is copied into a string of its own, since it is needed after the entry behind
        // the view is gone.
        arrRemoved.emplace_back(strKey);
        return true;
    });
    for (const std::string& strKey : arrRemoved)
        records.RemoveKey(strKey);
    EXPECT_EQ(compact.GetCount(), records.GetCount());
    EXPECT_EQ(Entries(compact), Entries(records));
    EXPECT_FALSE(compact.Lookup(arrRemoved.front()));

    // Keys removed come back as the newest of their buckets.
    for (size_t i = 0; i < arrRemoved.size(); i += 7) {
        // Every seventh removed key returns, 96 of the 667, entered in the same order into both
        // maps so that their bytes can be compared.
        const CPortSampleMap::CSample sample {"t", "s", "r", "x", "e", "b"};
        compact.Add(arrRemoved[i], sample);
        records.SetAt(arrRemoved[i], Record(sample));
    }
    EXPECT_EQ(Bytes(compact), Bytes(records));

    compact.RemoveIf([](std::string_view, const CPortSampleMap::CSample&) { return true; });
    EXPECT_TRUE(compact.IsEmpty());
    EXPECT_TRUE(Entries(compact).empty());
}

TEST_F(PortSampleMap, AMapOfAnotherRecordClassOrANullRecordIsRefused)
{
    // Writes a map of one entry, "A", whose value is either the given record or a null object.
    auto layout = [](const CObject* pRecord) {
        CArchive ar = CArchive::ForWriting();
        ar.WriteCount(1);
        ar.WriteString("A");
        if (pRecord != nullptr)
            ar.WriteRecord(pRecord);
        else
            ar.WriteObject(nullptr);
        return ar.TakeBytes();
    };
    CDbItem device;
    for (const std::string& strBytes : {layout(&device), layout(nullptr)}) {
        CPortSampleMap compact;
        // Caught by hand rather than with EXPECT_THROW, so that the cause can be checked as well
        // as the type.
        try {
            Load(compact, strBytes);
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::wrongClass) << e.what();
        }
        // The key comes before its value in the layout, so it has already been read when the value
        // is refused; it must not stay behind as an entry.
        EXPECT_TRUE(compact.IsEmpty());
    }
}

} // namespace
