/*
 * Encodes requests backwards and decodes answers forwards. BuildSnmpV1Request writes the innermost
 * parts first, so that each enclosing header can be given a length already known.
 * CSnmpV1Answer::Read checks the message heading, sizes its storage once, then fills one reused
 * variable per binding and links them into a list at the end. The resulting PDU points into the
 * reader's own containers, which therefore must not move their contents while an answer is in use.
 */
#include "service/snmp/SnmpV1Message.h"

#include <net-snmp/library/snmp_impl.h>

namespace {

constexpr u_char kSequence = ASN_SEQUENCE | ASN_CONSTRUCTOR;

} // namespace

bool BuildSnmpV1Request(u_char*& pBuffer, size_t& nSize, size_t& nLength, int nCommand, long nRequestId,
                        std::string_view community, const std::vector<unsigned long>* pNames, size_t nNames)
{
    size_t nOffset = 0;
    // The variables last to first, each a sequence of its identifier and NULL.
    for (size_t i = nNames; i-- > 0;) {
        // nOffset counts the bytes written so far from the buffer's end, so the difference is the
        // content length of this variable alone. For 1.3.6.1.2.1.1.1.0 that is 2 bytes of NULL
        // plus 10 of identifier, hence 12.
        const size_t nStart = nOffset;
        if (!asn_realloc_rbuild_null(&pBuffer, &nSize, &nOffset, 1, ASN_NULL)
            || !asn_realloc_rbuild_objid(&pBuffer, &nSize, &nOffset, 1, ASN_OBJECT_ID, pNames[i].data(),
                                         pNames[i].size())
            || !asn_realloc_rbuild_sequence(&pBuffer, &nSize, &nOffset, 1, kSequence, nOffset - nStart))
            return false;
    }
    const long nZero = 0;
    const long nVersion = SNMP_VERSION_1;
    // Read from the bottom up, this chain gives the order on the wire: message sequence, version,
    // community, PDU header, request id, error status, error index, variable list. Each header
    // takes the current nOffset as its length because it encloses everything written before it.
    // Reordering the calls would change the message.
    if (!asn_realloc_rbuild_sequence(&pBuffer, &nSize, &nOffset, 1, kSequence, nOffset)
        || !asn_realloc_rbuild_int(&pBuffer, &nSize, &nOffset, 1, ASN_INTEGER, &nZero, sizeof nZero) // error index
        || !asn_realloc_rbuild_int(&pBuffer, &nSize, &nOffset, 1, ASN_INTEGER, &nZero, sizeof nZero) // error status
        || !asn_realloc_rbuild_int(&pBuffer, &nSize, &nOffset, 1, ASN_INTEGER, &nRequestId, sizeof nRequestId)
        || !asn_realloc_rbuild_header(&pBuffer, &nSize, &nOffset, 1, static_cast<u_char>(nCommand), nOffset)
        || !asn_realloc_rbuild_string(&pBuffer, &nSize, &nOffset, 1, ASN_OCTET_STR,
                                      reinterpret_cast<const u_char*>(community.data()), community.size())
        || !asn_realloc_rbuild_int(&pBuffer, &nSize, &nOffset, 1, ASN_INTEGER, &nVersion, sizeof nVersion)
        || !asn_realloc_rbuild_sequence(&pBuffer, &nSize, &nOffset, 1, kSequence, nOffset))
        return false;
    nLength = nOffset;
    return true;
}

bool CSnmpV1Answer::Read(const u_char* pData, size_t nLength)
{
    auto* p = const_cast<u_char*>(pData); // the library's parsers only read
    u_char type = 0;
    size_t n = nLength;
    p = asn_parse_sequence(p, &n, &type, kSequence, "message");
    long nVersion = -1;
    if (p)
        p = asn_parse_int(p, &n, &type, &nVersion, sizeof nVersion);
    if (!p || (nVersion != SNMP_VERSION_1 && nVersion != SNMP_VERSION_2c))
        return false;
    u_char community[COMMUNITY_MAX_LEN];
    size_t nCommunity = sizeof community;
    p = asn_parse_string(p, &n, &type, community, &nCommunity);
    if (!p || type != ASN_OCTET_STR)
        return false;

    // Drops the previous answer's fields and list pointer. A false return from here on can leave
    // the PDU partly filled, so its contents count only after true.
    m_pdu = {};
    m_pdu.version = nVersion;
    u_char command = 0;
    p = asn_parse_header(p, &n, &command);
    // An SNMPv1 trap has an enterprise and an agent address where other PDUs have the request id,
    // so the steps below do not fit it.
    if (!p || command == SNMP_MSG_TRAP)
        return false;
    m_pdu.command = command;
    p = asn_parse_int(p, &n, &type, &m_pdu.reqid, sizeof m_pdu.reqid);
    if (p)
        p = asn_parse_int(p, &n, &type, &m_pdu.errstat, sizeof m_pdu.errstat);
    if (p)
        p = asn_parse_int(p, &n, &type, &m_pdu.errindex, sizeof m_pdu.errindex);
    if (p)
        p = asn_parse_sequence(p, &n, &type, kSequence, "varbinds");
    if (!p)
        return false;

    // Storage that no value can outgrow: the bytes and arcs of the message.
    if (m_arrBytes.size() < nLength)
        m_arrBytes.resize(nLength);
    if (m_arrObjids.size() < nLength + MAX_OID_LEN)
        m_arrObjids.resize(nLength + MAX_OID_LEN);
    size_t nBytes = 0;
    size_t nObjids = 0;
    size_t nVars = 0;
    const u_char* const pEnd = pData + nLength;
    // n is what remains of the variable list and is reduced by snmp_parse_var_op. Seen as signed,
    // a count that wrapped below zero also ends the loop.
    while (static_cast<long>(n) > 0) {
        if (nVars == m_arrVars.size())
            m_arrVars.emplace_back();
        netsnmp_variable_list& var = m_arrVars[nVars++];
        // A reused variable still holds the last answer's state. name_length must be restored
        // because the parser takes it as the capacity of name_loc and returns the actual arc count
        // in it.
        var.name = var.name_loc;
        var.name_length = MAX_OID_LEN;
        var.val.string = nullptr;
        var.next_variable = nullptr;
        u_char* pValue = nullptr;
        p = snmp_parse_var_op(p, var.name_loc, &var.name_length, &var.type, &var.val_len, &pValue, &n);
        if (!p || !pValue || pValue >= pEnd)
            return false;
        // pValue points at the value's own type and length bytes, and nLeft bounds its parse by
        // the end of the message.
        size_t nLeft = static_cast<size_t>(pEnd - pValue);
        switch (var.type) {
        case ASN_INTEGER:
            var.val.integer = reinterpret_cast<long*>(var.buf);
            // Replaces the encoded length with the size in memory: the integer 5 arrives in one
            // byte but is stored as a whole long.
            var.val_len = sizeof(long);
            pValue = asn_parse_int(pValue, &nLeft, &var.type, var.val.integer, sizeof(long));
            break;
        case ASN_COUNTER:
        case ASN_GAUGE:
        case ASN_TIMETICKS:
        case ASN_UINTEGER:
            var.val.integer = reinterpret_cast<long*>(var.buf);
            var.val_len = sizeof(u_long);
            pValue = asn_parse_unsigned_int(pValue, &nLeft, &var.type, reinterpret_cast<u_long*>(var.val.integer),
                                            sizeof(u_long));
            break;
        case ASN_COUNTER64:
            var.val.counter64 = reinterpret_cast<counter64*>(var.buf);
            var.val_len = sizeof(counter64);
            pValue = asn_parse_unsigned_int64(pValue, &nLeft, &var.type, var.val.counter64, sizeof(counter64));
            break;
        case ASN_IPADDRESS:
            if (var.val_len != 4)
                return false;
            [[fallthrough]];
        case ASN_OCTET_STR:
            // Short values use the variable's own buffer and longer ones a slice of m_arrBytes.
            // The capacity given to asn_parse_string is exactly the value's length, which leaves
            // no room for a terminating NUL, so readers must go by val_len.
            if (var.val_len < sizeof var.buf)
                var.val.string = var.buf;
            else if (nBytes + var.val_len <= m_arrBytes.size()) {
                var.val.string = m_arrBytes.data() + nBytes;
                nBytes += var.val_len;
            } else
                return false;
            pValue = asn_parse_string(pValue, &nLeft, &var.type, var.val.string, &var.val_len);
            break;
        case ASN_OBJECT_ID: {
            size_t nArcs = MAX_OID_LEN;
            if (nObjids + nArcs > m_arrObjids.size())
                return false;
            var.val.objid = m_arrObjids.data() + nObjids;
            // nArcs goes in as the capacity and comes back as the number of arcs read. val_len is
            // kept in bytes, so nine arcs of 8 bytes give 72, and SnmpValueText divides by the arc
            // size again.
            pValue = asn_parse_objid(pValue, &nLeft, &var.type, var.val.objid, &nArcs);
            nObjids += nArcs;
            var.val_len = nArcs * sizeof(oid);
            break;
        }
        // These carry no value. val.string stays null from above, which is how SnmpValueText knows
        // to return empty text for the exceptions.
        case ASN_NULL:
        case SNMP_NOSUCHOBJECT:
        case SNMP_NOSUCHINSTANCE:
        case SNMP_ENDOFMIBVIEW:
            break;
        default:
            return false; // opaque, bit strings and the rest: the library's parser
        }
        if (!pValue)
            return false;
    }
    // Linking goes by nVars, not by the container's size, so variables left over from a longer
    // answer stay out of the list. The last one used keeps the null set in the loop.
    for (size_t i = 0; i + 1 < nVars; ++i)
        m_arrVars[i].next_variable = &m_arrVars[i + 1];
    m_pdu.variables = nVars ? &m_arrVars[0] : nullptr;
    return true;
}
