/*
 * Packs port samples into one byte buffer and reaches them through 32-bit offsets kept in hash
 * buckets. Entries are written at the buffer's end and read back as views into it, so a view is
 * good only while the buffer stays put. A removed or replaced sample leaves its bytes behind until
 * Compact copies the live entries into a new buffer. Loading and FromRecords collect offsets first
 * and enter them together, while CBuilder keeps its own index of keys and in the end hands its
 * buffer to a map.
 */
#include "service/core/PortSampleMap.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <utility>

#include "common/archive/Archive.h"

namespace {

// A text in the buffer: one byte of length below 255, or 255 and four bytes
// of length; then its bytes.
void PutText(std::string& bytes, std::string_view str)
{
    // 0xFF is kept as the mark of a long text, so 254 bytes take 255 in the buffer and 255 bytes
    // take 260.
    if (str.size() < 0xFF) {
        bytes.push_back(static_cast<char>(str.size()));
    } else {
        const uint32_t n = static_cast<uint32_t>(str.size()); // the buffer stays below 4 GiB
        bytes.push_back('\xFF');
        bytes.append(reinterpret_cast<const char*>(&n), sizeof n);
    }
    bytes.append(str);
}

// Returns a view into the buffer and moves p past the text, so that repeated calls walk through an
// entry. No end is checked: p must stand at a length that PutText wrote.
std::string_view TakeText(const char*& p)
{
    // Without the cast a length from 128 to 254 would turn negative where char is signed.
    size_t n = static_cast<unsigned char>(*p++);
    if (n == 0xFF) {
        uint32_t nLong;
        // Copied bytewise, as the length can lie at an address not aligned for a uint32_t.
        std::memcpy(&nLong, p, sizeof nLong);
        p += sizeof nLong;
        n = nLong;
    }
    const std::string_view str(p, n);
    p += n;
    return str;
}

} // namespace

// Stands for one sample record while a map is stored or loaded: it has the
// class of a sample record, and writes or reads the six texts as one does.
class CPortSampleMap::CStoredSample : public CObject {
public:
    const CRuntimeClass* GetRuntimeClass() const override { return CPortStatItem::GetThisClass(); }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            for (std::string_view str : *m_pSample)
                ar.WriteString(str);
        } else {
            for (std::string& str : m_aTexts)
                ar.ReadString(str);
        }
    }
    // The views point into m_aTexts, so they must be copied before the next record is loaded.
    CSample Read() const
    {
        CSample sample;
        std::copy(m_aTexts.begin(), m_aTexts.end(), sample.begin());
        return sample;
    }

    const CSample* m_pSample = nullptr;                               // the sample to store
    std::array<std::string, CPortStatItemTexts::nTextCount> m_aTexts; // the texts loaded
};

void CPortSampleMap::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_nCount));
        CStoredSample record;
        ForEach([&](std::string_view strKey, const CSample& sample) {
            ar.WriteString(strKey);
            // The sample lives only for this call of the lambda, so the record is written before
            // it returns.
            record.m_pSample = &sample;
            ar.WriteRecord(&record);
        });
        return;
    }
    RemoveAll();
    try {
        // An entry takes at least a one-byte key and a two-byte tag.
        const uint32_t nCount = ar.ReadCount(3);
        std::vector<uint32_t> arrOffsets;
        // The count comes from the file, so at most 1,048,576 places are reserved on its word;
        // beyond that the vector grows as entries are really read.
        arrOffsets.reserve(std::min<size_t>(nCount, size_t {1} << 20));
        std::string strKey;
        CStoredSample record;
        for (uint32_t i = 0; i < nCount; ++i) {
            ar.ReadString(strKey);
            ar.ReadRecordInto(record);
            // Append copies the key and the texts into the buffer before the next round overwrites
            // strKey and record.
            arrOffsets.push_back(Append(strKey, record.Read()));
        }
        // A key read twice keeps the value read last, in the place of its
        // first entry.
        std::vector<std::pair<size_t, uint32_t>> arrHashes(arrOffsets.size());
        // Pairs each entry's hash with its position in the file. Sorting then brings equal hashes
        // together, in file order among themselves, so that keys are compared only within such a
        // run.
        for (uint32_t i = 0; i < arrOffsets.size(); ++i) {
            CSample sample;
            arrHashes[i] = {std::hash<std::string_view>()(ReadEntry(arrOffsets[i], sample)), i};
        }
        std::sort(arrHashes.begin(), arrHashes.end());
        bool bTwice = false;
        for (size_t nRun = 0, nEnd = 0; nRun < arrHashes.size(); nRun = nEnd) {
            for (nEnd = nRun + 1; nEnd < arrHashes.size() && arrHashes[nEnd].first == arrHashes[nRun].first; ++nEnd) { }
            // With key A at positions 0, 2 and 5, position 0 takes the offset of 2 and then that
            // of 5, while 2 and 5 are marked removed. Position 0 so ends with the last value.
            for (size_t i = nRun; i < nEnd; ++i) {
                uint32_t& nFirst = arrOffsets[arrHashes[i].second];
                for (size_t j = i + 1; j < nEnd && nFirst != nRemoved; ++j) {
                    uint32_t& nLater = arrOffsets[arrHashes[j].second];
                    CSample first;
                    CSample later;
                    // Different keys can share a hash, so the keys themselves decide.
                    if (nLater != nRemoved && ReadEntry(nLater, later) == ReadEntry(nFirst, first)) {
                        nFirst = nLater;
                        nLater = nRemoved;
                        bTwice = true;
                    }
                }
            }
        }
        // This comes before Compact, which finds the live entries through the buckets.
        EnterInMapOrder(arrOffsets);
        if (bTwice)
            Compact();
    } catch (...) {
        // A failed load leaves an empty map, not a part of one, and the caller still gets the
        // exception.
        RemoveAll();
        throw;
    }
}

std::unique_ptr<CPortSampleMap> CPortSampleMap::ReadRecordFrom(CArchive& ar)
{
    auto pMap = std::make_unique<CPortSampleMap>();
    ar.ReadRecordInto(*pMap);
    return pMap;
}

std::unique_ptr<CPortSampleMap> CPortSampleMap::FromRecords(const CObMap<CPortStatItem>& map)
{
    auto pMap = std::make_unique<CPortSampleMap>();
    std::vector<uint32_t> arrOffsets;
    arrOffsets.reserve(map.GetCount());
    for (const auto& [strKey, pRecord] : map) {
        CSample sample;
        for (size_t i = 0; i < sample.size(); ++i)
            sample[i] = pRecord->m_texts.Get(i);
        arrOffsets.push_back(pMap->Append(strKey, sample));
    }
    // The offsets are in map order, newest first. Calling Add for each record instead would turn
    // the order within every bucket round.
    pMap->EnterInMapOrder(arrOffsets);
    return pMap;
}

void CPortSampleMap::RemoveAll()
{
    m_bytes = std::string();
    // Replacing the vectors, rather than clearing them, lets go of their storage too.
    for (std::vector<uint32_t>& arrBucket : m_aBuckets)
        arrBucket = std::vector<uint32_t>();
    m_nCount = 0;
}

// The key is not looked for first. Under a key already held the map would get a second entry, and
// Lookup would go on returning the older one.
void CPortSampleMap::Add(std::string_view strKey, const CSample& sample)
{
    const uint32_t nOffset = Append(strKey, sample);
    m_aBuckets[Bucket(strKey)].push_back(nOffset);
    ++m_nCount;
}

// Must agree with what PutText writes: a key of 12 bytes and six texts of 3 bytes take 13 + 6 * 4
// = 37 bytes.
size_t CPortSampleMap::EntryBytes(std::string_view strKey, const CSample& sample)
{
    auto bytes = [](std::string_view str) { return (str.size() < 0xFF ? 1 : 5) + str.size(); };
    size_t n = bytes(strKey);
    for (std::string_view str : sample)
        n += bytes(str);
    return n;
}

std::optional<CPortSampleMap::CSample> CPortSampleMap::Lookup(std::string_view strKey) const
{
    for (uint32_t nOffset : m_aBuckets[Bucket(strKey)]) {
        CSample sample;
        if (ReadEntry(nOffset, sample) == strKey)
            return sample;
    }
    return std::nullopt;
}

uint32_t CPortSampleMap::Append(std::string& bytes, std::string_view strKey, const CSample& sample)
{
    // Each offset has to stay below nRemoved, which marks a dropped place. The test runs before
    // the first byte is written, so a throw leaves the buffer as it was, and it is put as a
    // subtraction from the limit so that no sum can overflow.
    if (EntryBytes(strKey, sample) >= nRemoved - bytes.size())
        throw std::length_error("a map of port samples would pass 4 GiB");
    const auto nOffset = static_cast<uint32_t>(bytes.size());
    PutText(bytes, strKey);
    for (std::string_view str : sample)
        PutText(bytes, str);
    return nOffset;
}

// Reads in the order in which Append writes: the key, then the texts by index.
std::string_view CPortSampleMap::ReadEntry(const char* p, CSample& sample)
{
    const std::string_view strKey = TakeText(p);
    for (std::string_view& str : sample)
        str = TakeText(p);
    return strKey;
}

size_t CPortSampleMap::EntrySize(uint32_t nOffset) const
{
    CSample sample;
    const std::string_view strKey = ReadEntry(nOffset, sample);
    return EntryBytes(strKey, sample);
}

// Expects empty buckets, since the reversal at the end would turn round entries already there.
// Offsets a, b of one bucket are pushed as a, b and reversed to b, a; ForEach, reading from the
// back, gives a, b again.
void CPortSampleMap::EnterInMapOrder(const std::vector<uint32_t>& arrOffsets)
{
    for (uint32_t nOffset : arrOffsets) {
        if (nOffset == nRemoved)
            continue;
        CSample sample;
        m_aBuckets[Bucket(ReadEntry(nOffset, sample))].push_back(nOffset);
        ++m_nCount;
    }
    // The buckets keep the oldest entry first; map order is newest first.
    for (std::vector<uint32_t>& arrBucket : m_aBuckets)
        std::reverse(arrBucket.begin(), arrBucket.end());
}

void CPortSampleMap::Compact()
{
    // A first pass adds up the live bytes, so that the new buffer can be reserved in one piece.
    size_t nBytes = 0;
    size_t nCount = 0;
    for (const std::vector<uint32_t>& arrBucket : m_aBuckets)
        for (uint32_t nOffset : arrBucket)
            if (nOffset != nRemoved) {
                nBytes += EntrySize(nOffset);
                ++nCount;
            }
    if (nCount == 0) {
        RemoveAll();
        return;
    }
    // A separate buffer is filled because EntrySize and the append below still read from m_bytes
    // at the old offsets.
    std::string bytes;
    bytes.reserve(nBytes);
    for (std::vector<uint32_t>& arrBucket : m_aBuckets) {
        std::vector<uint32_t> arrKept;
        arrKept.reserve(static_cast<size_t>(
            std::count_if(arrBucket.begin(), arrBucket.end(), [](uint32_t nOffset) { return nOffset != nRemoved; })));
        for (uint32_t nOffset : arrBucket)
            if (nOffset != nRemoved) {
                // The size before the append is where the entry is about to start. Keeping the
                // bucket's order keeps the map order.
                arrKept.push_back(static_cast<uint32_t>(bytes.size()));
                bytes.append(m_bytes, nOffset, EntrySize(nOffset));
            }
        arrBucket = std::move(arrKept);
    }
    m_bytes = std::move(bytes);
    m_nCount = nCount;
}

// --- Building by key ----------------------------------------------------------

std::string_view CPortSampleMap::CBuilder::KeyOf(uint32_t nEntry) const
{
    const char* p = m_bytes.data() + m_arrOffsets[nEntry];
    return TakeText(p);
}

// Ends only at the key or at a free slot, so the index must exist and have one free; Set keeps at
// least half of it free. The mask works because the slot count is 1024 doubled some number of
// times.
size_t CPortSampleMap::CBuilder::Slot(std::string_view strKey, size_t nHash) const
{
    const size_t nMask = m_arrSlots.size() - 1;
    size_t i = nHash & nMask;
    while (m_arrSlots[i] != 0 && KeyOf(m_arrSlots[i] - 1) != strKey)
        i = (i + 1) & nMask;
    return i;
}

std::optional<CPortSampleMap::CSample> CPortSampleMap::CBuilder::Lookup(std::string_view strKey) const
{
    if (m_arrSlots.empty())
        return std::nullopt;
    // A slot holds the entry number plus one, so that 0 can mean free.
    const uint32_t nSlot = m_arrSlots[Slot(strKey, std::hash<std::string_view>()(strKey))];
    if (nSlot == 0)
        return std::nullopt;
    CSample sample;
    ReadEntry(m_bytes.data() + m_arrOffsets[nSlot - 1], sample);
    return sample;
}

void CPortSampleMap::CBuilder::Set(std::string_view strKey, const CSample& sample)
{
    // The entry is put together apart first: its texts may lie in the buffer.
    m_scratch.clear();
    Append(m_scratch, strKey, sample);
    // Append measured the entry against the scratch buffer alone. Its room in m_bytes is tested
    // here, before the index or the buffer changes.
    if (m_scratch.size() >= nRemoved - m_bytes.size())
        throw std::length_error("a map of port samples would pass 4 GiB");
    // The index stays at most half full.
    if (2 * (m_arrOffsets.size() + 1) > m_arrSlots.size()) {
        // 1024 slots serve 512 keys; with 512 held, the next Set finds 2 * 513 > 1024 and doubles
        // the index, even if it only replaces a sample.
        std::vector<uint32_t> arrSlots(std::max<size_t>(1024, 2 * m_arrSlots.size()));
        m_arrSlots.swap(arrSlots);
        // The slots keep no hashes, so each key is read from the buffer and hashed again for its
        // new place.
        for (uint32_t nEntry = 0; nEntry < m_arrOffsets.size(); ++nEntry) {
            const std::string_view strEntryKey = KeyOf(nEntry);
            m_arrSlots[Slot(strEntryKey, std::hash<std::string_view>()(strEntryKey))] = nEntry + 1;
        }
    }
    const auto nOffset = static_cast<uint32_t>(m_bytes.size());
    const size_t nSlot = Slot(strKey, std::hash<std::string_view>()(strKey));
    // strKey and sample are not read after this: the append can move the buffer, and their views
    // may point into it.
    m_bytes.append(m_scratch);
    if (m_arrSlots[nSlot] != 0) {
        // The entry keeps its number, and with it its place in the order; only its offset moves to
        // the new sample. The old bytes stay until TakeMap compacts.
        m_arrOffsets[m_arrSlots[nSlot] - 1] = nOffset;
        m_bReplaced = true;
        return;
    }
    m_arrOffsets.push_back(nOffset);
    m_arrSlots[nSlot] = static_cast<uint32_t>(m_arrOffsets.size());
}

std::unique_ptr<CPortSampleMap> CPortSampleMap::CBuilder::TakeMap()
{
    // The buffer becomes the map's: the keys go to their buckets in the
    // order entered, and samples replaced since are compacted away.
    m_arrSlots = std::vector<uint32_t>();
    m_scratch = std::string();
    auto pMap = std::make_unique<CPortSampleMap>();
    pMap->m_bytes = std::move(m_bytes);
    // A moved-from string is not sure to be empty, and the next Set would take its offsets from
    // whatever size was left.
    m_bytes = std::string();
    // The offsets run from the oldest key to the newest, as the buckets keep them, so no reversal
    // is needed here.
    for (uint32_t nOffset : m_arrOffsets) {
        CSample sample;
        pMap->m_aBuckets[Bucket(pMap->ReadEntry(nOffset, sample))].push_back(nOffset);
    }
    // A replaced key still has a single offset, so this counts distinct keys.
    pMap->m_nCount = m_arrOffsets.size();
    m_arrOffsets = std::vector<uint32_t>();
    if (m_bReplaced)
        pMap->Compact();
    m_bReplaced = false;
    return pMap;
}
