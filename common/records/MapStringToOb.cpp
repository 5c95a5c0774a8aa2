/*
 * Gives the map of port samples a runtime class, so that a whole map can be archived as one object
 * and dumped key by key.
 */
#include "common/records/MapStringToOb.h"

#include <ostream>

#include "common/archive/DumpField.h"

const CRuntimeClass CMapStringToOb::classCMapStringToOb {"CMapStringToOb", 0, &CMapStringToOb::CreateObject,
                                                         &CObject::classCObject};

CObject* CMapStringToOb::CreateObject()
{
    return new CMapStringToOb;
}

const CRuntimeClass* CMapStringToOb::GetRuntimeClass() const
{
    return &classCMapStringToOb;
}

void CMapStringToOb::Serialize(CArchive& ar)
{
    // Named with its base class, because a plain Serialize(ar) would call this function again.
    CObMap<CPortStatItem>::Serialize(ar);
}

void CMapStringToOb::Dump(std::ostream& out) const
{
    for (const auto& [strKey, pSample] : *this) {
        out << "  [" << QuoteText(strKey) << "] " << pSample->GetRuntimeClass()->m_lpszClassName << '\n';
        pSample->Dump(out);
    }
}
