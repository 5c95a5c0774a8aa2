#include "common/DbItem.h"

#include "common/Archive.h"
#include "common/DumpField.h"

const CRuntimeClass CDbItem::classCDbItem{"CDbItem", 1, &CDbItem::CreateObject, &CObject::classCObject};

CObject* CDbItem::CreateObject() {
  return new CDbItem;
}

const CRuntimeClass* CDbItem::GetRuntimeClass() const {
  return &classCDbItem;
}

void CDbItem::Serialize(CArchive& ar) {
  ForEachArchivedField(*this, [&ar](const char*, auto& member) { ar.Io(member); });
}

void CDbItem::Dump(std::ostream& out) const {
  ForEachArchivedField(*this, [&out](const char* pszName, const auto& member) { DumpField(out, pszName, member); });
}
