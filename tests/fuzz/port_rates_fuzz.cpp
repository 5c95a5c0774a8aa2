// libFuzzer target for the counter arithmetic of port rates (CounterIncrease)
// and the rate pass of a port (UpdatePortRecord over two polls): input is the
// seconds between the polls, the port's speed, then each of the four
// counters (in octets, out octets, in errors, broadcasts), the sysUpTime and
// the counter discontinuity time as the first poll and the second read
// them, and last the counters' widths ("w" in it: 64-bit octet counters,
// "b": a 64-bit broadcast counter), each text ended by a zero byte.
//
// Each increase taken is checked against the counters it was fed, by this
// target's own arithmetic: it is the counter's difference, or for a 32-bit
// counter that went down the increase across one wrap; a difference fits
// what the port carries in the seconds between the reads and one more; a
// wrap fits what the port carries at its speed in the seconds between the
// reads, and only where the port cannot carry 2^32 in them. The rate in the
// record must come from such an increase, so a counter cleared or reset is
// never read as a wrap above the port's speed (which the rate's cap at
// 100 % would hide). No utilisation is negative or above 100 %, and no
// error or broadcast rate is negative or above the speed's packets a
// second.
#include <charconv>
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

constexpr double kSpan32 = 4294967296.0;

std::optional<uint64_t> Counter(std::string_view str)
{
    uint64_t n = 0;
    auto [ptr, ec] = std::from_chars(str.data(), str.data() + str.size(), n);
    if (str.empty() || ec != std::errc() || ptr != str.data() + str.size())
        return std::nullopt;
    return n;
}

// Whether dIncrease is one the counters prev and cur allow over dSeconds at
// dSpeed bit/s (no speed: any difference, no wrap).
bool Plausible(const std::string& strPrev, const std::string& strCur, double dIncrease, double dSpeed, double dSeconds,
               bool bWide)
{
    const std::optional<uint64_t> prev = Counter(strPrev), cur = Counter(strCur);
    if (!prev || !cur)
        return false;
    const bool b32 = !bWide && *prev < 4294967296ULL && *cur < 4294967296ULL;
    const double dMax = dSpeed > 0 ? dSpeed / 8 * (dSeconds + 1) : INFINITY;
    const double dMaxWrapped = dSpeed > 0 ? dSpeed / 8 * dSeconds : INFINITY;
    if (b32 && std::isfinite(dMax) && dMax >= kSpan32)
        return false;
    if (*cur >= *prev)
        return dIncrease == static_cast<double>(*cur - *prev) && dIncrease <= dMax;
    return b32 && std::isfinite(dMaxWrapped)
        && dIncrease == kSpan32 - static_cast<double>(*prev) + static_cast<double>(*cur) && dIncrease <= dMaxWrapped;
}

void CheckIncrease(const std::string& strPrev, const std::string& strCur, double dSpeed, double dSeconds, bool bWide)
{
    const CounterBounds bounds {MaxOctets(dSpeed, dSeconds + 1), MaxOctets(dSpeed, dSeconds), bWide};
    const std::optional<double> inc = CounterIncrease(strPrev, strCur, bounds);
    if (inc && !Plausible(strPrev, strCur, *inc, dSpeed, dSeconds, bWide))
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

// A utilisation taken from octet counters must come from an increase they
// allow: the seconds are the polls' whole seconds, or the device's uptime
// between them where that is within two seconds of them.
void CheckUtilisation(std::string_view strRate, const std::string& strPrev, const std::string& strCur, double dSpeed,
                      int64_t nSeconds, const PortSample& first, const PortSample& second)
{
    if (strRate == "0")
        return; // no rate taken
    double dSeconds = static_cast<double>(nSeconds);
    if (first.nUpTime >= 0 && second.nUpTime >= 0) {
        const double dUp = static_cast<double>(second.nUpTime - first.nUpTime) / 100;
        if (dUp > 0 && std::abs(dUp - dSeconds) < 2)
            dSeconds = dUp;
    }
    // The increase the rate text stands for, to its rounding; a capped rate
    // stands for at least the speed.
    const std::optional<uint64_t> prev = Counter(strPrev), cur = Counter(strCur);
    if (!prev || !cur || !(dSpeed > 0))
        std::abort();
    const double dIncrease = *cur >= *prev ? static_cast<double>(*cur - *prev)
                                           : kSpan32 - static_cast<double>(*prev) + static_cast<double>(*cur);
    if (!Plausible(strPrev, strCur, dIncrease, dSpeed, dSeconds, second.bWideOctets))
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
    const std::string strWidths = NextFuzzText(strInput);
    first.bWideOctets = second.bWideOctets = strWidths.find('w') != std::string::npos;
    first.bWideBcast = second.bWideBcast = strWidths.find('b') != std::string::npos;

    const double dSpeed = ReadNumber(first.strSpeed);
    CheckIncrease(first.strInOctets, second.strInOctets, dSpeed, static_cast<double>(nSeconds), first.bWideOctets);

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
    CheckUtilisation(pPort->m_strRcvRate.View(), first.strInOctets, second.strInOctets, dSpeed, nSeconds, first,
                     second);
    CheckUtilisation(pPort->m_strXmtRate.View(), first.strOutOctets, second.strOutOctets, dSpeed, nSeconds, first,
                     second);
    CheckRate(pPort->m_strErrRate.View(), dMaxPerSecond, 0);
    CheckRate(pPort->m_strBcastRate.View(), dMaxPerSecond, 0);
    return 0;
}
