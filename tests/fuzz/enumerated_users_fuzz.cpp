// libFuzzer target for rpcclient's list of logged-on users, which repeats
// what the asked host answered: every user read has a domain and a name, and
// neither holds a line break, a backslash or a colon.
#include <cstdlib>
#include <string_view>

#include "platform/net/SambaUsers.h"

namespace {

bool Clean(const std::string& str)
{
    return !str.empty() && str.find_first_of("\n\\:") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string_view strOutput(reinterpret_cast<const char*>(pData), nSize);
    for (const zsmb::LoggedOnUser& user : zsmb::ParseEnumeratedUsers(strOutput))
        if (!Clean(user.strUser) || !Clean(user.strDomain))
            std::abort();
    return 0;
}
