// The content of the scan-now progress file "Zandrel.sdl": one map of device
// MACs to the progress of their scan.
#pragma once

#include "common/DataFilePart.h"
#include "common/ObMap.h"
#include "common/ScanSwitchItem.h"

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
