// libFuzzer target for the WS-Discovery answers that any host on the LAN may
// send: read as ProbeMatches to our probe, or refused, without a fault.
#include <string_view>

#include "platform/net/WsDiscovery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The identifier of the probe the seeds answer.
    static constexpr std::string_view kId = "urn:uuid:0a1b2c3d-0000-4000-8000-000000000001";
    const std::string_view strMessage(reinterpret_cast<const char*>(pData), nSize);
    if (auto arrTypes = zwsd::ParseProbeMatches(strMessage, kId))
        for (const zwsd::ServiceType& type : *arrTypes)
            (void)zwsd::IsPrintDeviceType(type);
    return 0;
}
