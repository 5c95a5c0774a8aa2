#pragma once
// Sends the probes of discovery and availability from one UDP socket and
// collects which addresses answered. Probes go out 1 ms apart in batches of
// request ids; each batch has its own listener and ends with a wait for late
// answers.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "service/scan/discovery/ProbeDatagrams.h"

struct ProbeTarget {
    std::string strAddress;
    std::string strCommunity; // "SNMP/V3" for the SNMPv3 probe
    // For a broadcast probe: the subnet whose agents may answer it.
    uint32_t nLow = 0;
    uint32_t nHigh = 0;
};

class CSwitchProber {
public:
    // Probes every target in list order and returns the credited addresses,
    // each once, in order of first answer. bBroadcast permits broadcast and
    // treats every target as a subnet's broadcast address. After each batch
    // it waits waitAfterBatch (cut short when the service stops). A target
    // whose community does not fit a probe is skipped, with one log line per
    // community and call. parrAnswerTimes, when given, receives beside each
    // address the time its first answer came, by m_fnNow.
    std::vector<std::string> Probe(const std::vector<ProbeTarget>& arrTargets, bool bBroadcast,
                                   std::chrono::milliseconds waitAfterBatch,
                                   std::vector<int64_t>* parrAnswerTimes = nullptr) const;

    // The agents' port; tests use their own.
    uint16_t m_nAgentPort = kSnmpAgentPort;
    // The pause after each probe.
    std::chrono::milliseconds m_probeGap {1};
    // The clock of the answer times (seconds since 1970); the system's when
    // empty.
    std::function<int64_t()> m_fnNow;
};
