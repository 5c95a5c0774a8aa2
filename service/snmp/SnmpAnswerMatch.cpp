/*
 * Accepts a received SNMP message in two steps: its kind and request id, then its bindings against
 * the identifiers asked.
 */
#include "service/snmp/SnmpAnswerMatch.h"

#include "service/snmp/SnmpRequester.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

bool IsAnswerTo(const snmp_pdu& message, long nRequestId)
{
    return message.command == SNMP_MSG_RESPONSE && message.reqid == nRequestId;
}

bool AnswerMatchesRequest(int nKind, const std::vector<unsigned long>* pRequests, size_t nRequests,
                          const variable_list* pVars)
{
    size_t i = 0;
    for (const variable_list* pVar = pVars; pVar; pVar = pVar->next_variable, ++i) {
        if (i >= nRequests)
            return false; // more bindings than asked
        if (nKind == SNMP_QUERY_GET
            && snmp_oid_compare(pVar->name, pVar->name_length, pRequests[i].data(), pRequests[i].size()) != 0)
            return false; // another identifier, or the asked ones out of order
    }
    // Fewer bindings than asked end the loop early and leave i below nRequests; an empty list
    // matches only a request for none.
    return i == nRequests;
}
