// One sample of a port in the port history; keyed by the port key.
#pragma once

#include <cstdint>
#include <string>

#include "common/archive/Object.h"
#include "common/archive/RecordArena.h"
#include "common/records/RecordText.h"

// The texts in archive order:
//   m_strTime: time of the sample, or the start of the hour in an aggregate
//   m_strSpeed: port speed in bit/s
//   m_strRcvRate: receive utilisation in percent
//   m_strXmtRate: transmit utilisation in percent
//   m_strErrRate: errors per second
//   m_strBcastRate: broadcasts per second
#define ZANDREL_PORT_STAT_ITEM_TEXTS(X, Texts)                                                                         \
    X(Texts, m_strTime)                                                                                                \
    X(Texts, m_strSpeed)                                                                                               \
    X(Texts, m_strRcvRate)                                                                                             \
    X(Texts, m_strXmtRate)                                                                                             \
    X(Texts, m_strErrRate)                                                                                             \
    X(Texts, m_strBcastRate)

ZANDREL_RECORD_TEXTS(CPortStatItemTexts, ZANDREL_PORT_STAT_ITEM_TEXTS);

class CPortStatItem : public CObject, public CPortStatItemTexts {
public:
    // Loading takes records from the record arena.
    ZANDREL_RECORD_MEMORY
    static const CRuntimeClass classCPortStatItem;
    static const CRuntimeClass* GetThisClass() { return &classCPortStatItem; }
    static CObject* CreateObject();
    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    void Dump(std::ostream& out) const override;

    // Calls f(name, member) for each member in archive order.
    template <class Self, class F>
    static void ForEachArchivedField(Self& self, F&& f)
    {
        f("m_strTime", self.m_strTime);
        f("m_strSpeed", self.m_strSpeed);
        f("m_strRcvRate", self.m_strRcvRate);
        f("m_strXmtRate", self.m_strXmtRate);
        f("m_strErrRate", self.m_strErrRate);
        f("m_strBcastRate", self.m_strBcastRate);
    }
};
