#pragma once
// One UDP socket towards one SNMPv1 agent, for the GETs and walk steps of a
// thread: a request goes out with one send and its answer comes back with
// one blocking receive, where the library's session would also wait in
// select and ask the socket its own address for every answer. Messages are
// coded with the library's BER primitives (CSnmpV1Answer, and the library's
// parser for what that leaves), so the bytes on the wire are those of its
// sessions; tries, the wait per try and the matching of answers by request
// id are the same.
#include <cstddef>
#include <memory>
#include <string_view>
#include <sys/socket.h>
#include <vector>

#include "service/snmp/SnmpV1Message.h"

class CSnmpV1Channel {
public:
    // A socket for datagrams to peer (IPv4 or IPv6 with its port); nullptr
    // when none can be had. nTimeout is the wait per try in microseconds.
    static std::unique_ptr<CSnmpV1Channel> Open(const sockaddr_storage& peer, long nTimeout);
    ~CSnmpV1Channel();

    CSnmpV1Channel(const CSnmpV1Channel&) = delete;
    CSnmpV1Channel& operator=(const CSnmpV1Channel&) = delete;

    // Sends an SNMPv1 request (nCommand: SNMP_MSG_GET or SNMP_MSG_GETNEXT)
    // with community of nNames identifiers and waits for the answer with its
    // request id, nRetries + 1 tries of the wait given to Open each. Returns
    // the answer, the channel's until its next exchange, or nullptr when none
    // came or the request could not be built or sent.
    const snmp_pdu* Exchange(int nCommand, std::string_view community, const std::vector<unsigned long>* pNames,
                             size_t nNames, int nRetries);

private:
    CSnmpV1Channel(int fd, const sockaddr_storage& peer, long nTimeout);
    // Waits up to nWait microseconds for a datagram (0: takes one only when
    // it is already there); its length, -1 when none came, -2 when the
    // socket failed.
    long Receive(long nWait);
    // The answer to request nRequestId in the received datagram, or nullptr.
    const snmp_pdu* Parse(size_t nLength, long nRequestId);

    int m_fd;
    sockaddr_storage m_peer;
    socklen_t m_nPeerLength;
    long m_nTimeout;
    long m_nReceiveTimeout;           // the socket's receive timeout now, microseconds
    unsigned char* m_pSend = nullptr; // the library's build buffer (malloc), grown by it
    size_t m_nSendSize = 0;
    std::vector<unsigned char> m_arrReceive;
    CSnmpV1Answer m_answer; // the answer, when it read it
    std::unique_ptr<snmp_pdu, void (*)(snmp_pdu*)> m_pLibraryAnswer {nullptr, snmp_free_pdu}; // else the library's
};
