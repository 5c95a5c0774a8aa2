// One sample of a port in the port history; keyed by the port key.
#pragma once

#include <cstdint>
#include <string>

#include "common/ArchivedRecord.h"

class CPortStatItem : public CArchivedRecord<CPortStatItem> {
public:
  static const CRuntimeClass classCPortStatItem;
  static const CRuntimeClass* GetThisClass() { return &classCPortStatItem; }

  std::string m_strTime;  // time of the sample, or the start of the hour in an aggregate
  std::string m_strSpeed;  // port speed in bit/s
  std::string m_strRcvRate;  // receive utilisation in percent
  std::string m_strXmtRate;  // transmit utilisation in percent
  std::string m_strErrRate;  // errors per second
  std::string m_strBcastRate;  // broadcasts per second

private:
  friend class CArchivedRecord<CPortStatItem>;
  // Calls f(name, member) for each member in declaration order.
  template <class Self, class F>
  static void ForEachArchivedField(Self& self, F&& f) {
    f("m_strTime", self.m_strTime);
    f("m_strSpeed", self.m_strSpeed);
    f("m_strRcvRate", self.m_strRcvRate);
    f("m_strXmtRate", self.m_strXmtRate);
    f("m_strErrRate", self.m_strErrRate);
    f("m_strBcastRate", self.m_strBcastRate);
  }
};
