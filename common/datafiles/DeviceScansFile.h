// The content of the address-scan progress file "Zandrel.dsm": one map of
// requested addresses to the progress of their scan.
#pragma once

#include "common/datafiles/DataFilePart.h"
#include "common/archive/ObMap.h"
#include "common/records/ScanDeviceItem.h"

template <template <class> class Part = OwnedPart>
struct TDeviceScansFile {
    Part<CObMap<CScanDeviceItem>> m_mapDeviceScans;

    template <class Self, class F>
    static void ForEachPart(Self& self, F&& fn)
    {
        fn("device scans", self.m_mapDeviceScans);
    }

    void Serialize(CArchive& ar)
    {
        ForEachPart(*this, [&ar](const char*, auto& part) { SerializePart(ar, part); });
    }
};

using CDeviceScansFile = TDeviceScansFile<>;
