#include "service/scan/discovery/ProbeDatagrams.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kTagInteger = 0x02;
constexpr uint8_t kTagOctetString = 0x04;
constexpr uint8_t kTagNull = 0x05;
constexpr uint8_t kTagSequence = 0x30;
constexpr uint8_t kTagGetRequest = 0xA0;
constexpr uint8_t kTagGetResponse = 0xA2;
constexpr uint8_t kTagReport = 0xA8;

// sysObjectID.0 as a BER object identifier body.
constexpr uint8_t kSysObjectId0[] = {0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x02, 0x00};

// Bytes the BER length field of a content of n bytes takes.
size_t LengthFieldSize(size_t n)
{
    if (n < 0x80)
        return 1;
    size_t nBytes = 0;
    for (size_t v = n; v != 0; v >>= 8)
        ++nBytes;
    return 1 + nBytes;
}

void PutLength(std::vector<uint8_t>& out, size_t n)
{
    if (n < 0x80) {
        out.push_back(static_cast<uint8_t>(n));
        return;
    }
    size_t nBytes = LengthFieldSize(n) - 1;
    out.push_back(static_cast<uint8_t>(0x80 | nBytes));
    for (size_t i = nBytes; i-- > 0;)
        out.push_back(static_cast<uint8_t>(n >> (8 * i)));
}

// The request id as a two's complement INTEGER in the fewest of 1 to 4 bytes.
void PutInteger(std::vector<uint8_t>& out, int32_t nValue)
{
    size_t nBytes = 4;
    if (nValue >= -128 && nValue <= 127)
        nBytes = 1;
    else if (nValue >= -32768 && nValue <= 32767)
        nBytes = 2;
    else if (nValue >= -8388608 && nValue <= 8388607)
        nBytes = 3;
    out.push_back(kTagInteger);
    out.push_back(static_cast<uint8_t>(nBytes));
    auto u = static_cast<uint32_t>(nValue);
    for (size_t i = nBytes; i-- > 0;)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// A reader of BER elements within [p, end).
class CBerReader {
public:
    CBerReader(const uint8_t* p, size_t n)
        : m_p(p),
          m_pEnd(p + n)
    {
    }

    bool AtEnd() const { return m_p == m_pEnd; }

    // Reads one element's tag and content; false when it does not fit.
    bool Next(uint8_t& nTag, CBerReader& content)
    {
        if (m_pEnd - m_p < 2)
            return false;
        nTag = *m_p++;
        size_t nLength = *m_p++;
        if (nLength & 0x80) {
            size_t nBytes = nLength & 0x7F;
            if (nBytes == 0 || nBytes > 2 || static_cast<size_t>(m_pEnd - m_p) < nBytes)
                return false;
            nLength = 0;
            for (size_t i = 0; i < nBytes; ++i)
                nLength = (nLength << 8) | *m_p++;
        }
        if (static_cast<size_t>(m_pEnd - m_p) < nLength)
            return false;
        content = CBerReader(m_p, nLength);
        m_p += nLength;
        return true;
    }

    bool Expect(uint8_t nWanted, CBerReader& content)
    {
        uint8_t nTag = 0;
        return Next(nTag, content) && nTag == nWanted;
    }

    // An INTEGER that fits 32 bits with sign.
    bool Integer(int32_t& nValue)
    {
        CBerReader content(nullptr, 0);
        if (!Expect(kTagInteger, content))
            return false;
        size_t n = content.m_pEnd - content.m_p;
        if (n == 0 || n > 4)
            return false;
        uint32_t u = (content.m_p[0] & 0x80) ? 0xFFFFFFFFu : 0;
        for (size_t i = 0; i < n; ++i)
            u = (u << 8) | content.m_p[i];
        nValue = static_cast<int32_t>(u);
        return true;
    }

    bool OctetString(std::string& str)
    {
        CBerReader content(nullptr, 0);
        if (!Expect(kTagOctetString, content))
            return false;
        str.assign(reinterpret_cast<const char*>(content.m_p), content.m_pEnd - content.m_p);
        return true;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_pEnd;
};

// SEQUENCE { version 0, community, GetResponse { id, status, index, bindings } }
// with the message SEQUENCE already opened.
ProbeAnswer ReadV1Response(CBerReader& message)
{
    ProbeAnswer answer;
    CBerReader pdu(nullptr, 0), bindings(nullptr, 0);
    int32_t nErrorStatus = 0, nErrorIndex = 0;
    if (!message.OctetString(answer.strCommunity) || !message.Expect(kTagGetResponse, pdu) || !message.AtEnd())
        return {};
    if (!pdu.Integer(answer.nRequestId) || !pdu.Integer(nErrorStatus) || !pdu.Integer(nErrorIndex)
        || !pdu.Expect(kTagSequence, bindings) || !pdu.AtEnd())
        return {};
    answer.nKind = ProbeAnswer::V1Response;
    return answer;
}

// The rest of an SNMPv3 message after its version: header data, security
// parameters and a plain scoped PDU holding a Report.
ProbeAnswer ReadV3Report(CBerReader& message)
{
    CBerReader header(nullptr, 0), scoped(nullptr, 0), pdu(nullptr, 0);
    int32_t nMessageId = 0, nMaxSize = 0, nModel = 0;
    std::string strFlags, strSecurity, strEngine, strContext;
    if (!message.Expect(kTagSequence, header) || !header.Integer(nMessageId) || !header.Integer(nMaxSize)
        || !header.OctetString(strFlags) || !header.Integer(nModel) || !header.AtEnd())
        return {};
    if (nMessageId != kProbeV3MessageId || strFlags.size() != 1)
        return {};
    if (!message.OctetString(strSecurity) || !message.Expect(kTagSequence, scoped) || !message.AtEnd())
        return {};
    if (!scoped.OctetString(strEngine) || !scoped.OctetString(strContext) || !scoped.Expect(kTagReport, pdu)
        || !scoped.AtEnd())
        return {};
    ProbeAnswer answer;
    answer.nKind = ProbeAnswer::V3Report;
    return answer;
}

} // namespace

const std::array<uint8_t, 60> kProbeV3 = {
    0x30, 0x3A,                   // SEQUENCE of 58 bytes
    0x02, 0x01, 0x03,             // msgVersion 3
    0x30, 0x0F,                   // msgGlobalData
    0x02, 0x03, 0x01, 0x00, 0x00, //   msgID 65536
    0x02, 0x02, 0x10, 0x00,       //   msgMaxSize 4096
    0x04, 0x01, 0x04,             //   msgFlags: reportable
    0x02, 0x01, 0x03,             //   msgSecurityModel: user-based
    0x04, 0x10,                   // msgSecurityParameters, 16 bytes
    0x30, 0x0E,                   //   UsmSecurityParameters
    0x04, 0x00,                   //     engine id, empty
    0x02, 0x01, 0x00,             //     engine boots 0
    0x02, 0x01, 0x00,             //     engine time 0
    0x04, 0x00,                   //     user name, empty
    0x04, 0x00,                   //     authentication parameters
    0x04, 0x00,                   //     privacy parameters
    0x30, 0x12,                   // ScopedPDU
    0x04, 0x00,                   //   context engine id, empty
    0x04, 0x00,                   //   context name, empty
    0xA0, 0x0C,                   //   GetRequest-PDU
    0x02, 0x02, 0x34, 0x26,       //     request id 13350
    0x02, 0x01, 0x00,             //     error-status 0
    0x02, 0x01, 0x00,             //     error-index 0
    0x30, 0x00,                   //     variable-bindings, empty
};

size_t BuildProbeV1(uint8_t* pBuffer, std::string_view strCommunity, int32_t nRequestId)
{
    // The PDU: request id, error-status, error-index, one binding of
    // sysObjectID.0 to NULL.
    std::vector<uint8_t> pdu;
    PutInteger(pdu, nRequestId);
    pdu.insert(pdu.end(), {kTagInteger, 0x01, 0x00, kTagInteger, 0x01, 0x00});
    pdu.insert(pdu.end(), {kTagSequence, 0x0E, kTagSequence, 0x0C, 0x06, sizeof kSysObjectId0});
    pdu.insert(pdu.end(), std::begin(kSysObjectId0), std::end(kSysObjectId0));
    pdu.insert(pdu.end(), {kTagNull, 0x00});

    const size_t nCommunity = strCommunity.size();
    const size_t nMessage =
        3 + 1 + LengthFieldSize(nCommunity) + nCommunity + 1 + LengthFieldSize(pdu.size()) + pdu.size();
    if (nCommunity > kProbeBufferSize || 1 + LengthFieldSize(nMessage) + nMessage > kProbeBufferSize)
        return 0;

    std::vector<uint8_t> out;
    out.reserve(kProbeBufferSize);
    out.push_back(kTagSequence);
    PutLength(out, nMessage);
    out.insert(out.end(), {kTagInteger, 0x01, 0x00});
    out.push_back(kTagOctetString);
    PutLength(out, nCommunity);
    out.insert(out.end(), strCommunity.begin(), strCommunity.end());
    out.push_back(kTagGetRequest);
    PutLength(out, pdu.size());
    out.insert(out.end(), pdu.begin(), pdu.end());
    std::memcpy(pBuffer, out.data(), out.size());
    return out.size();
}

ProbeAnswer ParseProbeAnswer(const uint8_t* pData, size_t nLength)
{
    CBerReader datagram(pData, nLength);
    CBerReader message(nullptr, 0);
    int32_t nVersion = -1;
    if (!datagram.Expect(kTagSequence, message) || !datagram.AtEnd() || !message.Integer(nVersion))
        return {};
    if (nVersion == 0)
        return ReadV1Response(message);
    if (nVersion == 3)
        return ReadV3Report(message);
    return {};
}
