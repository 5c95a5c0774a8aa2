// One alert: what was seen, on which source, and the values before and after.
#pragma once

#include <cstdint>
#include <string>

#include "common/ArchivedRecord.h"

class CAlertItem : public CArchivedRecord<CAlertItem> {
public:
  static const CRuntimeClass classCAlertItem;
  static const CRuntimeClass* GetThisClass() { return &classCAlertItem; }

  std::string m_strIp;  // address of the source
  std::string m_strMac;  // MAC of the source device or node
  std::string m_strName;  // name of the source
  std::string m_strPort;  // description of the source port; empty for device alerts
  std::string m_strType;  // alert type, e.g. "Port State"
  int32_t m_nSeverity = 0;  // 0 to 5: Normal, Low, Moderate, Elevated, High, Severe
  int32_t m_bRemoved = 0;  // 1 once removed by the viewer or aged out
  std::string m_strSource;  // source key: a device MAC or a port key
  std::string m_strBefore;  // previous value
  std::string m_strCurrent;  // new value
  std::string m_strKind;  // "State", "Threshold" or "Test Alert"

private:
  friend class CArchivedRecord<CAlertItem>;
  // Calls f(name, member) for each member in archive order: the two
  // integers, then the kind, the source and the other texts.
  template <class Self, class F>
  static void ForEachArchivedField(Self& self, F&& f) {
    f("m_bRemoved", self.m_bRemoved);
    f("m_nSeverity", self.m_nSeverity);
    f("m_strKind", self.m_strKind);
    f("m_strSource", self.m_strSource);
    f("m_strMac", self.m_strMac);
    f("m_strIp", self.m_strIp);
    f("m_strName", self.m_strName);
    f("m_strPort", self.m_strPort);
    f("m_strType", self.m_strType);
    f("m_strBefore", self.m_strBefore);
    f("m_strCurrent", self.m_strCurrent);
  }
};
