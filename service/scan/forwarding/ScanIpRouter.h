#pragma once
// The ARP table reader of one router: walks the router's address
// translation table with the first community that works and hands every
// MAC and address to ReportNode. The IP scanner runs one per router address
// on every pass.
//
// A router brings at most as many nodes into the database as its room
// allows (the IP scanner keeps one per router over the service's run): the
// walk stops at the first new node that finds no place, so a router whose
// table lies does not grow the database scan after scan, and once full it
// costs a scan no more than its first new address. Nodes already known are
// seen again whatever the room.
#include <string>

#include "service/core/Collections.h"
#include "service/core/ScanHost.h"

class CNodeRoom;
class CSnmpRequester;
class CZandrelDoc;
struct SnmpWalkRow;

class CScanIpRouter {
public:
    std::string m_strAddress;     // the router's address
    CScanContext m_ctx;           // the host and the query object
    CNodeRoom* m_pRoom = nullptr; // the router's room for new nodes; none: no bound

    void Run();

    // One row of the walk (the physical address in hexadecimal digits, then
    // the network address): its node, within pRoom. False once a new node
    // finds no place there (the walk then stops).
    static bool ReportRow(IScanHost& host, const CZandrelDoc& doc, const SnmpWalkRow& row, CNodeRoom* pRoom);
};
