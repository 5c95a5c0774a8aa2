// The collection types of the worker. Every map owns its records, except the
// index of ports by their own MAC address, which points at records of the
// ports map.
#pragma once

#include <string>
#include <unordered_map>

#include "common/records/AlertItem.h"
#include "common/records/DbItem.h"
#include "common/archive/ObList.h"
#include "common/archive/ObMap.h"
#include "common/records/RouteItem.h"
#include "common/records/ScanDeviceItem.h"
#include "common/records/ScanSwitchItem.h"
#include "service/core/PortSampleMap.h"

using CDbMap = CObMap<CDbItem>;                                   // devices, ports, nodes
using CAlertMap = CObMap<CAlertItem>;                             // alert log, channel queues, report store
using CRouteMap = CObMap<CRouteItem>;                             // router address, "/", destination
using CSwitchScanMap = CObMap<CScanSwitchItem>;                   // device MAC to scan-now progress
using CDeviceScanMap = CObMap<CScanDeviceItem>;                   // address to address-scan progress
using CPortHistoryList = CObList<CPortSampleMap>;                 // snapshot maps, newest first
using CPortsByMacMap = std::unordered_map<std::string, CDbItem*>; // not owning
