// The archived members of the device, port and node record, visited in one
// fixed order. The database save copies records through this list (a plain
// copy of their texts, much quicker than an archive), so a member added to
// the record must be added here: the size check below catches most changes,
// and the data file tests catch a member that is missing from the list.
#pragma once

#include "common/DbItem.h"

static_assert(sizeof(CDbItem) == 8 + 61 * sizeof(std::string) + 7 * sizeof(int32_t) + 4,
              "CDbItem changed: bring ForEachDbItemField up to date");

template <class Item, class F>
void ForEachDbItemField(Item& item, F&& f)
{
    f(item.m_strMac);
    f(item.m_strIpList);
    f(item.m_strName);
    f(item.m_strCommunity);
    f(item.m_strSysObjectId);
    f(item.m_strSysUpTime);
    f(item.m_strSysContact);
    f(item.m_strSysName);
    f(item.m_strSysLocation);
    f(item.m_strSysDescr);
    f(item.m_strAvailability);
    f(item.m_strUplinkPort);
    f(item.m_strDownlinkPort);
    f(item.m_strFirstSeen);
    f(item.m_strLastSeen);
    f(item.m_strDownTime);
    f(item.m_bActive);
    f(item.m_bSwitch);
    f(item.m_bRouter);
    f(item.m_bRemoved);
    f(item.m_strPortDevice);
    f(item.m_strPortIfIndex);
    f(item.m_strPortAlias);
    f(item.m_strPortDescr);
    f(item.m_strPortVlans);
    f(item.m_strPortType);
    f(item.m_strPortSpeed);
    f(item.m_strPortPhysAddress);
    f(item.m_strPortAdminStatus);
    f(item.m_strRcvRate);
    f(item.m_strXmtRate);
    f(item.m_strErrRate);
    f(item.m_strBcastRate);
    f(item.m_strMaxRcvRate);
    f(item.m_strMaxXmtRate);
    f(item.m_strMaxErrRate);
    f(item.m_strMaxBcastRate);
    f(item.m_strMaxRcvTime);
    f(item.m_strMaxXmtTime);
    f(item.m_strMaxErrTime);
    f(item.m_strMaxBcastTime);
    f(item.m_strRcvSeverity);
    f(item.m_strXmtSeverity);
    f(item.m_strErrSeverity);
    f(item.m_strBcastSeverity);
    f(item.m_strPortFirstSeen);
    f(item.m_strPortLastSeen);
    f(item.m_strPortLastUp);
    f(item.m_strPortLastChange);
    f(item.m_strPortMacCount);
    f(item.m_strPortSwitchMacs);
    f(item.m_bPortUp);
    f(item.m_bPortRemoved);
    f(item.m_strNodeMac);
    f(item.m_strNodeIp);
    f(item.m_strNodeName);
    f(item.m_strNodeType);
    f(item.m_strNodeUsers);
    f(item.m_strNodeDevice);
    f(item.m_strNodeIfIndex);
    f(item.m_strNodeConnection);
    f(item.m_strNodeFirstSeen);
    f(item.m_strNodeLastSeen);
    f(item.m_bNodeRemoved);
}
