// One server of the viewer's server list; keyed by server name.
#pragma once

#include <cstdint>
#include <string>

#include "common/records/ArchivedRecord.h"

class CServerItem : public CArchivedRecord<CServerItem> {
public:
    static const CRuntimeClass classCServerItem;
    static const CRuntimeClass* GetThisClass() { return &classCServerItem; }

    int32_t m_bDefault = 0; // 1 for the default server
    std::string m_strPath;  // the server's data folder

private:
    friend class CArchivedRecord<CServerItem>;
    // Calls f(name, member) for each member in declaration order.
    template <class Self, class F>
    static void ForEachArchivedField(Self& self, F&& f)
    {
        f("m_bDefault", self.m_bDefault);
        f("m_strPath", self.m_strPath);
    }
};
