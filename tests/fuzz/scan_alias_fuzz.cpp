// libFuzzer target for the alias scanner's readers of what agents send
// (CScanAliasSwitch): the name after " Name " in an interface description,
// the slot-and-port alias of an ifIndex and the last arc of a returned
// identifier. The whole input is the one text each of them reads.
//  - The name is what follows the first " Name " of the description; it is
//    never longer than the description less those six characters.
//  - The alias is "Slot: S Port: P" with S * 1024 + P the ifIndex as read,
//    P within -1023..1023 and of the ifIndex's sign; never over 35
//    characters, whatever the text.
//  - The last arc holds no "." and the identifier is it, or ends with "."
//    and it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/text/DecimalText.h"
#include "service/scan/interfaces/ScanAliasSwitch.h"

namespace {

// The number of a decimal text of "%ld", or false when it is none.
bool ReadWhole(std::string_view str, __int128& n)
{
    const bool bNegative = str.starts_with('-');
    if (bNegative)
        str.remove_prefix(1);
    if (str.empty() || str.size() > 19 || str.find_first_not_of("0123456789") != std::string_view::npos
        || (str.size() > 1 && str[0] == '0'))
        return false;
    n = 0;
    for (char ch : str)
        n = n * 10 + (ch - '0');
    if (bNegative)
        n = -n;
    return true;
}

void CheckName(const std::string& strDescr)
{
    const std::string strName = CScanAliasSwitch::NameFromDescr(strDescr);
    const size_t nFirst = strDescr.find(" Name ");
    if (nFirst == std::string::npos) {
        if (!strName.empty())
            std::abort();
        return;
    }
    if (strName.size() + 6 > strDescr.size() || !strDescr.ends_with(strName))
        std::abort();
    // What comes before the name is the description up to and with its
    // first " Name ".
    const std::string_view strBefore = std::string_view(strDescr).substr(0, strDescr.size() - strName.size());
    if (!strBefore.ends_with(" Name ") || strBefore.find(" Name ") != strBefore.size() - 6)
        std::abort();
}

void CheckSlotPort(const std::string& strIfIndex)
{
    const std::string strAlias = CScanAliasSwitch::SlotPortAlias(strIfIndex);
    if (strAlias.size() > 35 || !strAlias.starts_with("Slot: "))
        std::abort();
    const size_t nPort = strAlias.find(" Port: ");
    if (nPort == std::string::npos)
        std::abort();
    __int128 nSlot = 0, nPortNumber = 0;
    if (!ReadWhole(std::string_view(strAlias).substr(6, nPort - 6), nSlot)
        || !ReadWhole(std::string_view(strAlias).substr(nPort + 7), nPortNumber))
        std::abort();
    const __int128 n = ReadDecimal(strIfIndex);
    if (nSlot * 1024 + nPortNumber != n || nPortNumber <= -1024 || nPortNumber >= 1024)
        std::abort();
    if ((n < 0 && (nSlot > 0 || nPortNumber > 0)) || (n >= 0 && (nSlot < 0 || nPortNumber < 0)))
        std::abort();
}

void CheckLastArc(const std::string& strOid)
{
    const std::string strArc = CScanAliasSwitch::LastArc(strOid);
    if (strArc.find('.') != std::string::npos)
        std::abort();
    if (strArc != strOid && !strOid.ends_with("." + strArc))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);
    CheckName(strText);
    CheckSlotPort(strText);
    CheckLastArc(strText);
    return 0;
}
