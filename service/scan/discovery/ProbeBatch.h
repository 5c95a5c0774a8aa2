#pragma once
// What one batch of probes has sent, shared by the prober, which records each
// probe before sending it, and the listener, which credits answers by it.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "service/scan/discovery/ProbeDatagrams.h"

class CProbeBatch {
public:
    // One probe sent: to an agent's address, or to a subnet's broadcast
    // address with the subnet's range (IpToNumber order, both ends included).
    struct Sent {
        std::string strAddress;
        std::string strCommunity; // the SNMPv1 community; empty for SNMPv3
        bool bBroadcast = false;
        uint32_t nLow = 0;
        uint32_t nHigh = 0;
    };

    // Records an SNMPv1 probe under its request id.
    void AddV1(int32_t nRequestId, Sent sent);
    // Records an SNMPv3 probe.
    void AddV3(Sent sent);

    // The address an answer from strSource is credited to, or empty when the
    // answer does not belong to this batch:
    // - an SNMPv1 GetResponse must carry a request id of this batch and that
    //   probe's community; it credits the probed address (an agent may answer
    //   from another of its addresses), or for a broadcast probe the source,
    //   when the source lies in the subnet and is not its broadcast address;
    // - an SNMPv3 Report credits its source when the source was probed, or
    //   lies in a subnet that got a broadcast probe.
    std::string Credit(const ProbeAnswer& answer, std::string_view strSource) const;

private:
    static bool InSubnet(const Sent& sent, std::string_view strSource);

    mutable std::mutex m_cs;
    std::unordered_map<int32_t, Sent> m_mapRequestIds;
    std::unordered_set<std::string> m_setV3Addresses; // unicast SNMPv3 probes
    std::vector<Sent> m_arrV3Broadcasts;
};
