// Progress of one scan-now request of a switch; keyed by the device MAC.
#pragma once

#include <cstdint>
#include <string>

#include "common/Object.h"

class CScanSwitchItem : public CObject {
public:
  static const CRuntimeClass classCScanSwitchItem;
  static const CRuntimeClass* GetThisClass() { return &classCScanSwitchItem; }
  static CObject* CreateObject();
  const CRuntimeClass* GetRuntimeClass() const override;
  void Serialize(CArchive& ar) override;
  void Dump(std::ostream& out) const override;

  int32_t m_bDone = 0;  // 1 once the scan has ended
  int32_t m_nStep = 0;  // running: 0 device, 1 ports, 2 MAC addresses; ended: 0 finished, -1 no answer

private:
  // Calls f(name, member) for each member in declaration order.
  template <class Self, class F>
  static void ForEachArchivedField(Self& self, F&& f) {
    f("m_bDone", self.m_bDone);
    f("m_nStep", self.m_nStep);
  }
};
