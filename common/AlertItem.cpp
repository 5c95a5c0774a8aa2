#include "common/AlertItem.h"

#include "common/Archive.h"
#include "common/DumpField.h"

const CRuntimeClass CAlertItem::classCAlertItem{"CAlertItem", 1, &CAlertItem::CreateObject, &CObject::classCObject};

CObject* CAlertItem::CreateObject() {
  return new CAlertItem;
}

const CRuntimeClass* CAlertItem::GetRuntimeClass() const {
  return &classCAlertItem;
}

void CAlertItem::Serialize(CArchive& ar) {
  ForEachArchivedField(*this, [&ar](const char*, auto& member) { ar.Io(member); });
}

void CAlertItem::Dump(std::ostream& out) const {
  ForEachArchivedField(*this, [&out](const char* pszName, const auto& member) { DumpField(out, pszName, member); });
}
