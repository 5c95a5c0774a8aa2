// The collection types of the worker. Every map owns its records; the ports'
// own MAC addresses are kept apart, as texts (service/core/PortMacSet.h).
#pragma once

#include "common/records/AlertItem.h"
#include "common/records/DbItem.h"
#include "common/archive/ObList.h"
#include "common/archive/ObMap.h"
#include "common/records/RouteItem.h"
#include "common/records/ScanDeviceItem.h"
#include "common/records/ScanSwitchItem.h"
#include "service/core/PortMacSet.h"
#include "service/core/PortSampleMap.h"

using CDbMap = CObMap<CDbItem>;                   // devices, ports, nodes
using CAlertMap = CObMap<CAlertItem>;             // alert log, channel queues, report store
using CRouteMap = CObMap<CRouteItem>;             // router address, "/", destination
using CSwitchScanMap = CObMap<CScanSwitchItem>;   // device MAC to scan-now progress
using CDeviceScanMap = CObMap<CScanDeviceItem>;   // address to address-scan progress
using CPortHistoryList = CObList<CPortSampleMap>; // snapshot maps, newest first
