#pragma once
// SNMPv1 GET and GETNEXT requests and their answers, coded with the
// library's BER primitives. A request is built in the order of the library's
// own message builder, so its bytes are the library's; an answer with the
// common value types is read into storage the reader keeps from answer to
// answer. A walk step so touches far less code and memory than through the
// library's PDUs, which allocate and clear a kilobyte per variable. An answer
// the reader does not take (another value type, or a badly coded message) is
// left to the library's parser.
#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

// Builds an SNMPv1 request (nCommand: SNMP_MSG_GET or SNMP_MSG_GETNEXT) of
// nNames identifiers with NULL values, from the end of pBuffer (malloc'd, of
// nSize bytes; grown by the library when the request needs more room)
// backwards: the request is the last nLength bytes. false when it cannot be
// built.
bool BuildSnmpV1Request(u_char*& pBuffer, size_t& nSize, size_t& nLength, int nCommand, long nRequestId,
                        std::string_view community, const std::vector<unsigned long>* pNames, size_t nNames);

class CSnmpV1Answer {
public:
    // Reads an SNMPv1 or SNMPv2c message of any PDU type but a trap, whose
    // values are integers, counters, gauges, time ticks, addresses, octet
    // strings, identifiers, NULLs or exceptions. false otherwise: the
    // library's parser then decides.
    bool Read(const u_char* pData, size_t nLength);
    // The message read last: its command, request id, error status and index
    // and its variables, as the library's parser gives them; valid until the
    // next Read.
    const netsnmp_pdu& Pdu() const { return m_pdu; }

private:
    netsnmp_pdu m_pdu {};
    // Only grows, and keeps its places (a variable's value may sit in its own
    // buffer): clearing a kilobyte a variable is what the library spends.
    std::deque<netsnmp_variable_list> m_arrVars;
    std::vector<u_char> m_arrBytes; // string values longer than a variable's own buffer
    std::vector<oid> m_arrObjids;   // identifier values
};
