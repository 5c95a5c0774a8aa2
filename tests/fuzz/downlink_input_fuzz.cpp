// libFuzzer target for the downlink resolver's input (DownlinkInput): the
// records' texts, each ended by a zero byte, go in as ports, devices and
// nodes in turn; each field reads back as it went in, a port's key splits
// into its device and ifIndex, and equal types share one index.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "service/scan/topology/DownlinkInput.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    DownlinkInput input;
    std::vector<std::vector<std::string>> arrPorts;
    std::vector<std::string> arrDevices;
    for (int nRecord = 0; !strInput.empty() && nRecord < 64; ++nRecord) {
        std::vector<std::string> f;
        for (int i = 0; i < 6; ++i)
            f.push_back(NextFuzzText(strInput));
        switch (nRecord % 3) {
        case 0:
            input.AddPort(f[0], f[1], f[2], f[3], f[4], f[5], 1, 0);
            arrPorts.push_back(f);
            break;
        case 1:
            input.AddDevice(f[0], f[1], f[2], f[3], f[4], 1, 0, 0);
            arrDevices.push_back(f[0] + '\n' + f[1] + '\n' + f[2] + '\n' + f[3] + '\n' + f[4]);
            break;
        default:
            input.AddNode(f[0], f[1], 0);
            break;
        }
    }
    if (input.arrPorts.size() != arrPorts.size() || input.arrDevices.size() != arrDevices.size())
        std::abort();
    for (size_t i = 0; i < arrPorts.size(); ++i) {
        const DownlinkInput::Port& port = input.arrPorts[i];
        const std::vector<std::string>& f = arrPorts[i];
        if (input.PortDevice(port) != f[0] || input.PortIfIndex(port) != f[1] || input.PortType(port) != f[2]
            || input.PortPhysAddress(port) != f[3] || input.PortSwitchMacs(port) != f[4]
            || input.View(port.strKey) != f[0] + "/" + f[1])
            std::abort();
        for (size_t j = 0; j < i; ++j)
            if ((arrPorts[j][2] == f[2]) != (input.arrPorts[j].nType == port.nType))
                std::abort();
    }
    for (size_t i = 0; i < arrDevices.size(); ++i) {
        const DownlinkInput::Device& d = input.arrDevices[i];
        const std::string strBack = std::string(input.View(d.strMac)) + '\n' + std::string(input.View(d.strIpList))
            + '\n' + std::string(input.View(d.strSysObjectId)) + '\n' + std::string(input.View(d.strUplinkPort)) + '\n'
            + std::string(input.View(d.strDownlinkPort));
        if (strBack != arrDevices[i])
            std::abort();
    }
    return 0;
}
