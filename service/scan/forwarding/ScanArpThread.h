#pragma once
// The local ARP scanner: every ten seconds it reports the nodes of the
// computer's own ARP cache and sweeps address ranges with ARP requests (the
// local subnets and the configured node networks), handing every MAC and
// address that answers to ReportNode.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

class CArpRequester;
class CZandrelDoc;

class CScanArpThread : public CServiceThread {
public:
    CScanArpThread();
    ~CScanArpThread() override;

    // One pass with the settings given.
    void ScanOnce(const CZandrelDoc& doc);
    // Reports the dynamic and static entries of the local ARP cache.
    void ReadArpCache(const CZandrelDoc& doc);
    // One sweep per local interface address (loopback and 0.0.0.0 aside).
    void SweepLocalSubnets(const CZandrelDoc& doc);
    // Asks the nCount - 1 addresses after strStart.
    void SweepRange(const CZandrelDoc& doc, const std::string& strStart, uint32_t nCount);

    // The addresses of one sweep: the host numbers 1 to nCount - 1 added to
    // the start address, so that every address of the range is asked once.
    struct SweepPlan {
        uint32_t nStart = 0;    // first octet most significant
        uint32_t nRequests = 0; // the request k goes to nStart + 1 + k
    };
    // No requests when the start does not parse, the count is above
    // kMaxSweepCount, or the range would run past 255.255.255.255.
    static SweepPlan PlanSweep(const std::string& strStart, uint32_t nCount);
    // The count of a node network's mask: 2 for the text "255.255.255.255",
    // else the number of host numbers the mask leaves (255 for /24, 511 for
    // /23); 0 when the mask does not parse or is not contiguous.
    static uint32_t NodeNetworkCount(const std::string& strMask);
    // The sweep of a local interface address: its subnet when that is at
    // most 256 addresses, else the 24-bit subnet that holds the address.
    static void LocalSubnetRange(uint32_t nAddress, uint32_t nMask, uint32_t& nStart, uint32_t& nCount);
    // The first six bytes of a hardware address, "%02X" each.
    static std::string MacText(const uint8_t* pBytes, size_t nLength);

    // Ranges wider than this many addresses are not swept.
    static constexpr uint32_t kMaxSweepCount = 16777215;
    // The wait for each ARP answer, and how many are awaited at once.
    std::chrono::milliseconds m_arpTimeout {1000};
    size_t m_nArpWindow = 32;

protected:
    void Run() override;

private:
    // The number of host numbers a mask leaves; 0 for a mask that is not
    // contiguous or that leaves none.
    static uint32_t HostCount(uint32_t nMask);

    // The request sender of the pass in progress.
    std::unique_ptr<CArpRequester> m_pArp;
};
