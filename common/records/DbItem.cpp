/*
 * Defines the record's class descriptor and passes its storing, loading and dumping to the record
 * templates, which walk ForEachArchivedField.
 */
#include "common/records/DbItem.h"

#include "common/records/RecordArchive.h"

const CRuntimeClass CDbItem::classCDbItem {"CDbItem", 1, &CDbItem::CreateObject, &CObject::classCObject};

CObject* CDbItem::CreateObject()
{
    return new CDbItem;
}

const CRuntimeClass* CDbItem::GetRuntimeClass() const
{
    return &classCDbItem;
}

void CDbItem::Serialize(CArchive& ar)
{
    SerializeRecord(ar, *this);
}

void CDbItem::Dump(std::ostream& out) const
{
    DumpRecord(out, *this);
}
