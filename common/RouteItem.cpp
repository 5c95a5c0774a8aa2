/*
 * Gives the route record its class description, factory, archiving and dump. Both Serialize and
 * Dump walk ForEachArchivedField, so that list alone sets which members are handled and in what
 * order.
 */
#include "common/RouteItem.h"

#include "common/Archive.h"
#include "common/DumpField.h"

const CRuntimeClass CRouteItem::classCRouteItem{"CRouteItem", 1, &CRouteItem::CreateObject, &CObject::classCObject};

// The caller owns the new object.
CObject* CRouteItem::CreateObject() {
  return new CRouteItem;
}

const CRuntimeClass* CRouteItem::GetRuntimeClass() const {
  return &classCRouteItem;
}

void CRouteItem::Serialize(CArchive& ar) {
  ForEachArchivedField(*this, [&ar](const char*, auto& member) { ar.Io(member); });
}

void CRouteItem::Dump(std::ostream& out) const {
  ForEachArchivedField(*this, [&out](const char* pszName, const auto& member) { DumpField(out, pszName, member); });
}
