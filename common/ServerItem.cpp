/*
 * Makes the server list record creatable by class description, archivable and dumpable through one
 * shared member list.
 */
#include "common/ServerItem.h"

#include "common/Archive.h"
#include "common/DumpField.h"

const CRuntimeClass CServerItem::classCServerItem{"CServerItem", 1, &CServerItem::CreateObject, &CObject::classCObject};

CObject* CServerItem::CreateObject() {
  return new CServerItem;
}

const CRuntimeClass* CServerItem::GetRuntimeClass() const {
  return &classCServerItem;
}

// Members are passed by reference, so loading can fill them in place; m_bDefault comes before
// m_strPath.
void CServerItem::Serialize(CArchive& ar) {
  ForEachArchivedField(*this, [&ar](const char*, auto& member) { ar.Io(member); });
}

void CServerItem::Dump(std::ostream& out) const {
  ForEachArchivedField(*this, [&out](const char* pszName, const auto& member) { DumpField(out, pszName, member); });
}
