// Progress of one identification request of an address; keyed by the address.
#pragma once

#include <cstdint>
#include <string>

#include "common/records/ArchivedRecord.h"

class CScanDeviceItem : public CArchivedRecord<CScanDeviceItem> {
public:
    static const CRuntimeClass classCScanDeviceItem;
    static const CRuntimeClass* GetThisClass() { return &classCScanDeviceItem; }

    int32_t m_bDone = 0;  // 1 once the checks have ended
    int32_t m_nStep = 0;  // number of checks passed, 0 to 5
    std::string m_strMac; // MAC found for the address

private:
    friend class CArchivedRecord<CScanDeviceItem>;
    // Calls f(name, member) for each member in declaration order.
    template <class Self, class F>
    static void ForEachArchivedField(Self& self, F&& f)
    {
        f("m_bDone", self.m_bDone);
        f("m_nStep", self.m_nStep);
        f("m_strMac", self.m_strMac);
    }
};
