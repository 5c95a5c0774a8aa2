// What every archived record class shares: creation by its runtime class,
// and archive and dump through its one field list. T names its runtime
// class (GetThisClass) and lists its archived members, in archive order, in
// a static ForEachArchivedField(self, f) that calls f(name, member).
#pragma once

#include <ostream>

#include "common/archive/Archive.h"
#include "common/archive/DumpField.h"
#include "common/archive/Object.h"

template <class T>
class CArchivedRecord : public CObject {
public:
    static CObject* CreateObject() { return new T; }
    const CRuntimeClass* GetRuntimeClass() const override { return T::GetThisClass(); }
    void Serialize(CArchive& ar) override
    {
        T::ForEachArchivedField(static_cast<T&>(*this), [&ar](const char*, auto& member) { ar.Io(member); });
    }
    void Dump(std::ostream& out) const override
    {
        T::ForEachArchivedField(static_cast<const T&>(*this),
                                [&out](const char* pszName, const auto& member) { DumpField(out, pszName, member); });
    }
};
