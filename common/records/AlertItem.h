// One alert: what was seen, on which source, and the values before and after.
#pragma once

#include <cstdint>
#include <string>

#include "common/archive/Object.h"
#include "common/archive/RecordArena.h"
#include "common/records/RecordText.h"

// The texts in archive order:
//   m_strKind: "State", "Threshold" or "Test Alert"
//   m_strSource: source key: a device MAC or a port key
//   m_strMac: MAC of the source device or node
//   m_strIp: address of the source
//   m_strName: name of the source
//   m_strPort: description of the source port; empty for device alerts
//   m_strType: alert type, e.g. "Port State"
//   m_strBefore: previous value
//   m_strCurrent: new value
#define ZANDREL_ALERT_ITEM_TEXTS(X, Texts)                                                                             \
    X(Texts, m_strKind)                                                                                                \
    X(Texts, m_strSource)                                                                                              \
    X(Texts, m_strMac)                                                                                                 \
    X(Texts, m_strIp)                                                                                                  \
    X(Texts, m_strName)                                                                                                \
    X(Texts, m_strPort)                                                                                                \
    X(Texts, m_strType)                                                                                                \
    X(Texts, m_strBefore)                                                                                              \
    X(Texts, m_strCurrent)

ZANDREL_RECORD_TEXTS(CAlertItemTexts, ZANDREL_ALERT_ITEM_TEXTS);

class CAlertItem : public CObject, public CAlertItemTexts {
public:
    // Loading takes records from the record arena.
    ZANDREL_RECORD_MEMORY
    static const CRuntimeClass classCAlertItem;
    static const CRuntimeClass* GetThisClass() { return &classCAlertItem; }
    static CObject* CreateObject();
    const CRuntimeClass* GetRuntimeClass() const override;
    void Serialize(CArchive& ar) override;
    void Dump(std::ostream& out) const override;

    int32_t m_nSeverity = 0; // 0 to 5: Normal, Low, Moderate, Elevated, High, Severe
    int32_t m_bRemoved = 0;  // 1 once removed by the viewer or aged out
    // Calls f(name, member) for each member in archive order: the two
    // integers, then the kind, the source and the other texts.
    template <class Self, class F>
    static void ForEachArchivedField(Self& self, F&& f)
    {
        f("m_bRemoved", self.m_bRemoved);
        f("m_nSeverity", self.m_nSeverity);
        f("m_strKind", self.m_strKind);
        f("m_strSource", self.m_strSource);
        f("m_strMac", self.m_strMac);
        f("m_strIp", self.m_strIp);
        f("m_strName", self.m_strName);
        f("m_strPort", self.m_strPort);
        f("m_strType", self.m_strType);
        f("m_strBefore", self.m_strBefore);
        f("m_strCurrent", self.m_strCurrent);
    }
};
