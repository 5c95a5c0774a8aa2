// One routing-table entry read from a router; keyed by router address, "/", destination.
#pragma once

#include <cstdint>
#include <string>

#include "common/records/ArchivedRecord.h"

class CRouteItem : public CArchivedRecord<CRouteItem> {
public:
    static const CRuntimeClass classCRouteItem;
    static const CRuntimeClass* GetThisClass() { return &classCRouteItem; }

    int32_t m_bStale = 0;     // 1 when a finished pass of the router no longer saw the route
    std::string m_strIfIndex; // route interface index
    std::string m_strNextHop; // next hop address
    std::string m_strMask;    // route mask
    std::string m_strType;    // route type value

private:
    friend class CArchivedRecord<CRouteItem>;
    // Calls f(name, member) for each member in declaration order.
    template <class Self, class F>
    static void ForEachArchivedField(Self& self, F&& f)
    {
        f("m_bStale", self.m_bStale);
        f("m_strIfIndex", self.m_strIfIndex);
        f("m_strNextHop", self.m_strNextHop);
        f("m_strMask", self.m_strMask);
        f("m_strType", self.m_strType);
    }
};
