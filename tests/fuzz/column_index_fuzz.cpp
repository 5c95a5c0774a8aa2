// libFuzzer target for the index of a walked row below its column
// (CSnmpColumnWalk::IndexOf): input is the column and the returned
// identifier, each ended by a zero byte. A non-empty index round-trips
// (column "." index is the identifier); an empty one means the identifier
// is not below the column.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/scan/SnmpColumnWalk.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    const std::string strColumn = NextFuzzText(strInput);
    const std::string strOid = NextFuzzText(strInput);
    const std::string strIndex = CSnmpColumnWalk::IndexOf(strOid, strColumn);
    const bool bBelow = strOid.size() > strColumn.size() + 1 && strOid.starts_with(strColumn + ".");
    if (bBelow != !strIndex.empty())
        std::abort();
    if (!strIndex.empty() && strColumn + "." + strIndex != strOid)
        std::abort();
    return 0;
}
