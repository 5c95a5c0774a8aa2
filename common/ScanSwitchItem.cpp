/*
 * Makes the scan progress record creatable by class description, archivable and dumpable, with one
 * member list behind both Serialize and Dump.
 */
#include "common/ScanSwitchItem.h"

#include "common/Archive.h"
#include "common/DumpField.h"

const CRuntimeClass CScanSwitchItem::classCScanSwitchItem{"CScanSwitchItem", 1, &CScanSwitchItem::CreateObject, &CObject::classCObject};

CObject* CScanSwitchItem::CreateObject() {
  return new CScanSwitchItem;
}

const CRuntimeClass* CScanSwitchItem::GetRuntimeClass() const {
  return &classCScanSwitchItem;
}

// m_bDone goes through the archive before m_nStep, in both directions; swapping them would misread
// data already stored.
void CScanSwitchItem::Serialize(CArchive& ar) {
  ForEachArchivedField(*this, [&ar](const char*, auto& member) { ar.Io(member); });
}

void CScanSwitchItem::Dump(std::ostream& out) const {
  ForEachArchivedField(*this, [&out](const char* pszName, const auto& member) { DumpField(out, pszName, member); });
}
