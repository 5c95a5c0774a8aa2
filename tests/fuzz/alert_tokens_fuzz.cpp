// libFuzzer target for the tokens of the alert titles and descriptions,
// whose values are a device's texts (a port name, the values before and
// now) and the severity. The input is the template, then the values of
// "$port", "$before", "$current" and "$severity", each ended by a zero
// byte. In one pass no value put in is searched again: the text is the
// same as with stand-ins for the values that are then swapped for them;
// a token replaced on its own is not searched for in its value either; a
// template without "$" stays as it is.
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzInput.h"
#include "common/text/AlertTokens.h"

namespace {

// The text with every stand-in swapped for its value.
std::string Swapped(std::string_view strText, const std::string (&arrStandIns)[4], const std::string (&arrValues)[4])
{
    std::string strOut;
    for (size_t i = 0; i < strText.size();) {
        bool bSwapped = false;
        for (size_t n = 0; n < 4 && !bSwapped; ++n) {
            if (strText.substr(i).starts_with(arrStandIns[n])) {
                strOut += arrValues[n];
                i += arrStandIns[n].size();
                bSwapped = true;
            }
        }
        if (!bSwapped)
            strOut += strText[i++];
    }
    return strOut;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    const std::string strTemplate = NextFuzzText(strInput);
    std::string arrValues[4];
    for (std::string& strValue : arrValues)
        strValue = NextFuzzText(strInput);

    const std::string strOnce =
        ExpandAlertTokensOnce(strTemplate, arrValues[0], arrValues[1], arrValues[2], arrValues[3]);
    const std::string strInTurn =
        ExpandAlertTokens(strTemplate, arrValues[0], arrValues[1], arrValues[2], arrValues[3]);
    if (strTemplate.find('$') == std::string::npos && (strOnce != strTemplate || strInTurn != strTemplate))
        std::abort();
    // Stand-ins: a byte the template lacks, then the value's number.
    if (strTemplate.find('\x01') == std::string::npos) {
        const std::string arrStandIns[4] = {"\x01"
                                            "0",
                                            "\x01"
                                            "1",
                                            "\x01"
                                            "2",
                                            "\x01"
                                            "3"};
        const std::string strStood =
            ExpandAlertTokensOnce(strTemplate, arrStandIns[0], arrStandIns[1], arrStandIns[2], arrStandIns[3]);
        if (Swapped(strStood, arrStandIns, arrValues) != strOnce)
            std::abort();
        const std::string strPort = ReplaceToken(strTemplate, "$port", arrStandIns[0]);
        if (Swapped(strPort, arrStandIns, arrValues) != ReplaceToken(strTemplate, "$port", arrValues[0]))
            std::abort();
    }
    return 0;
}
