// The collection types of the worker. Every map owns its records, except the
// index of ports by their own MAC address, which points at records of the
// ports map.
#pragma once

#include <string>
#include <unordered_map>

#include "common/AlertItem.h"
#include "common/DbItem.h"
#include "common/MapStringToOb.h"
#include "common/ObList.h"
#include "common/ObMap.h"
#include "common/RouteItem.h"
#include "common/ScanDeviceItem.h"
#include "common/ScanSwitchItem.h"

using CDbMap = CObMap<CDbItem>;                     // devices, ports, nodes
using CAlertMap = CObMap<CAlertItem>;               // alert log, channel queues, report store
using CRouteMap = CObMap<CRouteItem>;               // router address, "/", destination
using CSwitchScanMap = CObMap<CScanSwitchItem>;     // device MAC to scan-now progress
using CDeviceScanMap = CObMap<CScanDeviceItem>;     // address to address-scan progress
using CPortHistoryList = CObList<CMapStringToOb>;   // snapshot maps, newest first
using CPortsByMacMap = std::unordered_map<std::string, CDbItem*>; // not owning
