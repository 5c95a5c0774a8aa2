/*
 * Makes the scan device record creatable by class description, archivable and dumpable. The member
 * list in ForEachArchivedField drives both Serialize and Dump.
 */
#include "common/ScanDeviceItem.h"

#include "common/Archive.h"
#include "common/DumpField.h"

const CRuntimeClass CScanDeviceItem::classCScanDeviceItem{"CScanDeviceItem", 1, &CScanDeviceItem::CreateObject, &CObject::classCObject};

CObject* CScanDeviceItem::CreateObject() {
  return new CScanDeviceItem;
}

const CRuntimeClass* CScanDeviceItem::GetRuntimeClass() const {
  return &classCScanDeviceItem;
}

// Storing and loading share this one walk, so reordering the list changes the archive layout in
// both directions.
void CScanDeviceItem::Serialize(CArchive& ar) {
  ForEachArchivedField(*this, [&ar](const char*, auto& member) { ar.Io(member); });
}

void CScanDeviceItem::Dump(std::ostream& out) const {
  ForEachArchivedField(*this, [&out](const char* pszName, const auto& member) { DumpField(out, pszName, member); });
}
