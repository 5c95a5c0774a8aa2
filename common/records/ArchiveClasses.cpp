#include "common/ArchiveClasses.h"

#include "common/AlertItem.h"
#include "common/DbItem.h"
#include "common/MapStringToOb.h"
#include "common/PortStatItem.h"
#include "common/RouteItem.h"
#include "common/ScanDeviceItem.h"
#include "common/ScanSwitchItem.h"
#include "common/ServerItem.h"

namespace {

void RegisterSharedClasses()
{
    CRuntimeClass::Register(CDbItem::GetThisClass());
    CRuntimeClass::Register(CAlertItem::GetThisClass());
    CRuntimeClass::Register(CPortStatItem::GetThisClass());
    CRuntimeClass::Register(CScanSwitchItem::GetThisClass());
    CRuntimeClass::Register(CScanDeviceItem::GetThisClass());
    CRuntimeClass::Register(CMapStringToOb::GetThisClass());
}

} // namespace

void RegisterServiceClasses()
{
    RegisterSharedClasses();
    CRuntimeClass::Register(CRouteItem::GetThisClass());
}

void RegisterViewerClasses()
{
    RegisterSharedClasses();
    CRuntimeClass::Register(CServerItem::GetThisClass());
}
