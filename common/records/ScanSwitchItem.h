// Progress of one scan-now request of a switch; keyed by the device MAC.
#pragma once

#include <cstdint>
#include <string>

#include "common/records/ArchivedRecord.h"

class CScanSwitchItem : public CArchivedRecord<CScanSwitchItem> {
public:
    static const CRuntimeClass classCScanSwitchItem;
    static const CRuntimeClass* GetThisClass() { return &classCScanSwitchItem; }

    int32_t m_bDone = 0; // 1 once the scan has ended
    int32_t m_nStep = 0; // running: 0 device, 1 ports, 2 MAC addresses; ended: 0 finished, -1 no answer

private:
    friend class CArchivedRecord<CScanSwitchItem>;
    // Calls f(name, member) for each member in declaration order.
    template <class Self, class F>
    static void ForEachArchivedField(Self& self, F&& f)
    {
        f("m_bDone", self.m_bDone);
        f("m_nStep", self.m_nStep);
    }
};
