#pragma once
// Whether an agent's answer is the answer to what was asked. An answer that
// does not match is no answer: a lying or confused agent (one that answers
// other identifiers, or a late answer to another request) must not fill
// the table. The library's sessions match the request id themselves; the
// SNMPv1 channel asks IsAnswerTo.
#include <cstddef>
#include <vector>

struct snmp_pdu;
struct variable_list;

// Whether a received message is the answer to the request of id
// nRequestId: a response carrying that id. A stray or late datagram, or an
// agent's own request, is not.
bool IsAnswerTo(const snmp_pdu& message, long nRequestId);

// An answer to a GET (nKind 0) or a GETNEXT (nKind 1) of nRequests
// identifiers: it holds exactly one binding per identifier; for a GET each
// binding names the identifier asked, in the order asked. (A GETNEXT's
// bindings are checked one by one as the walk goes on.)
bool AnswerMatchesRequest(int nKind, const std::vector<unsigned long>* pRequests, size_t nRequests,
                          const variable_list* pVars);
