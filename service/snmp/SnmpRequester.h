#pragma once
// The SNMP query object: every SNMP GET, walk step and trap of the service
// goes through CSnmpRequester::Query, over net-snmp's single-session API.
//
// SNMPv1 calls (any community) run in parallel. A GET or GETNEXT goes
// through the calling thread's channel to the agent (CSnmpSessionCache,
// CSnmpV1Channel), so a walk or a pass over an agent opens one socket; traps
// open a session per call.
// SNMPv3 calls (the marker community "SNMP/V3") use the settings' user and
// are serialised by m_csQuery for their whole length, because the library's
// SNMPv3 user table and engine times are process-wide; each opens its own
// session, and the users and engine times it cached are cleared at its end,
// so that a change of the settings' user or keys counts from the next call.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EventLog.h"

class CZandrelDoc;
struct snmp_pdu;     // the library's message
struct snmp_session; // and session

// One row of the table a caller passes to Query.
struct SnmpQueryEntry {
    static constexpr size_t kFieldSize = 1408; // the longest identifier text and its NUL

    uint8_t m_nFlag = 0;             // the caller's own mark, cleared before a walk; Query never reads it
    char m_szOid[kFieldSize] = {};   // dotted decimal: the request in, the returned identifier out
    char m_szValue[kFieldSize] = {}; // the printable value out; for a trap, the value to send
    // Set by the caller for columns that hold MAC addresses (or other binary
    // octet strings): the value then comes back as hexadecimal digits even
    // when every byte happens to be printable.
    bool m_bHexValue = false;

    // Both cut the text to kFieldSize - 1 bytes and terminate it.
    void SetOid(std::string_view text);
    void SetValue(std::string_view text);
};

// Query kinds.
enum : int {
    SNMP_QUERY_GET = 0,
    SNMP_QUERY_GETNEXT = 1,
    SNMP_QUERY_TRAP = 2
};

// The community text that selects SNMPv3 with the settings' user.
inline constexpr const char* kSnmpV3Community = "SNMP/V3";

class CSnmpRequester {
public:
    using DocGetter = std::function<std::shared_ptr<const CZandrelDoc>()>;

    // getDoc returns the settings snapshot in force; SNMPv3 calls read it once
    // per call. strStateDir holds "snmpv3_boot_counter" (default: the
    // service's state folder).
    explicit CSnmpRequester(DocGetter getDoc, std::string strStateDir = {});
    virtual ~CSnmpRequester();

    CSnmpRequester(const CSnmpRequester&) = delete;
    CSnmpRequester& operator=(const CSnmpRequester&) = delete;

    // One operation on nEntries identifiers of pTable, sent to pszAddress
    // (numeric IPv4 or IPv6) on port 161, or 162 for a trap:
    //   kind 0: one GET of all identifiers; kind 1: one GETNEXT step of all of
    //   them; kind 2: a trap carrying all of them (entry 0's identifier is the
    //   notification identifier; each entry's value goes as an octet string).
    // nTimeout is the wait per try in milliseconds, nRetries the further tries.
    // nDepth (kind 1): the number of leading arcs the returned identifier must
    // share with the requested one for the walk to go on.
    // Returns true when an answer was processed and, for kind 1, the walk goes
    // on; the result is that of the last entry. An entry whose answer is an
    // exception (noSuchObject, noSuchInstance, endOfMibView), or whose walk
    // ends, keeps what it held.
    // An answer that does not match the request (its request id; one binding
    // per entry; for a GET the identifiers asked, in order) is no answer:
    // false, and the table keeps what it held.
    // A GET of several identifiers that the agent answers with an error (one
    // value too big for its message, or missing for an SNMPv1 agent) is asked
    // again one identifier at a time, so one bad value blanks no other. A
    // value longer than the field is cut. The first such value of each
    // device (cut, or too big for the agent to send) is logged.
    bool Query(int nKind, const char* pszAddress, const char* pszCommunity, int nTimeout, int nRetries, int nEntries,
               int nDepth, SnmpQueryEntry* pTable);

    // The local SNMPv3 engine identifier: the bytes of the text "Zandrel".
    static constexpr std::string_view kEngineId = "Zandrel";

private:
    using Arcs = std::vector<unsigned long>;
    struct V3Setup;
    struct Call;

    // One operation as Query describes it, without the retry. nErrorIndex is
    // set to the error index of an error answer (0 when it names no entry),
    // and stays -1 otherwise.
    bool QueryOnce(int nKind, const char* pszAddress, const char* pszCommunity, int nTimeout, int nRetries,
                   int nEntries, int nDepth, SnmpQueryEntry* pTable, long& nErrorIndex);
    // Its steps. PrepareCall reads the peer's address, the entries'
    // identifiers and, for an SNMPv3 call or a trap, the settings (with the
    // trap's enterprise); false when one of them is unusable.
    bool PrepareCall(Call& call);
    // The settings' user, keys and context into the session; for a trap our
    // own engine as the authoritative one.
    void SetUpV3Session(const Call& call, V3Setup& v3, snmp_session& session) const;
    // A trap: the SNMPv1 or the SNMPv3 heading, then the entries' values as
    // octet strings (and, for SNMPv3, the enterprise).
    static snmp_pdu* NewV1Trap(const Call& call);
    static snmp_pdu* NewV3Trap(const Call& call);
    static bool SendTrap(const Call& call, void* pSession);
    // The answer's values into the entries; the result is that of the last.
    bool ReadAnswer(const Call& call, const snmp_pdu& response, long& nErrorIndex);
    // True the first time a device sends (or cannot send) a value longer
    // than the field: one log line per device.
    bool FirstOversized(const char* pszAddress);

    bool StartEngine();
    bool PrepareV3(const CZandrelDoc& doc, int nKind, V3Setup& setup);

    DocGetter m_getDoc;
    std::string m_strBootCounterPath;
    // Tells this requester's cached sessions from those of others.
    const uint64_t m_nId;

    // Held for the whole of every SNMPv3 call of every requester.
    static std::recursive_mutex m_csQuery;

    // The engine's boot counter, raised once when this requester makes its
    // first SNMPv3 call (the service makes one requester per process).
    // Guarded by m_csQuery.
    int m_nEngineState = 0; // 0 not started, 1 running, -1 unusable
    uint32_t m_nEngineBoots = 0;
    // Start of this requester: the engine time of our traps and their uptime.
    std::chrono::steady_clock::time_point m_tStart;
    // Each SNMPv3 fault ("engine", "3des", "settings") and each device's
    // oversized value is logged once.
    CLogOnce m_logOnce;
};
