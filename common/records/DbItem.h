// The one record of everything the service keeps about the network: a
// device, a port of a device, or a node seen behind a port. The map holding a
// record says which kind it is; each kind fills only its own section and the
// others keep their initial values (empty texts, zeros).
//
// The texts of a record share one block (see RecordText.h), so that a port
// record does not pay for the empty texts of the device and node sections.
#pragma once

#include <cstdint>
#include <string>

#include "common/archive/Object.h"
#include "common/archive/RecordArena.h"
#include "common/records/RecordText.h"

// The texts in index order: the device section (m_strMac to m_strDownTime),
// the port section (m_strPortDevice to m_strPortSwitchMacs), the node
// section (m_strNodeMac to m_strNodeLastSeen), all archived in this order;
// then the previous counters of a port and the device uptime and counter
// discontinuity time read with them, kept in memory only (never archived).
#define ZANDREL_DB_ITEM_TEXTS(X, Texts)                                                                                \
    X(Texts, m_strMac)                                                                                                 \
    X(Texts, m_strIpList)                                                                                              \
    X(Texts, m_strName)                                                                                                \
    X(Texts, m_strCommunity)                                                                                           \
    X(Texts, m_strSysObjectId)                                                                                         \
    X(Texts, m_strSysUpTime)                                                                                           \
    X(Texts, m_strSysContact)                                                                                          \
    X(Texts, m_strSysName)                                                                                             \
    X(Texts, m_strSysLocation)                                                                                         \
    X(Texts, m_strSysDescr)                                                                                            \
    X(Texts, m_strAvailability)                                                                                        \
    X(Texts, m_strUplinkPort)                                                                                          \
    X(Texts, m_strDownlinkPort)                                                                                        \
    X(Texts, m_strFirstSeen)                                                                                           \
    X(Texts, m_strLastSeen)                                                                                            \
    X(Texts, m_strDownTime)                                                                                            \
    X(Texts, m_strPortDevice)                                                                                          \
    X(Texts, m_strPortIfIndex)                                                                                         \
    X(Texts, m_strPortAlias)                                                                                           \
    X(Texts, m_strPortDescr)                                                                                           \
    X(Texts, m_strPortVlans)                                                                                           \
    X(Texts, m_strPortType)                                                                                            \
    X(Texts, m_strPortSpeed)                                                                                           \
    X(Texts, m_strPortPhysAddress)                                                                                     \
    X(Texts, m_strPortAdminStatus)                                                                                     \
    X(Texts, m_strRcvRate)                                                                                             \
    X(Texts, m_strXmtRate)                                                                                             \
    X(Texts, m_strErrRate)                                                                                             \
    X(Texts, m_strBcastRate)                                                                                           \
    X(Texts, m_strMaxRcvRate)                                                                                          \
    X(Texts, m_strMaxXmtRate)                                                                                          \
    X(Texts, m_strMaxErrRate)                                                                                          \
    X(Texts, m_strMaxBcastRate)                                                                                        \
    X(Texts, m_strMaxRcvTime)                                                                                          \
    X(Texts, m_strMaxXmtTime)                                                                                          \
    X(Texts, m_strMaxErrTime)                                                                                          \
    X(Texts, m_strMaxBcastTime)                                                                                        \
    X(Texts, m_strRcvSeverity)                                                                                         \
    X(Texts, m_strXmtSeverity)                                                                                         \
    X(Texts, m_strErrSeverity)                                                                                         \
    X(Texts, m_strBcastSeverity)                                                                                       \
    X(Texts, m_strPortFirstSeen)                                                                                       \
    X(Texts, m_strPortLastSeen)                                                                                        \
    X(Texts, m_strPortLastUp)                                                                                          \
    X(Texts, m_strPortLastChange)                                                                                      \
    X(Texts, m_strPortMacCount)                                                                                        \
    X(Texts, m_strPortSwitchMacs)                                                                                      \
    X(Texts, m_strNodeMac)                                                                                             \
    X(Texts, m_strNodeIp)                                                                                              \
    X(Texts, m_strNodeName)                                                                                            \
    X(Texts, m_strNodeType)                                                                                            \
    X(Texts, m_strNodeUsers)                                                                                           \
    X(Texts, m_strNodeDevice)                                                                                          \
    X(Texts, m_strNodeIfIndex)                                                                                         \
    X(Texts, m_strNodeConnection)                                                                                      \
    X(Texts, m_strNodeFirstSeen)                                                                                       \
    X(Texts, m_strNodeLastSeen)                                                                                        \
    X(Texts, m_strPrevOutOctets)                                                                                       \
    X(Texts, m_strPrevInOctets)                                                                                        \
    X(Texts, m_strPrevInErrors)                                                                                        \
    X(Texts, m_strPrevBcastPkts)                                                                                       \
    X(Texts, m_strPrevUpTime)                                                                                          \
    X(Texts, m_strPrevDiscontinuity)

// The texts that many records hold alike, kept once: what names a device's
// kind and place, what a port's device, kind and description are, the
// interface a node is seen on and its kind, and the times of a pass (when a
// port or node was first seen, when a port's peaks were reached), which the
// records a pass touches share. Texts that tell records apart (addresses,
// names, counters) stay in each record's block.
#define ZANDREL_DB_ITEM_SHARED_TEXTS(X, Texts)                                                                         \
    X(Texts, m_strCommunity)                                                                                           \
    X(Texts, m_strSysObjectId)                                                                                         \
    X(Texts, m_strSysContact)                                                                                          \
    X(Texts, m_strSysLocation)                                                                                         \
    X(Texts, m_strSysDescr)                                                                                            \
    X(Texts, m_strFirstSeen)                                                                                           \
    X(Texts, m_strPortDevice)                                                                                          \
    X(Texts, m_strPortIfIndex)                                                                                         \
    X(Texts, m_strPortAlias)                                                                                           \
    X(Texts, m_strPortDescr)                                                                                           \
    X(Texts, m_strPortVlans)                                                                                           \
    X(Texts, m_strPortType)                                                                                            \
    X(Texts, m_strPortSpeed)                                                                                           \
    X(Texts, m_strPortAdminStatus)                                                                                     \
    X(Texts, m_strMaxRcvTime)                                                                                          \
    X(Texts, m_strMaxXmtTime)                                                                                          \
    X(Texts, m_strMaxErrTime)                                                                                          \
    X(Texts, m_strMaxBcastTime)                                                                                        \
    X(Texts, m_strRcvSeverity)                                                                                         \
    X(Texts, m_strXmtSeverity)                                                                                         \
    X(Texts, m_strErrSeverity)                                                                                         \
    X(Texts, m_strBcastSeverity)                                                                                       \
    X(Texts, m_strPortFirstSeen)                                                                                       \
    X(Texts, m_strNodeType)                                                                                            \
    X(Texts, m_strNodeDevice)                                                                                          \
    X(Texts, m_strNodeIfIndex)                                                                                         \
    X(Texts, m_strNodeFirstSeen)

// The place of a text in the first list is its index: 63 texts, 0 (m_strMac) to 62
// (m_strPrevDiscontinuity). Texts 0 to 56 are archived and 57 to 62 are not. The second list picks
// 27 of them by name for sharing. A text inserted in the first list moves the index of every text
// after it, so ForEachArchivedField has to be changed in step.
ZANDREL_RECORD_TEXTS_SHARING(CDbItemTexts, ZANDREL_DB_ITEM_TEXTS, ZANDREL_DB_ITEM_SHARED_TEXTS);

// One class serves devices, ports and nodes, and nothing in a record or its archive marks the
// kind. A record therefore stores all 64 members whichever kind it is: a port record still writes
// its empty device and node texts and their zero integers. Code that holds a record without its
// map can't tell the kind from the class. The texts come from CDbItemTexts, the integers are plain
// members, and only ForEachArchivedField joins the two into one order.
class CDbItem : public CObject, public CDbItemTexts {
public:
    // Loading takes records from the record arena.
    ZANDREL_RECORD_MEMORY
    static const CRuntimeClass classCDbItem;
    // Gives the descriptor without needing a record, which is how RegisterSharedClasses registers
    // the class.
    static const CRuntimeClass* GetThisClass() { return &classCDbItem; }
    // The function the class descriptor points to, so that a record can be made from its class
    // alone. The new record has zero integers; Serialize then fills it.
    static CObject* CreateObject();
    // Returns the same descriptor as GetThisClass, but through a virtual call, so it also gives
    // the right class for a record held as a CObject pointer.
    const CRuntimeClass* GetRuntimeClass() const override;
    // Stores or loads the 64 archived members in archive order: 57 texts
    // and 7 integers. The previous counters (and the uptime and
    // discontinuity time read with them) are neither stored nor loaded.
    void Serialize(CArchive& ar) override;
    // Walks the same list as Serialize, so it prints the 64 archived members under the names given
    // there. The six texts from m_strPrevOutOctets on don't appear in a dump.
    void Dump(std::ostream& out) const override;

    // Device section.
    int32_t m_bActive = 0;
    // Held apart from m_bRouter, so a record can carry both flags, one or neither.
    int32_t m_bSwitch = 0;
    // The flags are 32-bit integers and loading takes the four bytes as they are, without reducing
    // them to 0 or 1. Test them for zero or non-zero rather than comparing them with 1.
    int32_t m_bRouter = 0;
    // Each section has its own removed flag. This one speaks for a device record only; for a port
    // or node record it stays 0 even when that port or node is marked removed.
    int32_t m_bRemoved = 0;
    // Port section.
    int32_t m_bPortUp = 0;
    // Separate from m_bPortUp, so a port that is down and a port that is removed remain two
    // different states.
    int32_t m_bPortRemoved = 0;
    // Node section.
    int32_t m_bNodeRemoved = 0;

    // Calls f(name, member) for each archived member in archive order.
    template <class Self, class F>
    static void ForEachArchivedField(Self& self, F&& f)
    {
        // Text 0. Storing moves a cursor through the text block as this list is walked, so the
        // texts have to be listed by rising index with none left out. The archive holds no names,
        // only values in this order: the name strings serve the dump alone, and changing one
        // leaves the archive format as it was.
        f("m_strMac", self.m_strMac);
        // The whole list is archived as one text, separators included: "A" for one address, "A;B;"
        // for two. The functions in DeviceIpList.h take it apart.
        f("m_strIpList", self.m_strIpList);
        f("m_strName", self.m_strName);
        // The first of the shared texts. Sharing happens in memory, when a loaded record's texts
        // are assigned; the archive still carries this text in full for every record that has it.
        f("m_strCommunity", self.m_strCommunity);
        f("m_strSysObjectId", self.m_strSysObjectId);
        // This uptime is archived, unlike m_strPrevUpTime (text 61), which belongs to the previous
        // counters and is not.
        f("m_strSysUpTime", self.m_strSysUpTime);
        f("m_strSysContact", self.m_strSysContact);
        // A separate text from m_strName (text 2); loading fills each from its own place and
        // derives neither from the other.
        f("m_strSysName", self.m_strSysName);
        f("m_strSysLocation", self.m_strSysLocation);
        f("m_strSysDescr", self.m_strSysDescr);
        f("m_strAvailability", self.m_strAvailability);
        f("m_strUplinkPort", self.m_strUplinkPort);
        f("m_strDownlinkPort", self.m_strDownlinkPort);
        // Shared between records, while m_strLastSeen on the next line stays in each record's own
        // block.
        f("m_strFirstSeen", self.m_strFirstSeen);
        f("m_strLastSeen", self.m_strLastSeen);
        // Text 15, the last of the device section. The four integers that follow have no text
        // index, so the next text, m_strPortDevice, is text 16 although it is member 20 counted
        // from 0.
        f("m_strDownTime", self.m_strDownTime);
        // The integers load straight into the record, whereas the texts are gathered in the
        // builder and replace the old ones only after the last member. If loading into a filled
        // record were cut short by an exception, it could be left with new integers beside its old
        // texts.
        f("m_bActive", self.m_bActive);
        f("m_bSwitch", self.m_bSwitch);
        f("m_bRouter", self.m_bRouter);
        // The four device integers take 16 bytes, low byte first: a flag of 1 loads from the bytes
        // 1, 0, 0, 0. When fewer than four bytes are at hand, the loader closes the builder's run,
        // reads the value through the archive and opens a new run.
        f("m_bRemoved", self.m_bRemoved);
        f("m_strPortDevice", self.m_strPortDevice);
        // Kept as text although it names an index, so it is archived with a length and not as four
        // bytes. With m_strPortDevice it says which interface of which device the record
        // describes.
        f("m_strPortIfIndex", self.m_strPortIfIndex);
        f("m_strPortAlias", self.m_strPortAlias);
        f("m_strPortDescr", self.m_strPortDescr);
        f("m_strPortVlans", self.m_strPortVlans);
        f("m_strPortType", self.m_strPortType);
        f("m_strPortSpeed", self.m_strPortSpeed);
        // Not shared, unlike the texts on either side of it, because an address tells ports apart.
        f("m_strPortPhysAddress", self.m_strPortPhysAddress);
        f("m_strPortAdminStatus", self.m_strPortAdminStatus);
        // Four groups of four start here: rates (texts 25 to 28), peak rates (29 to 32), peak
        // times (33 to 36) and severities (37 to 40). Each group runs receive, transmit, error,
        // broadcast, so the texts of one measure lie four apart: transmit has 26, 30, 34 and 38.
        f("m_strRcvRate", self.m_strRcvRate);
        f("m_strXmtRate", self.m_strXmtRate);
        f("m_strErrRate", self.m_strErrRate);
        f("m_strBcastRate", self.m_strBcastRate);
        // The peak values stay in each record's block, but the times they were reached are shared,
        // since one pass can give many ports the same time.
        f("m_strMaxRcvRate", self.m_strMaxRcvRate);
        f("m_strMaxXmtRate", self.m_strMaxXmtRate);
        f("m_strMaxErrRate", self.m_strMaxErrRate);
        f("m_strMaxBcastRate", self.m_strMaxBcastRate);
        f("m_strMaxRcvTime", self.m_strMaxRcvTime);
        f("m_strMaxXmtTime", self.m_strMaxXmtTime);
        f("m_strMaxErrTime", self.m_strMaxErrTime);
        f("m_strMaxBcastTime", self.m_strMaxBcastTime);
        // The severities are shared texts too; the rates they stand beside are not.
        f("m_strRcvSeverity", self.m_strRcvSeverity);
        f("m_strXmtSeverity", self.m_strXmtSeverity);
        f("m_strErrSeverity", self.m_strErrSeverity);
        f("m_strBcastSeverity", self.m_strBcastSeverity);
        f("m_strPortFirstSeen", self.m_strPortFirstSeen);
        f("m_strPortLastSeen", self.m_strPortLastSeen);
        f("m_strPortLastUp", self.m_strPortLastUp);
        f("m_strPortLastChange", self.m_strPortLastChange);
        // A count held as text can be empty, which is distinct from "0": device and node records
        // leave it empty.
        f("m_strPortMacCount", self.m_strPortMacCount);
        f("m_strPortSwitchMacs", self.m_strPortSwitchMacs);
        // Member 51 counted from 0, after 47 texts and the four device integers. It sits here and
        // not beside the device flags because each section archives its texts first and its
        // integers after them.
        f("m_bPortUp", self.m_bPortUp);
        f("m_bPortRemoved", self.m_bPortRemoved);
        // Text 47 opens the node section, directly after text 46, m_strPortSwitchMacs; the two
        // port integers between them don't count.
        f("m_strNodeMac", self.m_strNodeMac);
        f("m_strNodeIp", self.m_strNodeIp);
        f("m_strNodeName", self.m_strNodeName);
        f("m_strNodeType", self.m_strNodeType);
        f("m_strNodeUsers", self.m_strNodeUsers);
        // With m_strNodeIfIndex this names the interface the node is seen on, as m_strPortDevice
        // and m_strPortIfIndex name a port's. Both pairs are shared texts, because many nodes can
        // sit behind one interface.
        f("m_strNodeDevice", self.m_strNodeDevice);
        f("m_strNodeIfIndex", self.m_strNodeIfIndex);
        f("m_strNodeConnection", self.m_strNodeConnection);
        f("m_strNodeFirstSeen", self.m_strNodeFirstSeen);
        // Text 56, the last archived one. The loader has then counted 57 texts, and it copies
        // texts 57 to 62 from the record into the builder, so the previous counters outlive a
        // load. Another archived text would have to become text 57, ahead of m_strPrevOutOctets,
        // and be listed after this line. Archives written before such a change would no longer
        // match, as the loader reads as many members as this list names.
        f("m_strNodeLastSeen", self.m_strNodeLastSeen);
        // Member 63, the last. The loader then hands its read position back to the archive, so
        // whatever follows the record is read from the right byte. A member listed here but not
        // stored by the writer would put all later reads out of step.
        f("m_bNodeRemoved", self.m_bNodeRemoved);
    }
};
