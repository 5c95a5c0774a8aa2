// libFuzzer target for the check that an agent's answer answers what was
// asked (IsAnswerTo, AnswerMatchesRequest). The input is a datagram, read
// as the SNMPv1 channel reads it; the request it is checked against is the
// one it would answer (its request id; for a GET its identifiers in
// order), then that request changed.
//  - The message answers its own request id when it is a response, and
//    never a changed id.
//  - It answers a GET of its own identifiers, and a GETNEXT of as many
//    identifiers as it has bindings, whatever they are.
//  - It answers no GET with one identifier changed (an arc more, one less
//    or the last one another), two identifiers swapped, one identifier more
//    or one less, and no GETNEXT of one identifier more or one less.
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "service/snmp/SnmpAnswerMatch.h"
#include "service/snmp/SnmpRequester.h"
#include "service/snmp/SnmpV1Message.h"

namespace {

using Arcs = std::vector<unsigned long>;

bool Matches(int nKind, const std::vector<Arcs>& arrAsked, const netsnmp_variable_list* pVars)
{
    return AnswerMatchesRequest(nKind, arrAsked.data(), arrAsked.size(), pVars);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static CSnmpV1Answer answer;
    if (!answer.Read(pData, nSize))
        return 0;
    const netsnmp_pdu& pdu = answer.Pdu();
    if (IsAnswerTo(pdu, pdu.reqid) != (pdu.command == SNMP_MSG_RESPONSE) || IsAnswerTo(pdu, pdu.reqid ^ 1)
        || IsAnswerTo(pdu, pdu.reqid + (pdu.reqid < 0 ? 1L : -1L)))
        std::abort();

    std::vector<Arcs> arrAsked;
    for (const netsnmp_variable_list* pVar = pdu.variables; pVar; pVar = pVar->next_variable)
        arrAsked.emplace_back(pVar->name, pVar->name + pVar->name_length);
    const netsnmp_variable_list* pVars = pdu.variables;
    if (!Matches(SNMP_QUERY_GET, arrAsked, pVars) || !Matches(SNMP_QUERY_GETNEXT, arrAsked, pVars))
        std::abort();

    std::vector<Arcs> arrOther(arrAsked.size(), Arcs {1, 3, 6, 1, 2, 1, 1, 5, 0});
    if (!Matches(SNMP_QUERY_GETNEXT, arrOther, pVars))
        std::abort();
    arrOther.push_back(Arcs {1, 3, 6, 1, 2, 1, 1, 1, 0});
    if (Matches(SNMP_QUERY_GET, arrOther, pVars) || Matches(SNMP_QUERY_GETNEXT, arrOther, pVars))
        std::abort();
    std::vector<Arcs> arrMore = arrAsked;
    arrMore.push_back(arrAsked.empty() ? Arcs {1, 3, 6, 1} : arrAsked.back());
    if (Matches(SNMP_QUERY_GET, arrMore, pVars) || Matches(SNMP_QUERY_GETNEXT, arrMore, pVars))
        std::abort();
    if (!arrAsked.empty()) {
        const std::vector<Arcs> arrFewer(arrAsked.begin(), arrAsked.end() - 1);
        if (Matches(SNMP_QUERY_GET, arrFewer, pVars) || Matches(SNMP_QUERY_GETNEXT, arrFewer, pVars))
            std::abort();
    }

    for (size_t i = 0; i < arrAsked.size(); ++i) {
        std::vector<Arcs> arrChanged = arrAsked;
        arrChanged[i].push_back(0);
        if (Matches(SNMP_QUERY_GET, arrChanged, pVars))
            std::abort();
        if (!arrAsked[i].empty()) {
            arrChanged[i] = arrAsked[i];
            arrChanged[i].pop_back();
            if (Matches(SNMP_QUERY_GET, arrChanged, pVars))
                std::abort();
            arrChanged[i] = arrAsked[i];
            arrChanged[i].back() ^= 1;
            if (Matches(SNMP_QUERY_GET, arrChanged, pVars))
                std::abort();
        }
        if (i + 1 < arrAsked.size() && arrAsked[i] != arrAsked[i + 1]) {
            std::vector<Arcs> arrSwapped = arrAsked;
            std::swap(arrSwapped[i], arrSwapped[i + 1]);
            if (Matches(SNMP_QUERY_GET, arrSwapped, pVars))
                std::abort();
        }
    }
    return 0;
}
