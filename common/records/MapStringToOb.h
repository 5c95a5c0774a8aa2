// The map stored as an object of class "CMapStringToOb" (schema 0): each
// element of the port history list is one, mapping port keys to samples.
#pragma once

#include "common/archive/ObMap.h"
#include "common/archive/Object.h"
#include "common/records/PortStatItem.h"

class CMapStringToOb : public CObject, public CObMap<CPortStatItem> {
public:
    static const CRuntimeClass classCMapStringToOb;
    static const CRuntimeClass* GetThisClass() { return &classCMapStringToOb; }
    static CObject* CreateObject();
    const CRuntimeClass* GetRuntimeClass() const override;
    // The map's own layout: the count, then each key and sample.
    void Serialize(CArchive& ar) override;
    void Dump(std::ostream& out) const override;
};
