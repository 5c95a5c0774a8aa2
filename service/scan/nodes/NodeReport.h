#pragma once
// The one way scanners hand over the nodes they learn: a MAC with an address
// (ReportNode) or a MAC on a device port (ReportNodeLocation). Both keep,
// refresh, move or mark the node through the worker's locked update
// operations, by the node exclude lists of the settings given.
#include <cstdint>
#include <optional>
#include <string>

#include "service/core/Collections.h"

class CZandrelDoc;
class IScanHost;

// The nodes that may still be placed on one device, which holds at most
// nMax: its nodes (every node record whose device it is) are counted once,
// when a node first needs a place on it.
class CNodeRoom {
public:
    CNodeRoom(std::string strDevice, int64_t nMax);
    // The room of a source whose nodes no device holds (a router's ARP
    // table, a DHCP server): it counts the nodes taken through it alone, so
    // it lets the source bring at most nMax nodes into the database while
    // the service runs (records leave the database only at a start).
    static CNodeRoom ForNewNodes(int64_t nMax);

    // Under the database lock: whether one more node may be placed on the
    // device, which then takes a place; false once it is full.
    bool Take(const CDbMap& mapNodes);
    // Under the database lock: whether the node strMac may be on the device:
    // it is already, or it takes a place.
    bool Admit(const CDbMap& mapNodes, const std::string& strMac);
    // Whether a node was refused for want of a place.
    bool IsFull() const { return m_bRefused; }

private:
    std::string m_strDevice;
    int64_t m_nMax;
    std::optional<int64_t> m_nFree;
    bool m_bRefused = false;
};

// A MAC (any case; kept only when it is 12 hexadecimal digits and neither
// all zeros nor all ones) learnt with an address. With pRoom, a new node is
// added only while pRoom has a place; false when it was left out so.
bool ReportNode(IScanHost& host, const CZandrelDoc& doc, std::string strMac, const std::string& strIp,
                CNodeRoom* pRoom = nullptr);

// A MAC learnt on port strInterface (an ifIndex) of device strDevice (its
// key), where the same walk learnt nMacsOnPort MACs on that port. Across
// devices a node settles on the port with the fewest MACs behind it; on the
// device that holds it, it follows the latest report. With pRoom, a node
// comes to the device (new, or from elsewhere) only while pRoom has a
// place; otherwise a known node is only seen again and a new one is left out.
void ReportNodeLocation(IScanHost& host, const CZandrelDoc& doc, const std::string& strDevice, std::string strMac,
                        const std::string& strInterface, int64_t nMacsOnPort, CNodeRoom* pRoom = nullptr);
