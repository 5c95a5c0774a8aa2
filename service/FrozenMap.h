// A map's content captured for a later write: each key with the values of
// its record, in the map's order. Capturing copies bytes only, so it is
// quick enough to be done under the map's lock; the store, which adds the
// class and object references of the map layout, runs after the lock is
// released and gives the bytes the map itself would have given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Archive.h"
#include "common/ObMap.h"

class CFrozenMap {
public:
    template <class T>
    void Capture(const CObMap<T>& map)
    {
        m_pClass = T::GetThisClass();
        m_nCount = static_cast<uint32_t>(map.GetCount());
        CArchive ar = CArchive::ForWriting();
        for (const auto& [strKey, pRecord] : map) {
            ar.WriteString(strKey);
            pRecord->Serialize(ar);
        }
        m_strBytes = ar.TakeBytes();
    }

    // The map layout: the count, then each key and a new record. The map
    // must outlive the archive: the archive tells objects apart by address.
    void Store(CArchive& ar) const;

    // Mixes the captured content into nSeed.
    void Hash(size_t& nSeed) const;

    size_t GetCount() const { return m_nCount; }

private:
    // Stands for one captured record while the map is stored: it has the
    // record's class and, when stored, reads the record's values from the
    // capture into a scratch record and writes them.
    class CRecord : public CObject {
    public:
        explicit CRecord(const CFrozenMap* pMap) : m_pMap(pMap) {}
        const CRuntimeClass* GetRuntimeClass() const override { return m_pMap->m_pClass; }
        void Serialize(CArchive& ar) override;

    private:
        const CFrozenMap* m_pMap;
    };

    const CRuntimeClass* m_pClass = nullptr;
    uint32_t m_nCount = 0;
    std::string m_strBytes;
    // While storing: the reader of the capture, the scratch record, and one
    // stand-in object per entry.
    mutable CArchive* m_pCapture = nullptr;
    mutable CObject* m_pScratch = nullptr;
    mutable std::vector<CRecord> m_arrRecords;
};
