// Which answers are answers to what was asked: one binding per identifier,
// and for a GET the identifiers asked, in order. Bindings are built with the
// library's own list functions, as its parser fills them.
#include "service/snmp/SnmpAnswerMatch.h"

#include <gtest/gtest.h>
#include <memory>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <vector>

#include "service/snmp/SnmpRequester.h"

namespace {

using Arcs = std::vector<unsigned long>;

const Arcs kSysDescr {1, 3, 6, 1, 2, 1, 1, 1, 0};
const Arcs kSysName {1, 3, 6, 1, 2, 1, 1, 5, 0};
const Arcs kBridgeAddress {1, 3, 6, 1, 2, 1, 17, 1, 1, 0};
const Arcs kIfDescr1 {1, 3, 6, 1, 2, 1, 2, 2, 1, 2, 1};

using Bindings = std::unique_ptr<netsnmp_variable_list, void (*)(netsnmp_variable_list*)>;

Bindings BindingsOf(const std::vector<Arcs>& names)
{
    netsnmp_variable_list* pList = nullptr;
    for (const Arcs& name : names)
        snmp_varlist_add_variable(&pList, name.data(), name.size(), ASN_OCTET_STR, "x", 1);
    return Bindings(pList, snmp_free_varbind);
}

} // namespace

TEST(SnmpAnswerMatch, AnswersMatchWhatWasAsked)
{
    const struct {
        const char* pszName;
        int nKind;
        std::vector<Arcs> asked;
        std::vector<Arcs> answered;
        bool bMatches;
    } cases[] = {
        {"get, same identifiers", SNMP_QUERY_GET, {kSysDescr, kSysName}, {kSysDescr, kSysName}, true},
        {"get, one identifier", SNMP_QUERY_GET, {kBridgeAddress}, {kBridgeAddress}, true},
        // The backstep agent: sysDescr whatever was asked.
        {"get, another identifier", SNMP_QUERY_GET, {kBridgeAddress}, {kSysDescr}, false},
        {"get, out of order", SNMP_QUERY_GET, {kSysDescr, kSysName}, {kSysName, kSysDescr}, false},
        {"get, one more binding", SNMP_QUERY_GET, {kSysDescr}, {kSysDescr, kSysName}, false},
        {"get, one binding short", SNMP_QUERY_GET, {kSysDescr, kSysName}, {kSysDescr}, false},
        {"get, no binding", SNMP_QUERY_GET, {kSysDescr}, {}, false},
        {"get, a longer identifier", SNMP_QUERY_GET, {kSysDescr}, {{1, 3, 6, 1, 2, 1, 1, 1, 0, 0}}, false},
        {"get, a shorter identifier", SNMP_QUERY_GET, {kSysDescr}, {{1, 3, 6, 1, 2, 1, 1, 1}}, false},
        // A GETNEXT answers other identifiers by nature; each binding's
        // progress is checked as the walk goes on.
        {"getnext, next identifiers", SNMP_QUERY_GETNEXT, {kSysDescr, kIfDescr1}, {kSysName, kBridgeAddress}, true},
        {"getnext, one more binding", SNMP_QUERY_GETNEXT, {kSysDescr}, {kSysName, kSysName}, false},
        {"getnext, one binding short", SNMP_QUERY_GETNEXT, {kSysDescr, kIfDescr1}, {kSysName}, false},
    };
    for (const auto& c : cases) {
        const Bindings bindings = BindingsOf(c.answered);
        EXPECT_EQ(AnswerMatchesRequest(c.nKind, c.asked.data(), c.asked.size(), bindings.get()), c.bMatches)
            << c.pszName;
    }
}

TEST(SnmpAnswerMatch, AMessageAnswersItsOwnRequestOnly)
{
    const struct {
        int nCommand;
        long nRequestId;
        bool bAnswers;
    } cases[] = {
        {SNMP_MSG_RESPONSE, 42, true},
        {SNMP_MSG_RESPONSE, 43, false}, // a late answer to the request before
        {SNMP_MSG_GET, 42, false},      // a request, not its answer
        {SNMP_MSG_TRAP2, 42, false},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<netsnmp_pdu, void (*)(netsnmp_pdu*)> pPdu(snmp_pdu_create(c.nCommand), snmp_free_pdu);
        pPdu->reqid = c.nRequestId;
        EXPECT_EQ(IsAnswerTo(*pPdu, 42), c.bAnswers) << c.nCommand << " " << c.nRequestId;
    }
}
