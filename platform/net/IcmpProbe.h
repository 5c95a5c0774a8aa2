#pragma once
// ICMP echo probes for trace route: the probe datagram, the Internet checksum
// and the reader of the answers that come back on a raw ICMP socket. A
// received datagram counts only when it is an ICMP answer that carries (echo
// reply) or quotes (time exceeded, destination unreachable) the identifier and
// sequence number of one of our probes; every length is checked before it is
// read.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zicmp {

// Length of a probe: a 20-byte IPv4 header and a 48-byte echo request.
inline constexpr int kProbeLength = 68;

// The ones'-complement checksum of RFC 1071 over nBytes bytes: 16-bit words
// summed, an odd last byte added alone (as if followed by a zero byte),
// carries folded twice, complemented. The result is in the byte order of the
// data, ready to be copied into the packet.
uint16_t InternetChecksum(const uint8_t* pData, size_t nBytes);

// The next number of the process's 16-bit probe counter: 1, 2, 3 ... (0 is
// skipped when the counter wraps).
uint16_t NextProbeNumber();

// Writes one probe into pBuffer (at least kProbeLength bytes) and returns its
// length. IPv4 header: 0x45, length 68, identification nId, time-to-live nTtl,
// protocol 1, source dwSource and destination dwTarget (both in network byte
// order; a zero source lets the kernel choose the source address), checksum
// left to the kernel. ICMP echo request: type 8, code 0, identifier and
// sequence number both nProbe (network order), the 4-byte millisecond tick
// nTick, the text "Hello there!" with its terminating zero, zero padding.
int BuildEchoProbe(uint16_t nId, uint8_t nTtl, uint32_t dwTarget, uint32_t dwSource, uint16_t nProbe, uint32_t nTick,
                   uint8_t* pBuffer);

enum class IcmpAnswerKind {
    EchoReply,
    TimeExceeded,
    Unreachable
};

struct IcmpAnswer {
    IcmpAnswerKind kind;
    uint32_t dwSource; // who sent the answer (network order)
    uint32_t dwTarget; // the probe's destination: the quoted destination of
                       // an error, the sender of an echo reply
    uint16_t nProbe;   // identifier (= sequence number) of the probe
};

// Reads one datagram as received on a raw ICMP socket (IPv4 header first).
// Nothing unless it is an echo reply (type 0) whose identifier equals its
// sequence number, or a time exceeded (11) or destination unreachable (3)
// that quotes an IPv4 header of protocol 1 and an echo request (type 8) whose
// identifier equals its sequence number.
std::optional<IcmpAnswer> ReadIcmpAnswer(const uint8_t* pData, size_t nBytes);

} // namespace zicmp
