// The content of the port history file "Zandrel.hps": the list of port
// snapshot maps, newest first. The service keeps its maps in a form of its
// own that is stored as the same list.
#pragma once

#include "common/datafiles/DataFilePart.h"
#include "common/records/MapStringToOb.h"
#include "common/archive/ObList.h"

template <template <class> class Part = OwnedPart, class List = CObList<CMapStringToOb>>
struct TPortHistoryFile {
    Part<List> m_listPortHistory;

    template <class Self, class F>
    static void ForEachPart(Self& self, F&& fn)
    {
        fn("port history", self.m_listPortHistory);
    }

    void Serialize(CArchive& ar)
    {
        ForEachPart(*this, [&ar](const char*, auto& part) { SerializePart(ar, part); });
    }
};

using CPortHistoryFile = TPortHistoryFile<>;
