/*
 * Writes a captured map out by replaying its bytes through one scratch record.
 */
#include "service/FrozenMap.h"

#include <functional>
#include <memory>
#include <string_view>

void CFrozenMap::CRecord::Serialize(CArchive& ar)
{
    // Takes the next record from the capture, so records must be stored in capture order.
    m_pMap->m_pScratch->Serialize(*m_pMap->m_pCapture);
    m_pMap->m_pScratch->Serialize(ar);
}

void CFrozenMap::Store(CArchive& ar) const
{
    ar.WriteCount(m_nCount);
    // A map never captured has no class to create a record from.
    if (m_nCount == 0)
        return;
    CArchive capture = CArchive::ForReading(m_strBytes.data(), m_strBytes.size());
    std::unique_ptr<CObject> pScratch(m_pClass->CreateObject());
    m_pCapture = &capture;
    m_pScratch = pScratch.get();
    m_arrRecords.assign(m_nCount, CRecord(this));
    std::string strKey;
    for (CRecord& record : m_arrRecords) {
        capture.ReadString(strKey);
        ar.WriteString(strKey);
        ar.WriteObject(&record);
    }
    m_pCapture = nullptr;
    m_pScratch = nullptr;
}

void CFrozenMap::Hash(size_t& nSeed) const
{
    const size_t nHash = std::hash<std::string_view>()(m_strBytes) ^ (static_cast<size_t>(m_nCount) << 1);
    nSeed ^= nHash + 0x9e3779b97f4a7c15ULL + (nSeed << 6) + (nSeed >> 2);
}
