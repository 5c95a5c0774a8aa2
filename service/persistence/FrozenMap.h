// A map's content captured for a later write: each key with the values of
// its record, in the map's order. Capturing copies bytes only, so it is
// quick enough to be done under the map's lock; the store, which builds the
// map layout with its class and object references, runs after the lock is
// released and gives the bytes the map itself would have given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/archive/Archive.h"
#include "common/records/DbItem.h"
#include "common/archive/ObMap.h"
#include "service/persistence/RecordWalk.h"

class CFrozenMap {
public:
    CFrozenMap() = default;
    CFrozenMap(CFrozenMap&&) = default;
    CFrozenMap& operator=(CFrozenMap&&) = default;
    // Hands the blocks back for the next capture.
    ~CFrozenMap();

    // Copies the map. fnVisit(key, record) is called on each record just
    // before it is copied (the save ages records there).
    template <class T, class F>
    void Capture(const CObMap<T>& map, F&& fnVisit)
    {
        m_pClass = T::GetThisClass();
        m_nCount = static_cast<uint32_t>(map.GetCount());
        WalkRecords(map, [&](std::string_view strKey, T& record) {
            fnVisit(strKey, record);
            CArchive ar = CArchive::ForWriting();
            record.Serialize(ar);
            const std::string strRecord = ar.TakeBytes();
            char* p = BeginEntry(TextBytes(strKey) + TextBytes(strRecord));
            p = PutKey(p, strKey);
            EndEntry(PutText(p, strRecord));
        });
    }
    template <class T>
    void Capture(const CObMap<T>& map)
    {
        Capture(map, [](std::string_view, T&) {});
    }

    // The map layout: the count, then each key and a new record.
    void Store(CArchive& ar) const;
    // A captured map is only stored: this is Store, for the data files'
    // content types.
    void Serialize(CArchive& ar) const { Store(ar); }

    // Mixes the captured content into nSeed.
    void Hash(size_t& nSeed) const;

    size_t GetCount() const { return m_nCount; }

private:
    // Entries are kept in blocks of at least this size; an entry never
    // spans two blocks. Blocks of this size are reused from one capture to
    // the next, so that a capture under a lock does not wait for fresh
    // memory.
    static constexpr size_t kBlockSize = size_t {1} << 20;

    struct CBlock {
        std::unique_ptr<char[]> pBytes;
        size_t nSize = 0;
        size_t nUsed = 0;
    };

    // Stands for one captured record while the map is stored: it has the
    // record's class and, when stored, writes the record that the map has
    // just rebuilt from the capture.
    class CRecord : public CObject {
    public:
        explicit CRecord(const CFrozenMap* pMap)
            : m_pMap(pMap)
        {
        }
        const CRuntimeClass* GetRuntimeClass() const override { return m_pMap->m_pClass; }
        void Serialize(CArchive& ar) override { m_pMap->m_pScratch->Serialize(ar); }

    private:
        const CFrozenMap* m_pMap;
    };

    // Room that a text takes: its length, its bytes, and the slack of the
    // 16-byte copy of a short text.
    static size_t TextBytes(std::string_view strText)
    {
        return sizeof(uint32_t) + std::max<size_t>(strText.size(), 16);
    }

    // A key lies in its map's entry, which ends after it: copied exactly.
    static char* PutKey(char* p, std::string_view strKey)
    {
        const uint32_t n = static_cast<uint32_t>(strKey.size());
        std::memcpy(p, &n, sizeof n);
        std::memcpy(p + sizeof n, strKey.data(), n);
        return p + sizeof n + n;
    }

    static char* PutText(char* p, const std::string& strText)
    {
        const uint32_t n = static_cast<uint32_t>(strText.size());
        if (n >= 16)
            return PutKey(p, strText);
        // A text below 16 bytes sits in a buffer of at least 16 (the string's
        // own, or its allocation): one fixed-size copy is quicker than an
        // exact one.
        std::memcpy(p, &n, sizeof n);
        std::memcpy(p + sizeof n, strText.data(), 16);
        return p + sizeof n + n;
    }

    // Makes room for an entry of at most nSize bytes; returns where it goes.
    char* BeginEntry(size_t nSize);
    // Ends the entry begun last at p.
    void EndEntry(char* p);

    const CRuntimeClass* m_pClass = nullptr;
    uint32_t m_nCount = 0;
    std::vector<CBlock> m_arrBlocks;
    // While storing: the record rebuilt from the capture.
    mutable CObject* m_pScratch = nullptr;
};
