#include "common/PortStatItem.h"

#include "common/Archive.h"
#include "common/DumpField.h"

const CRuntimeClass CPortStatItem::classCPortStatItem{"CPortStatItem", 1, &CPortStatItem::CreateObject, &CObject::classCObject};

CObject* CPortStatItem::CreateObject() {
  return new CPortStatItem;
}

const CRuntimeClass* CPortStatItem::GetRuntimeClass() const {
  return &classCPortStatItem;
}

void CPortStatItem::Serialize(CArchive& ar) {
  ForEachArchivedField(*this, [&ar](const char*, auto& member) { ar.Io(member); });
}

void CPortStatItem::Dump(std::ostream& out) const {
  ForEachArchivedField(*this, [&out](const char* pszName, const auto& member) { DumpField(out, pszName, member); });
}
