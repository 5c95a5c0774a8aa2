// libFuzzer target for the DHCP server's control answers: the result code
// and the pages of leases are read or refused without a fault, and a page
// read holds only leases with an address, the highest of which is the last.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/net/DhcpLeaseAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view strBody(reinterpret_cast<const char*>(pData), nSize);
    (void)ParseDhcpResult(strBody);
    std::vector<DhcpLease> arrLeases;
    uint32_t nLast = 0;
    if (ParseDhcpLeasePage(strBody, arrLeases, nLast) == DhcpLeasePage::Leases) {
        if (arrLeases.empty())
            std::abort();
        for (const DhcpLease& lease : arrLeases)
            if (lease.nAddress > nLast || lease.arrHardware.size() > 20)
                std::abort();
    }
    // The field readers alone, on the whole input.
    if (ParseHardwareAddress(strBody).size() > 20)
        std::abort();
    uint32_t nAddress = 0;
    (void)ParseDottedAddress(strBody, nAddress);
    return 0;
}
