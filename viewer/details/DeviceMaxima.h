#pragma once
// The highest usage and error rate of each device's ports, for the level
// bars of the devices monitor. Lives for one devices fill.
#include "common/records/DbItem.h"
#include "common/archive/ObMap.h"
#include "common/settings/ZandrelDoc.h"

#include <string>
#include <unordered_map>

struct CDeviceMaxItem {
    std::string m_strMaxUsage;  // percent of the speed, the greater of receive and transmit
    std::string m_strMaxErrors; // errors per second
};

// By device MAC. Only the ports of the kinds the settings count for the bars
// take part (Ethernet, wireless, virtual, other); a device without such a
// port has no entry.
std::unordered_map<std::string, CDeviceMaxItem> BuildDeviceMaxima(const CObMap<CDbItem>& ports,
                                                                  const CZandrelDoc& settings);
