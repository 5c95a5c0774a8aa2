/*
 * Describes the port sample's class and hands its archiving and dumping to the record templates;
 * all six texts are archived, so loading replaces every one of them.
 */
#include "common/records/PortStatItem.h"

#include "common/records/RecordArchive.h"

const CRuntimeClass CPortStatItem::classCPortStatItem {"CPortStatItem", 1, &CPortStatItem::CreateObject,
                                                       &CObject::classCObject};

CObject* CPortStatItem::CreateObject()
{
    return new CPortStatItem;
}

const CRuntimeClass* CPortStatItem::GetRuntimeClass() const
{
    return &classCPortStatItem;
}

void CPortStatItem::Serialize(CArchive& ar)
{
    SerializeRecord(ar, *this);
}

void CPortStatItem::Dump(std::ostream& out) const
{
    DumpRecord(out, *this);
}
