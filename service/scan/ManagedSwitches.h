#pragma once
// The devices that the alias and VLAN scanners read: managed, up and not
// removed, with what a read needs of each record, copied under the database
// lock so that the reads run without it.
#include <string>
#include <vector>

#include "service/core/Collections.h"

class CZandrelDoc;
class IScanHost;

struct SwitchScanTarget {
    std::string strSysObjectId;
    std::string strAddress; // the first address of the device's list
    std::string strDevice;  // the device key
    std::string strCommunity;
};

std::vector<SwitchScanTarget> CollectManagedSwitches(IScanHost& host, const CZandrelDoc& doc,
                                                     const CDbMap& mapDevices);
