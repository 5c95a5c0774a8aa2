// One map of the port history, port keys to samples, held compactly. The
// history keeps a few hundred thousand samples of six short texts; as
// records in map entries each took about four times its bytes in the file.
// Here a map is one buffer of entries (the key and the six texts, each after
// its length) and, for each of the 17 buckets of a map of records, the
// places of its entries.
//
// The order of iteration and of the file is that of a map of records
// (ObMap.h): bucket 0 first, within a bucket the entry entered last first.
// The map is stored as a "CMapStringToOb" of "CPortStatItem" records, byte
// for byte as a map of records with the same entries would be, and a file
// loads as it would into one (a key read twice keeps the value read last, in
// the place of its first entry).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/archive/ObMap.h"
#include "common/archive/Object.h"
#include "common/records/MapStringToOb.h"
#include "common/records/PortStatItem.h"

class CPortSampleMap : public CObject {
public:
    // A sample's texts, by the indexes of CPortStatItemTexts.
    using CSample = std::array<std::string_view, CPortStatItemTexts::nTextCount>;

    CPortSampleMap() = default;
    CPortSampleMap(const CPortSampleMap&) = delete;
    CPortSampleMap& operator=(const CPortSampleMap&) = delete;

    static const CRuntimeClass* GetThisClass() { return &CMapStringToOb::classCMapStringToOb; }
    const CRuntimeClass* GetRuntimeClass() const override { return GetThisClass(); }
    // Stores the count and each key and sample record, or empties the map
    // and loads one.
    void Serialize(CArchive& ar) override;
    // A map read from a reference to a new "CMapStringToOb" (a list's load).
    static std::unique_ptr<CPortSampleMap> ReadRecordFrom(CArchive& ar);
    // The entries of a map of records, in its order.
    static std::unique_ptr<CPortSampleMap> FromRecords(const CObMap<CPortStatItem>& map);

    size_t GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    void RemoveAll();

    // Enters a sample under a key the map does not hold, as the newest entry
    // of its bucket (as SetAt enters a new key).
    void Add(std::string_view strKey, const CSample& sample);
    // Makes room for entries of nBytes (EntryBytes) in all.
    void Reserve(size_t nBytes) { m_bytes.reserve(m_bytes.size() + nBytes); }
    // The bytes that an entry takes.
    static size_t EntryBytes(std::string_view strKey, const CSample& sample);
    // The sample under the key. This walks the key's bucket: for tests and
    // small maps.
    std::optional<CSample> Lookup(std::string_view strKey) const;

    // Calls fn(key, sample) for each entry in map order. The views last
    // until the map changes.
    template <class F>
    void ForEach(F&& fn) const
    {
        for (const std::vector<uint32_t>& arrBucket : m_aBuckets)
            for (auto it = arrBucket.rbegin(); it != arrBucket.rend(); ++it) {
                CSample sample;
                const std::string_view strKey = ReadEntry(*it, sample);
                fn(strKey, sample);
            }
    }
    // Calls fn(key, sample) for each entry in map order and removes the
    // entries for which it returns true. The views last until fn returns.
    template <class F>
    void RemoveIf(F&& fn)
    {
        bool bRemoved = false;
        for (std::vector<uint32_t>& arrBucket : m_aBuckets)
            for (auto it = arrBucket.rbegin(); it != arrBucket.rend(); ++it) {
                CSample sample;
                const std::string_view strKey = ReadEntry(*it, sample);
                if (fn(strKey, sample)) {
                    *it = nRemoved;
                    bRemoved = true;
                }
            }
        if (bRemoved)
            Compact();
    }

    // Builds a map by key: a new key is entered after the others (as SetAt
    // enters it), a key entered again keeps its place and takes the new
    // sample. Samples lie in one buffer; a replaced one is written anew at
    // its end.
    class CBuilder {
    public:
        CBuilder() = default;
        CBuilder(const CBuilder&) = delete;
        CBuilder& operator=(const CBuilder&) = delete;

        bool IsEmpty() const { return m_arrOffsets.empty(); }
        // The sample under the key; the views last until the next Set.
        std::optional<CSample> Lookup(std::string_view strKey) const;
        // Enters or replaces the sample under the key; its texts may be views
        // that Lookup gave.
        void Set(std::string_view strKey, const CSample& sample);
        // The map of the keys in the order entered, with their last samples;
        // the builder is left empty.
        std::unique_ptr<CPortSampleMap> TakeMap();

    private:
        // The index slot of the key: the one that holds it, or the free one
        // where it would go.
        size_t Slot(std::string_view strKey, size_t nHash) const;
        std::string_view KeyOf(uint32_t nEntry) const;

        std::string m_bytes;
        std::string m_scratch;
        std::vector<uint32_t> m_arrOffsets; // each entry's last sample, in the order entered
        std::vector<uint32_t> m_arrSlots;   // the index: entry + 1, or 0 for a free slot
        bool m_bReplaced = false;           // the buffer holds samples replaced since
    };

private:
    class CStoredSample;
    static constexpr uint32_t nRemoved = UINT32_MAX;

    static uint32_t Bucket(std::string_view strKey) { return CObMap<CPortStatItem>::HashBucket(strKey); }
    // Appends an entry to the buffer bytes, below 4 GiB; returns its offset.
    static uint32_t Append(std::string& bytes, std::string_view strKey, const CSample& sample);
    uint32_t Append(std::string_view strKey, const CSample& sample) { return Append(m_bytes, strKey, sample); }
    // The key and sample of the entry at nOffset of bytes.
    static std::string_view ReadEntry(const char* pEntry, CSample& sample);
    std::string_view ReadEntry(uint32_t nOffset, CSample& sample) const
    {
        return ReadEntry(m_bytes.data() + nOffset, sample);
    }
    // The bytes of the entry at nOffset.
    size_t EntrySize(uint32_t nOffset) const;
    // Enters the entries at the offsets, given in map order; nRemoved marks
    // a place to skip.
    void EnterInMapOrder(const std::vector<uint32_t>& arrOffsets);
    // Rebuilds the buffer from the entries in the buckets, leaving out the
    // places marked removed and any bytes no bucket points at.
    void Compact();

    std::string m_bytes;
    std::array<std::vector<uint32_t>, CObMap<CPortStatItem>::nHashTableSize> m_aBuckets; // oldest first
    size_t m_nCount = 0;
};
