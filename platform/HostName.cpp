/*
 * Checks a host name in one pass, tracking the current label's length and the previous character.
 */
#include "platform/HostName.h"

namespace zname {

bool IsValidHostName(std::string_view strName)
{
    if (!strName.empty() && strName.back() == '.')
        strName.remove_suffix(1);
    if (strName.empty() || strName.size() > 253)
        return false;
    size_t nLabel = 0;
    char cPrev = '.';
    for (char c : strName) {
        if (c == '.') {
            // In a-.b the dot finds a hyphen before it; in a..b the second dot finds an empty
            // label. Both fail.
            if (nLabel == 0 || cPrev == '-')
                return false;
            nLabel = 0;
        } else {
            bool bAlnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (!bAlnum && !(c == '-' && nLabel > 0))
                return false;
            if (++nLabel > 63)
                return false;
        }
        cPrev = c;
    }
    return cPrev != '-';
}

} // namespace zname
