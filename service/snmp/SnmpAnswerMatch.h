#pragma once
// Whether an agent's answer is the answer to what was asked. An answer that
// does not match is no answer: a lying or confused agent (one that answers
// other identifiers, or a late answer to another request) must not fill
// the table. The request id is matched where the answer is received (the
// SNMPv1 channel, the library's sessions); this is what the answer holds.
#include <cstddef>
#include <vector>

struct variable_list;

// An answer to a GET (nKind 0) or a GETNEXT (nKind 1) of nRequests
// identifiers: it holds exactly one binding per identifier; for a GET each
// binding names the identifier asked, in the order asked. (A GETNEXT's
// bindings are checked one by one as the walk goes on.)
bool AnswerMatchesRequest(int nKind, const std::vector<unsigned long>* pRequests, size_t nRequests,
                          const variable_list* pVars);
