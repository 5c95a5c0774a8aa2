/*
 * Sends SNMP GET, GETNEXT and trap messages to one agent and puts the answers into the caller's
 * table. Query calls QueryOnce, which parses the arguments (PrepareCall), gets a cached SNMPv1
 * channel or opens a library session for the one call, and passes the answer to ReadAnswer. SNMPv3
 * calls hold m_csQuery from their set-up until the library's user cache is cleared, because that
 * cache belongs to the whole process. CallEnd closes or discards what the call used, whichever way
 * it returns.
 */
#include "service/snmp/SnmpRequester.h"

#include "common/settings/ZandrelDoc.h"
#include "platform/EventLog.h"
#include "platform/Paths.h"
#include "service/snmp/SnmpAnswerMatch.h"
#include "service/snmp/SnmpBootCounter.h"
#include "service/snmp/SnmpSessionCache.h"
#include "service/snmp/SnmpValueText.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// One lock for all requesters, because the library's user list and engine times are shared by the
// process. QueryOnce takes it for SNMPv3 calls.
std::recursive_mutex CSnmpRequester::m_csQuery;

void SnmpQueryEntry::SetOid(std::string_view text)
{
    // Longer text is cut to kFieldSize - 1 bytes, which leaves room for the closing zero.
    size_t n = std::min(text.size(), kFieldSize - 1);
    std::memcpy(m_szOid, text.data(), n);
    m_szOid[n] = '\0';
}

void SnmpQueryEntry::SetValue(std::string_view text)
{
    size_t n = std::min(text.size(), kFieldSize - 1);
    std::memcpy(m_szValue, text.data(), n);
    m_szValue[n] = '\0';
}

namespace {

using Arcs = std::vector<unsigned long>;

// sysUpTime.0, snmpTrapOID.0 and snmpTrapEnterprise.0. An SNMPv2 trap must begin with the first
// two, in this order.
const oid kSysUpTime[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
const oid kSnmpTrapOid[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
const oid kSnmpTrapEnterprise[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 3, 0};

std::once_flag g_onceLibrary;
// Numbers the requesters from 1. Unlike an object's address, a number is not given again, so
// sessions left in a thread's cache by a destroyed requester do not pass for a newer one's.
std::atomic<uint64_t> g_nRequesters {0};

void InitLibrary()
{
    // The library reads no configuration and keeps no state files of its own;
    // its messages are not wanted in the service's log.
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_register_loghandler(NETSNMP_LOGHANDLER_NONE, LOG_EMERG);
    // The switches above have to be set before this call, which is where the library would read
    // its configuration files.
    init_snmp("ZandrelSrv");
    // The same identifier names the engine in the boot counter file and in SNMPv3 traps.
    set_exact_engineID(reinterpret_cast<const u_char*>(CSnmpRequester::kEngineId.data()),
                       CSnmpRequester::kEngineId.size());
}

// The address of a numeric IPv4 or IPv6 address text and port; names and
// transport prefixes are refused so that no outside text selects a look-up
// or transport.
bool PeerAddress(const char* pszAddress, int nPort, sockaddr_storage& addr)
{
    std::memset(&addr, 0, sizeof addr);
    auto* p4 = reinterpret_cast<sockaddr_in*>(&addr);
    auto* p6 = reinterpret_cast<sockaddr_in6*>(&addr);
    // inet_pton accepts no scope suffix, so a link-local address ending in "%eth0" fails both
    // attempts.
    if (inet_pton(AF_INET, pszAddress, &p4->sin_addr) == 1) {
        p4->sin_family = AF_INET;
        p4->sin_port = htons(static_cast<uint16_t>(nPort));
        return true;
    }
    if (inet_pton(AF_INET6, pszAddress, &p6->sin6_addr) == 1) {
        p6->sin6_family = AF_INET6;
        p6->sin6_port = htons(static_cast<uint16_t>(nPort));
        return true;
    }
    return false;
}

// The library's peer text for an address PeerAddress accepted.
std::string PeerName(const char* pszAddress, const sockaddr_storage& addr, int nPort)
{
    // The brackets keep the colons of the IPv6 address apart from the one before the port.
    if (addr.ss_family == AF_INET6)
        return std::string("udp6:[") + pszAddress + "]:" + std::to_string(nPort);
    return std::string("udp:") + pszAddress + ':' + std::to_string(nPort);
}

// The local IPv4 address that datagrams to addr leave from (0.0.0.0 when
// there is none): the agent address of an SNMPv1 trap.
in_addr LocalAddressTowards(const sockaddr_storage& addr)
{
    in_addr local {};
    // The agent address field of an SNMPv1 trap has four bytes, so an IPv6 peer gets 0.0.0.0.
    if (addr.ss_family != AF_INET)
        return local;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return local;
    sockaddr_in me {};
    socklen_t len = sizeof me;
    // Connecting a datagram socket sends nothing: the kernel just picks the route and with it the
    // source address, which getsockname then reads.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(sockaddr_in)) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&me), &len) == 0)
        local = me.sin_addr;
    close(fd);
    return local;
}

// Forgets every SNMPv3 user and engine time the library cached during a call,
// so that the next call localises the settings' keys afresh.
void ClearUsmCache()
{
    usmUser* pUser = usm_get_userList();
    while (pUser) {
        // Read before the user is freed, since the link is part of the freed memory.
        usmUser* pNext = pUser->next;
        usm_remove_user(pUser);
        usm_free_user(pUser);
        pUser = pNext;
    }
    free_etimelist();
}

// Whether the returned identifier lets the walk go on: it is greater than the
// requested one, and it shares the requested one's first nDepth arcs and has
// more arcs than that (none need agree when nDepth is 0 or less; none can
// when the request has fewer than nDepth arcs).
bool WalkGoesOn(const Arcs& request, const variable_list& var, int nDepth)
{
    // An agent that returns the same or a smaller identifier would otherwise keep the caller's
    // walk in a circle.
    if (snmp_oid_compare(var.name, var.name_length, request.data(), request.size()) <= 0)
        return false;
    if (nDepth <= 0)
        return true;
    const auto nShared = static_cast<size_t>(nDepth);
    // With nDepth 10 and the request 1.3.6.1.2.1.2.2.1.2, the answer 1.3.6.1.2.1.2.2.1.2.1 goes
    // on, while 1.3.6.1.2.1.2.2.1.3.1 differs in the tenth arc and ends the walk. The size checks
    // come first because std::equal reads nShared arcs from both sides.
    return nShared <= request.size() && var.name_length > nShared
        && std::equal(request.begin(), request.begin() + static_cast<std::ptrdiff_t>(nShared), var.name);
}

// SNMPv3 agents put these markers in place of a single missing value, and the other bindings stay
// valid; an SNMPv1 agent refuses the whole request with an error status instead.
bool IsException(u_char type)
{
    return type == SNMP_NOSUCHOBJECT || type == SNMP_NOSUCHINSTANCE || type == SNMP_ENDOFMIBVIEW;
}

} // namespace

// The SNMPv3 part of one call's session, read from the settings.
struct CSnmpRequester::V3Setup {
    std::string strUser;
    std::string strContext;
    std::string strContextEngineId; // bytes; empty: the agent's own
    int nLevel = SNMP_SEC_LEVEL_NOAUTH;
    int nModel = SNMP_SEC_MODEL_USM;
    // The protocol pointers stay null when the security level does not need them, and
    // SetUpV3Session then copies no key.
    const oid* pAuthProto = nullptr;
    size_t nAuthProtoLen = 0;
    const oid* pPrivProto = nullptr;
    size_t nPrivProtoLen = 0;
    u_char authKey[USM_AUTH_KU_LEN] = {};
    size_t nAuthKeyLen = 0;
    u_char privKey[USM_PRIV_KU_LEN] = {};
    size_t nPrivKeyLen = 0;
    u_char engineId[32] = {}; // the context engine id
    u_char ourEngineId[kEngineId.size()] = {};
};

// An empty strStateDir selects zpath::StateDir(). The boot counter file is left alone until the
// first SNMPv3 call, and m_tStart is the zero point of the uptime that traps report.
CSnmpRequester::CSnmpRequester(DocGetter getDoc, std::string strStateDir)
    : m_getDoc(std::move(getDoc)),
      m_strBootCounterPath(zpath::Join(strStateDir.empty() ? zpath::StateDir() : strStateDir, "snmpv3_boot_counter")),
      m_nId(++g_nRequesters),
      m_tStart(std::chrono::steady_clock::now())
{
    std::call_once(g_onceLibrary, InitLibrary);
}

// Other threads' sessions of this requester close when those threads end or
// need the room.
CSnmpRequester::~CSnmpRequester()
{
    CSnmpSessionCache::ForThisThread().DiscardOwner(m_nId);
}

// Raises the boot counter once per requester: state 0 is not tried yet, 1 is done, -1 is failed. A
// failure is kept, so later SNMPv3 calls of this requester fail without touching the file again.
// The counter has to rise because the engine time starts again from zero, and receivers judge a
// message's age by the two together. The caller holds m_csQuery.
bool CSnmpRequester::StartEngine()
{
    if (m_nEngineState == 0) {
        std::string strError;
        if (RaiseBootCounter(m_strBootCounterPath, kEngineId, m_nEngineBoots, strError))
            m_nEngineState = 1;
        else {
            m_nEngineState = -1;
            m_logOnce.Log("engine", "SNMPv3 queries fail: bad SNMPv3 boot counter file, %s: %s",
                          m_strBootCounterPath.c_str(), strError.c_str());
        }
    }
    return m_nEngineState > 0;
}

// Translates the settings into setup and derives the keys from the passphrases. On false, setup
// may be partly filled and must not be used.
bool CSnmpRequester::PrepareV3(const CZandrelDoc& doc, int nKind, V3Setup& setup)
{
    setup.strUser = doc.m_strSnmpV3User;
    setup.strContext = doc.m_strSnmpV3Context;
    setup.nModel = doc.m_nSnmpV3Model;
    // The size limit protects the copy into the 32 bytes of setup.engineId in SetUpV3Session.
    if (!ParseHexText(doc.m_strSnmpV3EngineId, setup.strContextEngineId)
        || setup.strContextEngineId.size() > sizeof setup.engineId) {
        m_logOnce.Log("settings", "%s", "SNMPv3 queries fail: the context engine id is not hexadecimal");
        return false;
    }
    // A trap speaks for our own engine, so its context is ours. For a query the identifier stays
    // empty and the agent's own is used.
    if (nKind == SNMP_QUERY_TRAP && setup.strContextEngineId.empty())
        setup.strContextEngineId = kEngineId;

    switch (doc.m_nSnmpV3Level) {
    case 1:
        // Without authentication there are no keys to derive, and the protocol settings are not
        // looked at.
        setup.nLevel = SNMP_SEC_LEVEL_NOAUTH;
        return true;
    case 2:
        setup.nLevel = SNMP_SEC_LEVEL_AUTHNOPRIV;
        break;
    case 3:
        setup.nLevel = SNMP_SEC_LEVEL_AUTHPRIV;
        break;
    default:
        m_logOnce.Log("settings", "%s", "SNMPv3 queries fail: unknown security level");
        return false;
    }

    switch (doc.m_nSnmpV3AuthProtocol) {
    case 2:
        setup.pAuthProto = usmHMACMD5AuthProtocol;
        setup.nAuthProtoLen = OID_LENGTH(usmHMACMD5AuthProtocol);
        break;
    case 3:
        setup.pAuthProto = usmHMACSHA1AuthProtocol;
        setup.nAuthProtoLen = OID_LENGTH(usmHMACSHA1AuthProtocol);
        break;
    default:
        m_logOnce.Log("settings", "%s", "SNMPv3 queries fail: the security level needs an authentication protocol");
        return false;
    }
    const std::string& strAuth = doc.m_strSnmpV3AuthPassword;
    // The length goes in as the size of the buffer and comes back as the length of the key, which
    // depends on the hash: 16 bytes for MD5, 20 for SHA-1.
    setup.nAuthKeyLen = sizeof setup.authKey;
    if (generate_Ku(setup.pAuthProto, static_cast<u_int>(setup.nAuthProtoLen),
                    reinterpret_cast<const u_char*>(strAuth.data()), strAuth.size(), setup.authKey, &setup.nAuthKeyLen)
        != SNMPERR_SUCCESS)
        return false; // for example a passphrase shorter than the library allows
    if (setup.nLevel != SNMP_SEC_LEVEL_AUTHPRIV)
        return true;

    switch (doc.m_nSnmpV3PrivProtocol) {
    case 2:
        setup.pPrivProto = usmDESPrivProtocol;
        setup.nPrivProtoLen = OID_LENGTH(usmDESPrivProtocol);
        break;
    case 3:
        m_logOnce.Log("3des", "%s", "SNMPv3 queries fail: privacy protocol 3DES is not available in this build");
        return false;
    case 4:
        setup.pPrivProto = usmAESPrivProtocol;
        setup.nPrivProtoLen = OID_LENGTH(usmAESPrivProtocol);
        break;
#ifdef NETSNMP_DRAFT_BLUMENTHAL_AES_04
    // These two exist when the library was built with the AES draft; otherwise settings 5 and 6
    // end in the default branch.
    case 5:
        setup.pPrivProto = usmAES192PrivProtocol;
        setup.nPrivProtoLen = OID_LENGTH(usmAES192PrivProtocol);
        break;
    case 6:
        setup.pPrivProto = usmAES256PrivProtocol;
        setup.nPrivProtoLen = OID_LENGTH(usmAES256PrivProtocol);
        break;
#endif
    default:
        m_logOnce.Log("settings", "%s", "SNMPv3 queries fail: the security level needs a privacy protocol");
        return false;
    }
    const std::string& strPriv = doc.m_strSnmpV3PrivPassword;
    setup.nPrivKeyLen = sizeof setup.privKey;
    // The privacy passphrase is hashed with the authentication protocol too, as the user-based
    // security model defines it, so pAuthProto is not a slip for pPrivProto.
    return generate_Ku(setup.pAuthProto, static_cast<u_int>(setup.nAuthProtoLen),
                       reinterpret_cast<const u_char*>(strPriv.data()), strPriv.size(), setup.privKey,
                       &setup.nPrivKeyLen)
        == SNMPERR_SUCCESS;
}

// Both log lines of ReadAnswer share this one key per address, so a cut value and a value too big
// for a message count as the same event.
bool CSnmpRequester::FirstOversized(const char* pszAddress)
{
    return m_logOnce.Take(std::string("oversized value from ") + pszAddress);
}

// For a GET or GETNEXT the result tells whether the last entry was answered, not whether all were;
// for a trap, whether it was sent. Entries without an answer keep the texts the caller put in.
bool CSnmpRequester::Query(int nKind, const char* pszAddress, const char* pszCommunity, int nTimeout, int nRetries,
                           int nEntries, int nDepth, SnmpQueryEntry* pTable)
{
    // Stays -1 unless the agent answered with an error status, so a timeout does not lead to the
    // single requests below.
    long nErrorIndex = -1;
    bool bResult =
        QueryOnce(nKind, pszAddress, pszCommunity, nTimeout, nRetries, nEntries, nDepth, pTable, nErrorIndex);
    if (nErrorIndex < 0 || nKind != SNMP_QUERY_GET || nEntries < 2)
        return bResult;
    // The agent refused the whole request for one value: the others one by
    // one. The entry the error names (when it names one) is not asked again.
    for (int i = 0; i < nEntries; ++i) {
        long nIgnored = -1;
        // With three entries and error index 2, entries 0 and 2 are asked alone and entry 1 counts
        // as failed. Index 0 names no entry, so all are asked.
        bResult = i + 1 != nErrorIndex
            && QueryOnce(nKind, pszAddress, pszCommunity, nTimeout, nRetries, 1, nDepth, pTable + i, nIgnored);
    }
    return bResult;
}

// What the steps of one QueryOnce share.
struct CSnmpRequester::Call {
    // QueryOnce fills the fields from here to pTable by position, so their order must match its
    // braces.
    int nKind;
    const char* pszAddress;
    const char* pszCommunity;
    int nEntries;
    int nDepth;
    SnmpQueryEntry* pTable;

    int nPort = 161;
    sockaddr_storage addr {};
    // Points to storage of the calling thread that may hold more elements than nEntries, left from
    // a larger call; loops go by nEntries.
    std::vector<Arcs>* pRequests = nullptr; // the entries' identifiers
    bool bV3 = false;
    std::shared_ptr<const CZandrelDoc> pDoc {}; // for SNMPv3 calls and traps
    Arcs enterprise {1, 3, 6, 1, 3};            // a trap's: "1.3.6.1.3", or the settings' identifier
    u_long nUptime = 0;                         // hundredths of a second since the requester's start

    bool IsTrap() const { return nKind == SNMP_QUERY_TRAP; }
    bool UsesChannel() const { return !bV3 && !IsTrap(); } // an SNMPv1 GET or GETNEXT
    const Arcs& Request(int i) const { return (*pRequests)[static_cast<size_t>(i)]; }
};

namespace {

// Everything the library cached for an SNMPv3 call goes with the call; a
// thread's SNMPv1 channel to the agent stays for its next GET or GETNEXT
// unless the exchange failed.
struct CallEnd {
    void* pSession = nullptr;           // the library's session of a trap or an SNMPv3 call
    CSnmpV1Channel* pChannel = nullptr; // held by the thread's cache
    // True from the start, so that a return before an answer has come discards the channel; a late
    // answer could otherwise meet the next request there.
    bool bFailed = true;
    bool bV3 = false;
    ~CallEnd()
    {
        if (pSession)
            snmp_sess_close(pSession);
        if (pChannel && bFailed)
            CSnmpSessionCache::ForThisThread().Discard(pChannel);
        if (bV3)
            ClearUsmCache();
    }
};

} // namespace

// Checks and parses everything that needs no session, so a bad address or identifier fails before
// any lock is taken or socket opened for the agent.
bool CSnmpRequester::PrepareCall(Call& call)
{
    call.nPort = call.IsTrap() ? 162 : 161;
    if (!PeerAddress(call.pszAddress, call.nPort, call.addr))
        return false;
    // The thread's identifiers keep their room from call to call.
    thread_local std::vector<Arcs> t_requests;
    call.pRequests = &t_requests;
    // The vector grows but never shrinks, because shrinking would free the room of the inner
    // vectors.
    if (t_requests.size() < static_cast<size_t>(call.nEntries))
        t_requests.resize(static_cast<size_t>(call.nEntries));
    for (int i = 0; i < call.nEntries; ++i)
        if (!ParseOidText(call.pTable[i].m_szOid, t_requests[static_cast<size_t>(i)]))
            return false;

    // This one community text selects SNMPv3; user, level and keys then come from the settings.
    call.bV3 = std::strcmp(call.pszCommunity, kSnmpV3Community) == 0;
    if (call.bV3 || call.IsTrap()) {
        // The shared pointer keeps one state of the settings alive for the whole call, even if
        // newer ones take their place meanwhile.
        call.pDoc = m_getDoc ? m_getDoc() : nullptr;
        if (!call.pDoc)
            return false;
    }
    // A configured enterprise identifier that does not parse fails the trap rather than letting it
    // go out under the default 1.3.6.1.3. An empty one keeps the default.
    return !(call.IsTrap() && call.pDoc->m_bTrapEnterprise && !call.pDoc->m_strTrapEnterpriseOid.empty()
             && !ParseOidText(call.pDoc->m_strTrapEnterpriseOid, call.enterprise));
}

// The session receives pointers into v3, not copies, for the names, engine identifiers and
// protocols, so v3 must live until the session has been opened. The keys are copied.
void CSnmpRequester::SetUpV3Session(const Call& call, V3Setup& v3, netsnmp_session& session) const
{
    session.version = SNMP_VERSION_3;
    session.securityName = v3.strUser.data();
    session.securityNameLen = v3.strUser.size();
    session.securityLevel = v3.nLevel;
    session.securityModel = v3.nModel;
    session.contextName = v3.strContext.data();
    session.contextNameLen = v3.strContext.size();
    std::memcpy(v3.engineId, v3.strContextEngineId.data(), v3.strContextEngineId.size());
    if (!v3.strContextEngineId.empty()) {
        session.contextEngineID = v3.engineId;
        session.contextEngineIDLen = v3.strContextEngineId.size();
    }
    if (v3.pAuthProto) {
        session.securityAuthProto = const_cast<oid*>(v3.pAuthProto);
        session.securityAuthProtoLen = v3.nAuthProtoLen;
        std::memcpy(session.securityAuthKey, v3.authKey, v3.nAuthKeyLen);
        session.securityAuthKeyLen = v3.nAuthKeyLen;
    }
    if (v3.pPrivProto) {
        session.securityPrivProto = const_cast<oid*>(v3.pPrivProto);
        session.securityPrivProtoLen = v3.nPrivProtoLen;
        std::memcpy(session.securityPrivKey, v3.privKey, v3.nPrivKeyLen);
        session.securityPrivKeyLen = v3.nPrivKeyLen;
    }
    if (call.IsTrap()) {
        // A trap's authoritative engine is our own: no discovery.
        std::memcpy(v3.ourEngineId, kEngineId.data(), kEngineId.size());
        session.securityEngineID = v3.ourEngineId;
        session.securityEngineIDLen = kEngineId.size();
        session.engineBoots = m_nEngineBoots;
        // The engine time counts whole seconds: an uptime of 12345 hundredths gives 123.
        session.engineTime = static_cast<u_int>(call.nUptime / 100);
        // Enters our own engine in the library's time table. ClearUsmCache empties that table
        // after each SNMPv3 call, so every SNMPv3 trap has to do this again.
        set_enginetime(v3.ourEngineId, kEngineId.size(), session.engineBoots, session.engineTime, TRUE);
    }
}

netsnmp_pdu* CSnmpRequester::NewV1Trap(const Call& call)
{
    netsnmp_pdu* pPdu = snmp_pdu_create(SNMP_MSG_TRAP);
    // Duplicated because snmp_free_pdu frees the enterprise together with the message.
    pPdu->enterprise = snmp_duplicate_objid(call.enterprise.data(), call.enterprise.size());
    pPdu->enterprise_length = call.enterprise.size();
    pPdu->trap_type = SNMP_TRAP_ENTERPRISESPECIFIC;
    // The last arc of the first entry's identifier is the trap number: 1.3.6.1.3.7 gives 7.
    pPdu->specific_type = static_cast<long>(call.Request(0).back());
    pPdu->time = call.nUptime;
    in_addr local = LocalAddressTowards(call.addr);
    std::memcpy(pPdu->agent_addr, &local, sizeof pPdu->agent_addr);
    return pPdu;
}

netsnmp_pdu* CSnmpRequester::NewV3Trap(const Call& call)
{
    netsnmp_pdu* pPdu = snmp_pdu_create(SNMP_MSG_TRAP2);
    snmp_pdu_add_variable(pPdu, kSysUpTime, OID_LENGTH(kSysUpTime), ASN_TIMETICKS, &call.nUptime, sizeof call.nUptime);
    // The length of an identifier as a value is given in bytes, unlike that of a binding's name,
    // which is given in arcs. The first entry's identifier serves as the trap's and appears again
    // as a binding in SendTrap.
    snmp_pdu_add_variable(pPdu, kSnmpTrapOid, OID_LENGTH(kSnmpTrapOid), ASN_OBJECT_ID, call.Request(0).data(),
                          call.Request(0).size() * sizeof(oid));
    return pPdu;
}

bool CSnmpRequester::SendTrap(const Call& call, void* pSession)
{
    netsnmp_pdu* pPdu = call.bV3 ? NewV3Trap(call) : NewV1Trap(call);
    for (int i = 0; i < call.nEntries; ++i) {
        const Arcs& request = call.Request(i);
        snmp_pdu_add_variable(pPdu, request.data(), request.size(), ASN_OCTET_STR, call.pTable[i].m_szValue,
                              std::strlen(call.pTable[i].m_szValue));
    }
    // An SNMPv1 trap has a header field for the enterprise; here it travels as a binding, after
    // the entries.
    if (call.bV3)
        snmp_pdu_add_variable(pPdu, kSnmpTrapEnterprise, OID_LENGTH(kSnmpTrapEnterprise), ASN_OBJECT_ID,
                              call.enterprise.data(), call.enterprise.size() * sizeof(oid));
    // The library frees the message once it is sent; after a failure it is still ours. Success
    // means the datagram left, as traps are not acknowledged.
    if (snmp_sess_send(pSession, pPdu) == 0) {
        snmp_free_pdu(pPdu);
        return false;
    }
    return true;
}

// Fills the table from an answer. Returns whether the last entry got a value, and sets nErrorIndex
// only when the agent reported an error status.
bool CSnmpRequester::ReadAnswer(const Call& call, const netsnmp_pdu& response, long& nErrorIndex)
{
    SnmpQueryEntry* pTable = call.pTable;
    if (response.errstat != SNMP_ERR_NOERROR) {
        // A negative index becomes 0, because Query takes a value below 0 to mean that no error
        // was reported.
        nErrorIndex = std::max(response.errindex, 0L);
        // Logged for a single entry, where nothing is left to split; a GET of several entries is
        // repeated one by one by Query.
        if (response.errstat == SNMP_ERR_TOOBIG && call.nEntries == 1 && !call.IsTrap()
            && FirstOversized(call.pszAddress))
            LogEvent("SNMP value %s of %s is too big for the agent's messages", pTable[0].m_szOid, call.pszAddress);
        return false;
    }

    // An answer to something else than was asked is no answer.
    if (!AnswerMatchesRequest(call.nKind, call.pRequests->data(), static_cast<size_t>(call.nEntries),
                              response.variables))
        return false;

    bool bResult = false;
    const variable_list* pVar = response.variables;
    for (int i = 0; i < call.nEntries; ++i, pVar = pVar ? pVar->next_variable : nullptr) {
        // Reset for each entry, so a value found earlier does not hide that the last entry has
        // none.
        bResult = false;
        if (!pVar || IsException(pVar->type))
            continue; // no answer for this entry
        if (call.nKind == SNMP_QUERY_GETNEXT && !WalkGoesOn(call.Request(i), *pVar, call.nDepth))
            continue;
        const std::string strValue = SnmpValueText(*pVar, pTable[i].m_bHexValue);
        // The identifier's text always fits: at most 128 arcs of ten digits.
        OidText(pVar->name, pVar->name_length, pTable[i].m_szOid, SnmpQueryEntry::kFieldSize);
        if (strValue.size() >= SnmpQueryEntry::kFieldSize && FirstOversized(call.pszAddress))
            LogEvent("SNMP values of %s are cut to %zu bytes (%s has %zu)", call.pszAddress,
                     SnmpQueryEntry::kFieldSize - 1, pTable[i].m_szOid, strValue.size());
        // The entry now holds the returned identifier as well as its value, so the caller can pass
        // the same table to the next GETNEXT to continue the walk.
        pTable[i].SetValue(strValue);
        bResult = true;
    }
    return bResult;
}

bool CSnmpRequester::QueryOnce(int nKind, const char* pszAddress, const char* pszCommunity, int nTimeout, int nRetries,
                               int nEntries, int nDepth, SnmpQueryEntry* pTable, long& nErrorIndex)
{
    // The range test relies on GET being the lowest kind and TRAP the highest.
    if (nKind < SNMP_QUERY_GET || nKind > SNMP_QUERY_TRAP || !pszAddress || !pszCommunity || nEntries <= 0 || !pTable)
        return false;
    Call call {nKind, pszAddress, pszCommunity, nEntries, nDepth, pTable};
    if (!PrepareCall(call))
        return false;
    // Left unlocked for SNMPv1, so those calls run side by side in several threads. Declared
    // before end, it is released after end has cleared the user cache.
    std::unique_lock<std::recursive_mutex> lock(m_csQuery, std::defer_lock);

    // Must outlive the opening of the session, which gets a pointer to this text.
    const std::string strPeer = call.UsesChannel() ? std::string() : PeerName(pszAddress, call.addr, call.nPort);
    // A channel reads only the timeout and the tries of the settings; a
    // library session gets the library's defaults.
    netsnmp_session session {};
    if (!call.UsesChannel())
        snmp_sess_init(&session);
    session.peername = const_cast<char*>(strPeer.c_str());
    // nTimeout is in milliseconds: 500 becomes 500000. Negative timeouts and tries count as 0.
    session.timeout = static_cast<long>(std::max(nTimeout, 0)) * 1000L; // microseconds
    session.retries = std::max(nRetries, 0);
    V3Setup v3;
    const auto tNow = std::chrono::steady_clock::now();
    call.nUptime =
        static_cast<u_long>(std::chrono::duration_cast<std::chrono::milliseconds>(tNow - m_tStart).count() / 10);
    if (call.bV3) {
        // Taken before StartEngine, which reads and changes the engine state.
        lock.lock();
        if (!StartEngine() || !PrepareV3(*call.pDoc, nKind, v3))
            return false;
        SetUpV3Session(call, v3, session);
    } else {
        session.version = SNMP_VERSION_1;
        session.community = reinterpret_cast<u_char*>(const_cast<char*>(pszCommunity));
        session.community_len = std::strlen(pszCommunity);
    }

    CallEnd end;
    end.bV3 = call.bV3;
    if (call.UsesChannel()) {
        // The channel still belongs to the thread's cache, so end may discard it there but never
        // closes it itself.
        end.pChannel = CSnmpSessionCache::ForThisThread().Acquire(
            {m_nId, &call.addr, pszCommunity, session.timeout, session.retries});
        if (!end.pChannel)
            return false;
    } else if (!(end.pSession = snmp_sess_open(&session))) // SNMPv3: discovers the agent's engine
        return false;
    if (call.IsTrap())
        return SendTrap(call, end.pSession);

    const int nCommand = nKind == SNMP_QUERY_GET ? SNMP_MSG_GET : SNMP_MSG_GETNEXT;
    const netsnmp_pdu* pResponse = nullptr;                                                // the answer
    // Frees an answer that came through a library session. A channel's answer is not put in here,
    // as it is not ours to free.
    std::unique_ptr<netsnmp_pdu, void (*)(netsnmp_pdu*)> response(nullptr, snmp_free_pdu); // a session's answer
    if (end.pChannel)
        pResponse = end.pChannel->Exchange(nCommand, pszCommunity, call.pRequests->data(),
                                           static_cast<size_t>(nEntries), session.retries);
    else {
        netsnmp_pdu* pPdu = snmp_pdu_create(nCommand);
        for (int i = 0; i < nEntries; ++i)
            snmp_add_null_var(pPdu, call.Request(i).data(), call.Request(i).size());
        netsnmp_pdu* pSessionResponse = nullptr;
        if (snmp_sess_synch_response(end.pSession, pPdu, &pSessionResponse) == STAT_SUCCESS)
            pResponse = pSessionResponse;
        // Taken over whatever the status was, so an answer delivered along with a failure is freed
        // too.
        response.reset(pSessionResponse);
    }
    // A report is the SNMPv3 engine's complaint, for example about an unknown user or a wrong
    // digest, and holds no requested values.
    if (!pResponse || pResponse->command == SNMP_MSG_REPORT)
        return false;
    // Set before the contents are judged: an error status or bindings that do not match fail the
    // query but leave the channel in the cache.
    end.bFailed = false; // an answer came: the session serves the next request
    return ReadAnswer(call, *pResponse, nErrorIndex);
}
