// libFuzzer target for the reader of the answers to discovery's SNMP probes:
// any datagram from the network is read or refused without a fault, and an
// answer read as an SNMPv1 response carries a community that was in it.
#include <cstdlib>
#include <string_view>

#include "service/scan/discovery/ProbeDatagrams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const ProbeAnswer answer = ParseProbeAnswer(pData, nSize);
    if (answer.nKind == ProbeAnswer::V1Response) {
        const std::string_view data(reinterpret_cast<const char*>(pData), nSize);
        if (answer.strCommunity.size() >= nSize || data.find(answer.strCommunity) == std::string_view::npos)
            std::abort();
    } else if (answer.nKind != ProbeAnswer::None && answer.nKind != ProbeAnswer::V3Report) {
        std::abort();
    }
    return 0;
}
