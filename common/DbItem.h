// The one record of everything the service keeps about the network: a
// device, a port of a device, or a node seen behind a port. The map holding a
// record says which kind it is; each kind fills only its own section and the
// others keep their initial values (empty texts, zeros).
#pragma once

#include <cstdint>
#include <string>

#include "common/ArchivedRecord.h"

class CDbItem : public CArchivedRecord<CDbItem> {
public:
  static const CRuntimeClass classCDbItem;
  static const CRuntimeClass* GetThisClass() { return &classCDbItem; }
  // Stores or loads the 64 archived members in declaration order: 57 texts
  // and 7 integers. The four previous counters are neither stored nor loaded.

  // Device section: a record of the devices map.
  std::string m_strMac;
  std::string m_strIpList;
  std::string m_strName;
  std::string m_strCommunity;
  std::string m_strSysObjectId;
  std::string m_strSysUpTime;
  std::string m_strSysContact;
  std::string m_strSysName;
  std::string m_strSysLocation;
  std::string m_strSysDescr;
  std::string m_strAvailability;
  std::string m_strUplinkPort;
  std::string m_strDownlinkPort;
  std::string m_strFirstSeen;
  std::string m_strLastSeen;
  std::string m_strDownTime;
  int32_t m_bActive = 0;
  int32_t m_bSwitch = 0;
  int32_t m_bRouter = 0;
  int32_t m_bRemoved = 0;
  // Port section: a record of the ports map.
  std::string m_strPortDevice;
  std::string m_strPortIfIndex;
  std::string m_strPortAlias;
  std::string m_strPortDescr;
  std::string m_strPortVlans;
  std::string m_strPortType;
  std::string m_strPortSpeed;
  std::string m_strPortPhysAddress;
  std::string m_strPortAdminStatus;
  std::string m_strRcvRate;
  std::string m_strXmtRate;
  std::string m_strErrRate;
  std::string m_strBcastRate;
  std::string m_strMaxRcvRate;
  std::string m_strMaxXmtRate;
  std::string m_strMaxErrRate;
  std::string m_strMaxBcastRate;
  std::string m_strMaxRcvTime;
  std::string m_strMaxXmtTime;
  std::string m_strMaxErrTime;
  std::string m_strMaxBcastTime;
  std::string m_strRcvSeverity;
  std::string m_strXmtSeverity;
  std::string m_strErrSeverity;
  std::string m_strBcastSeverity;
  std::string m_strPortFirstSeen;
  std::string m_strPortLastSeen;
  std::string m_strPortLastUp;
  std::string m_strPortLastChange;
  std::string m_strPortMacCount;
  std::string m_strPortSwitchMacs;
  int32_t m_bPortUp = 0;
  int32_t m_bPortRemoved = 0;
  // Node section: a record of the nodes map.
  std::string m_strNodeMac;
  std::string m_strNodeIp;
  std::string m_strNodeName;
  std::string m_strNodeType;
  std::string m_strNodeUsers;
  std::string m_strNodeDevice;
  std::string m_strNodeIfIndex;
  std::string m_strNodeConnection;
  std::string m_strNodeFirstSeen;
  std::string m_strNodeLastSeen;
  int32_t m_bNodeRemoved = 0;
  // Previous counters of a port, kept in memory only (never archived).
  std::string m_strPrevOutOctets;
  std::string m_strPrevInOctets;
  std::string m_strPrevInErrors;
  std::string m_strPrevBcastPkts;

  // The one list of the archived members: calls f(name, member) for each
  // in archive order. The archive, the dump and the database save's plain
  // copy (service/FrozenMap.h) all go through it.
  template <class Self, class F>
  static void ForEachArchivedField(Self& self, F&& f) {
    f("m_strMac", self.m_strMac);
    f("m_strIpList", self.m_strIpList);
    f("m_strName", self.m_strName);
    f("m_strCommunity", self.m_strCommunity);
    f("m_strSysObjectId", self.m_strSysObjectId);
    f("m_strSysUpTime", self.m_strSysUpTime);
    f("m_strSysContact", self.m_strSysContact);
    f("m_strSysName", self.m_strSysName);
    f("m_strSysLocation", self.m_strSysLocation);
    f("m_strSysDescr", self.m_strSysDescr);
    f("m_strAvailability", self.m_strAvailability);
    f("m_strUplinkPort", self.m_strUplinkPort);
    f("m_strDownlinkPort", self.m_strDownlinkPort);
    f("m_strFirstSeen", self.m_strFirstSeen);
    f("m_strLastSeen", self.m_strLastSeen);
    f("m_strDownTime", self.m_strDownTime);
    f("m_bActive", self.m_bActive);
    f("m_bSwitch", self.m_bSwitch);
    f("m_bRouter", self.m_bRouter);
    f("m_bRemoved", self.m_bRemoved);
    f("m_strPortDevice", self.m_strPortDevice);
    f("m_strPortIfIndex", self.m_strPortIfIndex);
    f("m_strPortAlias", self.m_strPortAlias);
    f("m_strPortDescr", self.m_strPortDescr);
    f("m_strPortVlans", self.m_strPortVlans);
    f("m_strPortType", self.m_strPortType);
    f("m_strPortSpeed", self.m_strPortSpeed);
    f("m_strPortPhysAddress", self.m_strPortPhysAddress);
    f("m_strPortAdminStatus", self.m_strPortAdminStatus);
    f("m_strRcvRate", self.m_strRcvRate);
    f("m_strXmtRate", self.m_strXmtRate);
    f("m_strErrRate", self.m_strErrRate);
    f("m_strBcastRate", self.m_strBcastRate);
    f("m_strMaxRcvRate", self.m_strMaxRcvRate);
    f("m_strMaxXmtRate", self.m_strMaxXmtRate);
    f("m_strMaxErrRate", self.m_strMaxErrRate);
    f("m_strMaxBcastRate", self.m_strMaxBcastRate);
    f("m_strMaxRcvTime", self.m_strMaxRcvTime);
    f("m_strMaxXmtTime", self.m_strMaxXmtTime);
    f("m_strMaxErrTime", self.m_strMaxErrTime);
    f("m_strMaxBcastTime", self.m_strMaxBcastTime);
    f("m_strRcvSeverity", self.m_strRcvSeverity);
    f("m_strXmtSeverity", self.m_strXmtSeverity);
    f("m_strErrSeverity", self.m_strErrSeverity);
    f("m_strBcastSeverity", self.m_strBcastSeverity);
    f("m_strPortFirstSeen", self.m_strPortFirstSeen);
    f("m_strPortLastSeen", self.m_strPortLastSeen);
    f("m_strPortLastUp", self.m_strPortLastUp);
    f("m_strPortLastChange", self.m_strPortLastChange);
    f("m_strPortMacCount", self.m_strPortMacCount);
    f("m_strPortSwitchMacs", self.m_strPortSwitchMacs);
    f("m_bPortUp", self.m_bPortUp);
    f("m_bPortRemoved", self.m_bPortRemoved);
    f("m_strNodeMac", self.m_strNodeMac);
    f("m_strNodeIp", self.m_strNodeIp);
    f("m_strNodeName", self.m_strNodeName);
    f("m_strNodeType", self.m_strNodeType);
    f("m_strNodeUsers", self.m_strNodeUsers);
    f("m_strNodeDevice", self.m_strNodeDevice);
    f("m_strNodeIfIndex", self.m_strNodeIfIndex);
    f("m_strNodeConnection", self.m_strNodeConnection);
    f("m_strNodeFirstSeen", self.m_strNodeFirstSeen);
    f("m_strNodeLastSeen", self.m_strNodeLastSeen);
    f("m_bNodeRemoved", self.m_bNodeRemoved);
  }
};
