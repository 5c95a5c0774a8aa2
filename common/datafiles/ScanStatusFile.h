// The content of the scan status file "Zandrel.stf": the scanners' status
// groups in the order of ScanGroup, four texts each, 32 texts in all.
#pragma once

#include <array>
#include <string>

#include "common/datafiles/DataFilePart.h"
#include "common/datafiles/ScanGroups.h"

// State, time the state began, start and end of the last finished pass.
using ScannerStatus = std::array<std::string, 4>;
using ScanStatusGroups = std::array<ScannerStatus, kScanGroups>;

template <template <class> class Part = OwnedPart>
struct TScanStatusFile {
    Part<ScanStatusGroups> m_groups;

    template <class Self, class F>
    static void ForEachPart(Self& self, F&& fn)
    {
        fn("scanners", self.m_groups);
    }

    void Serialize(CArchive& ar)
    {
        ForEachPart(*this, [&ar](const char*, auto& part) { SerializePart(ar, part); });
    }
};

using CScanStatusFile = TScanStatusFile<>;
