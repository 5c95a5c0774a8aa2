#pragma once
// The hand-built SNMP datagrams with which discovery and availability find
// out quickly which addresses have an agent, and the reading of the answers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Every probe and every answer read fits this buffer.
inline constexpr size_t kProbeBufferSize = 1024;
inline constexpr uint16_t kSnmpAgentPort = 161;

// Request ids of the SNMPv1 probes: every batch starts at the first and ends
// before the limit.
inline constexpr int32_t kFirstProbeRequestId = 1000;
inline constexpr int32_t kProbeRequestIdLimit = 32767;

// Writes the SNMPv1 GetRequest for sysObjectID.0 with the community and the
// request id into pBuffer (kProbeBufferSize bytes) and returns its length.
// Lengths above 127 take the long BER form; a community whose probe would
// not fit the buffer yields 0 and nothing is written.
size_t BuildProbeV1(uint8_t* pBuffer, std::string_view strCommunity, int32_t nRequestId);

// The SNMPv3 probe: an engine-discovery GetRequest (no user, reportable),
// message id kProbeV3MessageId.
inline constexpr int32_t kProbeV3MessageId = 65536;
extern const std::array<uint8_t, 60> kProbeV3;

// What an answer to a probe turned out to be.
struct ProbeAnswer {
    enum Kind {
        None,       // not an answer to a probe
        V1Response, // SNMPv1 GetResponse: nRequestId and strCommunity are set
        V3Report,   // SNMPv3 Report to the probe's message id
    };
    Kind nKind = None;
    int32_t nRequestId = 0;
    std::string strCommunity;
};

// Reads a datagram: only a well-formed SNMPv1 GetResponse or an SNMPv3
// Report carrying the probe's message id count; anything else is None.
ProbeAnswer ParseProbeAnswer(const uint8_t* pData, size_t nLength);
