// libFuzzer target for the counter arithmetic of port rates (CounterIncrease)
// and the rate pass of a port (UpdatePortRecord over two polls): input is the
// seconds between the polls, the port's speed, then each of the four
// counters (in octets, out octets, in errors, broadcasts), the sysUpTime and
// the counter discontinuity time as the first poll and the second read
// them, each text ended by a zero byte. An increase is never negative nor
// above what the port can carry; no utilisation is negative or above 100 %
// of the speed, and no error or broadcast rate is negative or above the
// speed's packets a second.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "common/text/DecimalText.h"
#include "service/scan/interfaces/PortRates.h"
#include "service/scan/interfaces/PortUpdate.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void CheckIncrease(const std::string& strPrev, const std::string& strCur, double dMax)
{
    const std::optional<double> inc = CounterIncrease(strPrev, strCur, dMax);
    if (inc && (!(*inc >= 0) || !(*inc <= dMax)))
        std::abort();
}

// A rate text: a number from 0 up to dMax (no limit when dMax is not above 0)
// as its text rounds it to nDigits.
void CheckRate(std::string_view strRate, double dMax, int nDigits)
{
    const double d = ReadNumber(strRate);
    const double dRounding = 0.5 * std::pow(10.0, -nDigits);
    if (strRate.empty() || strRate.front() == '-' || !(d >= 0) || (dMax > 0 && d > dMax + dRounding))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    const int64_t nSeconds = ReadDecimal(NextFuzzText(strInput));
    if (nSeconds <= 0 || nSeconds > 100000000)
        return 0;
    PortSample first, second;
    first.strIfIndex = second.strIfIndex = "1";
    first.strOperStatus = second.strOperStatus = "1";
    first.strType = second.strType = "6";
    first.strSpeed = second.strSpeed = NextFuzzText(strInput);
    std::string* apCounters[][2] = {{&first.strInOctets, &second.strInOctets},
                                    {&first.strOutOctets, &second.strOutOctets},
                                    {&first.strInErrors, &second.strInErrors},
                                    {&first.strBcastPkts, &second.strBcastPkts},
                                    {&first.strDiscontinuity, &second.strDiscontinuity}};
    for (auto& pair : apCounters) {
        *pair[0] = NextFuzzText(strInput);
        *pair[1] = NextFuzzText(strInput);
    }
    const std::string strUpFirst = NextFuzzText(strInput), strUpSecond = NextFuzzText(strInput);
    first.nUpTime = strUpFirst.empty() ? -1 : ReadDecimal(strUpFirst);
    second.nUpTime = strUpSecond.empty() ? -1 : ReadDecimal(strUpSecond);

    const double dSpeed = ReadNumber(first.strSpeed);
    if (dSpeed > 0) {
        CheckIncrease(first.strInOctets, second.strInOctets, MaxOctets(dSpeed, nSeconds));
        CheckIncrease(first.strInErrors, second.strInErrors, MaxPackets(dSpeed, nSeconds));
    }

    CZandrelDoc doc;
    doc.SetFirstRunValues();
    doc.m_nReceiveThreshold = doc.m_nTransmitThreshold = 40;
    doc.m_nErrorsThreshold = doc.m_nBroadcastsThreshold = 10;
    const int64_t now = 1700000000;
    std::unique_ptr<CDbItem> pPort = NewPortRecord("0016E3000100", first, now);
    std::vector<PortAlert> alerts;
    UpdatePortRecord(*pPort, "0016E3000100", second, doc, now + nSeconds, alerts);

    const double dMaxPerSecond = dSpeed > 0 && std::isfinite(dSpeed) ? dSpeed / (8 * 64) : 0;
    CheckRate(pPort->m_strRcvRate.View(), 100, 3);
    CheckRate(pPort->m_strXmtRate.View(), 100, 3);
    CheckRate(pPort->m_strErrRate.View(), dMaxPerSecond, 0);
    CheckRate(pPort->m_strBcastRate.View(), dMaxPerSecond, 0);
    return 0;
}
