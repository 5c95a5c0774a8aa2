// libFuzzer target for the DHCP server entries of the settings, which name
// the host that curl connects to: a host read is a host name or dotted
// address of at most 253 characters that curl cannot take for an option
// (no leading "-") or anything but a host (letters, digits, "-" and "."
// only), the port is 1 to 65535, and the entry written back from them
// reads as the same server.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/net/DhcpServerClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view strEntry(reinterpret_cast<const char*>(pData), nSize);
    const auto endpoint = ParseDhcpServerEntry(strEntry);
    if (!endpoint)
        return 0;
    const std::string& strHost = endpoint->strHost;
    if (strHost.empty() || strHost.size() > 253 || strHost.front() == '-' || strHost.front() == '.'
        || strHost.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.")
            != std::string::npos
        || endpoint->nPort == 0 || strEntry.find(strHost) == std::string_view::npos)
        std::abort();
    // Port 8000 when the entry names none; https only when it says so.
    const size_t nScheme = strEntry.starts_with("https://") ? 8 : strEntry.starts_with("http://") ? 7 : 0;
    const bool bPort = strEntry.find(':', nScheme) != std::string_view::npos;
    if ((!bPort && endpoint->nPort != 8000) || endpoint->bTls != strEntry.starts_with("https://"))
        std::abort();
    const std::string strWritten =
        std::string(endpoint->bTls ? "https://" : "http://") + strHost + ":" + std::to_string(endpoint->nPort);
    const auto again = ParseDhcpServerEntry(strWritten);
    if (!again || again->bTls != endpoint->bTls || again->strHost != strHost || again->nPort != endpoint->nPort)
        std::abort();
    return 0;
}
