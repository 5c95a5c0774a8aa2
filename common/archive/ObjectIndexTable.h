// The writer's table from each object stored in an archive to its index:
// open addressing over a power-of-two array of slots, grown at half full.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class CObject;

class CObjectIndexTable {
public:
    // The index stored for the object, or 0.
    uint32_t Find(const CObject* pObject) const
    {
        if (m_arrSlots.empty())
            return 0;
        for (size_t n = SlotOf(pObject);; n = (n + 1) & (m_arrSlots.size() - 1)) {
            const Slot& slot = m_arrSlots[n];
            if (slot.pObject == pObject)
                return slot.nIndex;
            if (slot.pObject == nullptr)
                return 0;
        }
    }

    // Enters an object that is not in the table yet.
    void Add(const CObject* pObject, uint32_t nIndex)
    {
        if (2 * (m_nCount + 1) > m_arrSlots.size())
            Grow();
        Place(pObject, nIndex);
        ++m_nCount;
    }

private:
    struct Slot {
        const CObject* pObject = nullptr;
        uint32_t nIndex = 0;
    };

    // Fibonacci hashing: the top bits of the product.
    size_t SlotOf(const CObject* pObject) const
    {
        uint64_t h = reinterpret_cast<uintptr_t>(pObject) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> m_nShift);
    }

    void Place(const CObject* pObject, uint32_t nIndex)
    {
        size_t n = SlotOf(pObject);
        while (m_arrSlots[n].pObject != nullptr)
            n = (n + 1) & (m_arrSlots.size() - 1);
        m_arrSlots[n] = {pObject, nIndex};
    }

    void Grow()
    {
        std::vector<Slot> arrOld(m_arrSlots.empty() ? 1024 : 2 * m_arrSlots.size());
        arrOld.swap(m_arrSlots);
        m_nShift = 64 - std::countr_zero(m_arrSlots.size());
        for (const Slot& slot : arrOld) {
            if (slot.pObject != nullptr)
                Place(slot.pObject, slot.nIndex);
        }
    }

    std::vector<Slot> m_arrSlots;
    size_t m_nCount = 0;
    int m_nShift = 64; // 64 minus the bits of a slot number
};
