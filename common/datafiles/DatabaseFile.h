// The content of the database file "Zandrel.db": four maps of texts to
// records, in this order.
#pragma once

#include "common/datafiles/DataFilePart.h"
#include "common/records/DbItem.h"
#include "common/archive/ObMap.h"
#include "common/records/RouteItem.h"

template <template <class> class Part = OwnedPart>
struct TDatabaseFile {
    Part<CObMap<CDbItem>> m_mapDevices;   // device MAC to device
    Part<CObMap<CDbItem>> m_mapPorts;     // port key (device MAC, "/", ifIndex) to port
    Part<CObMap<CDbItem>> m_mapNodes;     // node MAC to node
    Part<CObMap<CRouteItem>> m_mapRoutes; // router address, "/", destination to route

    template <class Self, class F>
    static void ForEachPart(Self& self, F&& fn)
    {
        fn("devices", self.m_mapDevices);
        fn("ports", self.m_mapPorts);
        fn("nodes", self.m_mapNodes);
        fn("routes", self.m_mapRoutes);
    }

    // Stores or loads the four maps in file order. Without bRoutes the routes
    // map is neither stored nor loaded: the viewer reads the first three only.
    void Serialize(CArchive& ar, bool bRoutes = true)
    {
        ForEachPart(*this, [&](const char*, auto& part) {
            if (bRoutes || static_cast<const void*>(&part) != &m_mapRoutes)
                SerializePart(ar, part);
        });
    }
};

using CDatabaseFile = TDatabaseFile<>;
