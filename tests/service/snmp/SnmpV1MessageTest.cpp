// The SNMPv1 request builder and answer reader against the library's own
// message builder and parser: the same request bytes, and the same answer
// fields and value texts, for every value type the reader takes; the others
// are left to the library.
#include "service/snmp/SnmpV1Message.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <net-snmp/library/snmp_impl.h>
#include <string>
#include <vector>

#include "service/snmp/SnmpValueText.h"

namespace {

using Arcs = std::vector<unsigned long>;

// The storage comes from malloc because both builders may reallocate it through p and nSize, and
// the destructor frees whatever block p holds at the end.
struct Buffer {
    u_char* p = static_cast<u_char*>(std::malloc(64));
    size_t nSize = 64; // small: both builders must grow it
    ~Buffer() { std::free(p); }
    // Both builders fill the buffer from its end towards its start, so a message of n bytes is the
    // tail: in a 64-byte buffer, 43 bytes lie at offsets 21 to 63.
    std::vector<u_char> Last(size_t n) const { return {p + nSize - n, p + nSize}; }
};

// The session only borrows the characters of strCommunity, so the caller's string must outlive
// every use of the session. The length is set explicitly, which lets an empty community work as
// well.
netsnmp_session Settings(std::string& strCommunity, long nVersion)
{
    netsnmp_session session;
    snmp_sess_init(&session);
    session.version = nVersion;
    session.community = reinterpret_cast<u_char*>(strCommunity.data());
    session.community_len = strCommunity.size();
    return session;
}

// The message the library builds for pPdu (which it frees).
std::vector<u_char> LibraryMessage(netsnmp_pdu* pPdu, std::string strCommunity, long nVersion = SNMP_VERSION_1)
{
    netsnmp_session session = Settings(strCommunity, nVersion);
    // The library refuses to build when the PDU and the session name different versions.
    pPdu->version = nVersion;
    Buffer buffer;
    size_t nOffset = 0;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value;
    // after a failure the PDU is still freed below.
    EXPECT_EQ(snmp_build(&buffer.p, &buffer.nSize, &nOffset, &session, pPdu), SNMPERR_SUCCESS);
    snmp_free_pdu(pPdu);
    return buffer.Last(nOffset);
}

TEST(SnmpV1Message, RequestsAreTheLibrarysBytes)
{
    // Each arc of 2^32-1 takes five base-128 bytes. The first two arcs must be small ones, as they
    // share one byte: 40 * 1 + 3 = 43.
    Arcs longest(MAX_OID_LEN, 4294967295ul);
    longest[0] = 1;
    longest[1] = 3;
    // The cases cover one name and several, an empty community and length fields of more than one
    // byte. The arcs 128, 16384, 2097152 and 268435456 are 2^7, 2^14, 2^21 and 2^28, the first
    // values that need two, three, four and five bytes.
    const struct {
        int nCommand;
        std::string strCommunity;
        std::vector<Arcs> names;
    } cases[] = {
        {SNMP_MSG_GETNEXT, "public", {{1, 3, 6, 1, 2, 1, 17, 4, 3, 1, 1}}},
        {SNMP_MSG_GET,
         "public@20",
         {{1, 3, 6, 1, 2, 1, 1, 5, 0}, {1, 3, 6, 1, 2, 1, 1, 2, 0}, {1, 3, 6, 1, 2, 1, 1, 1, 0}}},
        {SNMP_MSG_GETNEXT, "", {{1, 3, 6, 1, 2, 1, 17, 7, 1, 2, 2, 1, 2, 1, 0, 22, 227, 32, 0, 200}}},
        {SNMP_MSG_GET, std::string(300, 'c'), {longest, {1, 3, 128, 16384, 2097152, 268435456}}},
    };
    for (const auto& c : cases) {
        netsnmp_pdu* pPdu = snmp_pdu_create(c.nCommand);
        for (const Arcs& name : c.names)
            snmp_add_null_var(pPdu, name.data(), name.size());
        // The library chose this id when it created the PDU. It must be read before LibraryMessage
        // frees the PDU, and the request must carry the same id for the bytes to match.
        const long nRequestId = pPdu->reqid;
        const std::vector<u_char> expected = LibraryMessage(pPdu, c.strCommunity);

        Buffer buffer;
        size_t nLength = 0;
        ASSERT_TRUE(BuildSnmpV1Request(buffer.p, buffer.nSize, nLength, c.nCommand, nRequestId, c.strCommunity,
                                       c.names.data(), c.names.size()));
        EXPECT_EQ(buffer.Last(nLength), expected) << c.strCommunity;
    }
}

// An answer carrying one variable of each kind the reader takes.
netsnmp_pdu* AnswerOfEveryType(long nRequestId)
{
    netsnmp_pdu* pPdu = snmp_pdu_create(SNMP_MSG_RESPONSE);
    pPdu->reqid = nRequestId;
    // The error status (2) and index (3) differ from zero and from each other, so a skipped or
    // swapped field shows.
    pPdu->errstat = SNMP_ERR_NOSUCHNAME;
    pPdu->errindex = 3;
    // The library copies name and value into the PDU, so the locals here may end with the
    // function. The order of the calls is the order of the variables in the message.
    auto add = [pPdu](std::vector<unsigned long> name, u_char type, const void* pValue, size_t nLength) {
        snmp_pdu_add_variable(pPdu, name.data(), name.size(), type, pValue, nLength);
    };
    // Negative, to check the sign extension: the value travels as the three bytes FE 1D C0.
    const long nNegative = -123456;
    // With its top bit set this travels as 00 FF FF FF FF, five bytes for a 32-bit value, and must
    // not be read as negative.
    const u_long nCounter = 4294967295ul;
    // High half first; the halves differ, so swapping them would change the value.
    const counter64 big {0x12345678, 0x9ABCDEF0};
    const u_char address[4] = {10, 77, 13, 200};
    const std::string strShort = "Zandrel bench switch";
    // Long enough that the length fields of the string and of the whole message take more than one
    // byte.
    const std::string strLong(1200, 'x');
    const u_char mac[6] = {0x00, 0x16, 0xE3, 0x20, 0x00, 0x0A};
    const oid sysObjectId[] = {1, 3, 6, 1, 4, 1, 8072, 3, 2, 10};
    add({1, 3, 6, 1, 2, 1, 2, 2, 1, 8, 1}, ASN_INTEGER, &nNegative, sizeof nNegative);
    add({1, 3, 6, 1, 2, 1, 2, 2, 1, 10, 1}, ASN_COUNTER, &nCounter, sizeof nCounter);
    add({1, 3, 6, 1, 2, 1, 2, 2, 1, 5, 1}, ASN_GAUGE, &nCounter, sizeof nCounter);
    add({1, 3, 6, 1, 2, 1, 1, 3, 0}, ASN_TIMETICKS, &nCounter, sizeof nCounter);
    add({1, 3, 6, 1, 2, 1, 31, 1, 1, 1, 6, 1}, ASN_COUNTER64, &big, sizeof big);
    add({1, 3, 6, 1, 2, 1, 4, 20, 1, 1, 10, 77, 13, 200}, ASN_IPADDRESS, address, sizeof address);
    add({1, 3, 6, 1, 2, 1, 1, 1, 0}, ASN_OCTET_STR, strShort.data(), strShort.size());
    add({1, 3, 6, 1, 2, 1, 1, 4, 0}, ASN_OCTET_STR, strLong.data(), strLong.size());
    add({1, 3, 6, 1, 2, 1, 17, 4, 3, 1, 1, 0, 22, 227, 32, 0, 10}, ASN_OCTET_STR, mac, sizeof mac);
    add({1, 3, 6, 1, 2, 1, 1, 6, 0}, ASN_OCTET_STR, "", 0);
    // The value's length is in bytes, while the length of a name counts arcs.
    add({1, 3, 6, 1, 2, 1, 1, 2, 0}, ASN_OBJECT_ID, sysObjectId, sizeof sysObjectId);
    add({1, 3, 6, 1, 2, 1, 1, 7, 0}, ASN_NULL, nullptr, 0);
    add({1, 3, 6, 1, 2, 1, 1, 8, 0}, SNMP_NOSUCHOBJECT, nullptr, 0);
    add({1, 3, 6, 1, 2, 1, 1, 9, 0}, SNMP_NOSUCHINSTANCE, nullptr, 0);
    add({1, 3, 6, 1, 2, 1, 1, 10, 0}, SNMP_ENDOFMIBVIEW, nullptr, 0);
    return pPdu;
}

// The library's reading of a message.
std::unique_ptr<netsnmp_pdu, void (*)(netsnmp_pdu*)> LibraryAnswer(std::vector<u_char> message)
{
    // Zeroed memory, so that snmp_free_pdu finds null pointers for whatever a failed parse did not
    // fill in.
    std::unique_ptr<netsnmp_pdu, void (*)(netsnmp_pdu*)> pPdu(
        static_cast<netsnmp_pdu*>(std::calloc(1, sizeof(netsnmp_pdu))), snmp_free_pdu);
    u_char community[COMMUNITY_MAX_LEN];
    // Goes in as the room in community and comes back as the length found.
    size_t nCommunity = sizeof community;
    size_t nLength = message.size();
    // Returns the start of the PDU behind the community and lowers nLength to the bytes left,
    // which is where snmp_pdu_parse goes on.
    u_char* pData = snmp_comstr_parse(message.data(), &nLength, community, &nCommunity, &pPdu->version);
    EXPECT_NE(pData, nullptr);
    EXPECT_EQ(snmp_pdu_parse(pPdu.get(), pData, &nLength), 0);
    return pPdu;
}

TEST(SnmpV1Message, AnswersReadAsTheLibraryReadsThem)
{
    // One object takes all the answers below, so each Read must replace what the one before it
    // left.
    CSnmpV1Answer answer;
    for (long nVersion : {SNMP_VERSION_1, SNMP_VERSION_2c}) {
        const std::vector<u_char> message = LibraryMessage(AnswerOfEveryType(4242 + nVersion), "public", nVersion);
        const auto pExpected = LibraryAnswer(message);
        ASSERT_TRUE(answer.Read(message.data(), message.size()));
        const netsnmp_pdu& pdu = answer.Pdu();
        EXPECT_EQ(pdu.version, nVersion);
        EXPECT_EQ(pdu.command, SNMP_MSG_RESPONSE);
        EXPECT_EQ(pdu.reqid, 4242 + nVersion);
        EXPECT_EQ(pdu.errstat, SNMP_ERR_NOSUCHNAME);
        EXPECT_EQ(pdu.errindex, 3);
        size_t nVars = 0;
        const netsnmp_variable_list* pWant = pExpected->variables;
        // Both lists are walked in step: the ASSERT stops before a null pWant is used if the
        // library's list is shorter, and the check after the loop finds it longer.
        for (const netsnmp_variable_list* pVar = pdu.variables; pVar; pVar = pVar->next_variable, ++nVars) {
            ASSERT_NE(pWant, nullptr);
            const std::string strName = OidText(pWant->name, pWant->name_length);
            EXPECT_EQ(OidText(pVar->name, pVar->name_length), strName);
            EXPECT_EQ(pVar->type, pWant->type) << strName;
            EXPECT_EQ(pVar->val_len, pWant->val_len) << strName;
            for (bool bHex : {false, true})
                EXPECT_EQ(SnmpValueText(*pVar, bHex), SnmpValueText(*pWant, bHex)) << strName;
            pWant = pWant->next_variable;
        }
        // One for each add call in AnswerOfEveryType; comparing pairs alone would not notice a
        // variable absent from both lists.
        EXPECT_EQ(nVars, 15u);
        EXPECT_EQ(pWant, nullptr);
    }

    // A shorter answer after a longer one: only its own variables.
    netsnmp_pdu* pShort = snmp_pdu_create(SNMP_MSG_RESPONSE);
    const long nValue = 7;
    const oid name[] = {1, 3, 6, 1, 2, 1, 17, 4, 3, 1, 3, 0, 22, 227, 32, 0, 1};
    snmp_pdu_add_variable(pShort, name, OID_LENGTH(name), ASN_INTEGER, &nValue, sizeof nValue);
    const std::vector<u_char> message = LibraryMessage(pShort, "public");
    ASSERT_TRUE(answer.Read(message.data(), message.size()));
    ASSERT_NE(answer.Pdu().variables, nullptr);
    EXPECT_EQ(answer.Pdu().variables->next_variable, nullptr);
    EXPECT_EQ(SnmpValueText(*answer.Pdu().variables, false), "7");
}

// Value types the reader does not take, SNMPv3 messages and broken or cut
// messages are left to the library.
TEST(SnmpV1Message, LeavesTheRestToTheLibrary)
{
    CSnmpV1Answer answer;
    netsnmp_pdu* pOpaque = snmp_pdu_create(SNMP_MSG_RESPONSE);
    const oid name[] = {1, 3, 6, 1, 4, 1, 2021, 10, 1, 6, 1};
    // The library builds this message without error, so it is the value's type that Read has to
    // turn down.
    snmp_pdu_add_variable(pOpaque, name, OID_LENGTH(name), ASN_OPAQUE, "\x9f\x78\x04\x3f\x80\x00\x00", 7);
    const std::vector<u_char> opaque = LibraryMessage(pOpaque, "public");
    EXPECT_FALSE(answer.Read(opaque.data(), opaque.size()));

    const std::vector<u_char> whole = LibraryMessage(AnswerOfEveryType(1), "public");
    // The cuts run from nothing at all to a message that lacks just its last byte, where the
    // headers are whole and only the lengths they state give the cut away.
    for (size_t n : {size_t {0}, size_t {1}, size_t {10}, whole.size() / 2, whole.size() - 1})
        EXPECT_FALSE(answer.Read(whole.data(), n)) << n;
    std::vector<u_char> wrongVersion = whole;
    wrongVersion[6] = 3; // the version integer's value, after the message and integer headers
    // Confirms the offset: the 1200-byte string makes the message header four bytes long (tag, 82,
    // two length bytes), the integer's tag and length follow, and its value is at 4 + 2 = 6. A
    // message under 256 bytes would have a shorter header and move it.
    ASSERT_EQ(whole[6], SNMP_VERSION_1);
    EXPECT_FALSE(answer.Read(wrongVersion.data(), wrongVersion.size()));
    const u_char garbage[] = {0x01, 0x02, 0x03};
    EXPECT_FALSE(answer.Read(garbage, sizeof garbage));
}

} // namespace
