// The content of the database file "Zandrel.db": four maps of texts to
// records, in this order.
#pragma once

#include "common/DbItem.h"
#include "common/ObMap.h"
#include "common/RouteItem.h"

struct CDatabaseFile {
    CObMap<CDbItem> m_mapDevices;   // device MAC to device
    CObMap<CDbItem> m_mapPorts;     // port key (device MAC, "/", ifIndex) to port
    CObMap<CDbItem> m_mapNodes;     // node MAC to node
    CObMap<CRouteItem> m_mapRoutes; // router address, "/", destination to route

    // Stores or loads the four maps in file order. Without bRoutes the routes
    // map is neither stored nor loaded: the viewer reads the first three only.
    void Serialize(CArchive& ar, bool bRoutes = true);
};
