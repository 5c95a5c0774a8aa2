// The content of the scan-now progress file "Zandrel.sdl": one map of device
// MACs to the progress of their scan.
#pragma once

#include "common/datafiles/DataFilePart.h"
#include "common/archive/ObMap.h"
#include "common/records/ScanSwitchItem.h"

template <template <class> class Part = OwnedPart>
struct TSwitchScansFile {
    Part<CObMap<CScanSwitchItem>> m_mapSwitchScans;

    template <class Self, class F>
    static void ForEachPart(Self& self, F&& fn)
    {
        fn("switch scans", self.m_mapSwitchScans);
    }

    void Serialize(CArchive& ar)
    {
        ForEachPart(*this, [&ar](const char*, auto& part) { SerializePart(ar, part); });
    }
};

using CSwitchScansFile = TSwitchScansFile<>;
