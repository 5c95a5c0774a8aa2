// One server of the viewer's server list; keyed by server name.
#pragma once

#include <cstdint>
#include <string>

#include "common/Object.h"

class CServerItem : public CObject {
public:
  static const CRuntimeClass classCServerItem;
  static const CRuntimeClass* GetThisClass() { return &classCServerItem; }
  static CObject* CreateObject();
  const CRuntimeClass* GetRuntimeClass() const override;
  void Serialize(CArchive& ar) override;
  void Dump(std::ostream& out) const override;

  int32_t m_bDefault = 0;  // 1 for the default server
  std::string m_strPath;  // the server's data folder

private:
  // Calls f(name, member) for each member in declaration order.
  template <class Self, class F>
  static void ForEachArchivedField(Self& self, F&& f) {
    f("m_bDefault", self.m_bDefault);
    f("m_strPath", self.m_strPath);
  }
};
