/*
 * Hands the descriptors of the archived record classes to CRuntimeClass: a common set first, then
 * the one class that differs between the service and the viewer.
 */
#include "common/records/ArchiveClasses.h"

#include "common/records/AlertItem.h"
#include "common/records/DbItem.h"
#include "common/records/MapStringToOb.h"
#include "common/records/PortStatItem.h"
#include "common/records/RouteItem.h"
#include "common/records/ScanDeviceItem.h"
#include "common/records/ScanSwitchItem.h"
#include "common/records/ServerItem.h"

namespace {

// A class added here is registered by both programs; one that a single program needs belongs in
// that program's function below.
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
