#include "service/scan/interfaces/PortRates.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "common/text/DecimalText.h"

namespace {

bool ParseCounter(std::string_view str, uint64_t& n)
{
    if (str.empty())
        return false;
    auto [ptr, ec] = std::from_chars(str.data(), str.data() + str.size(), n);
    return ec == std::errc() && ptr == str.data() + str.size();
}

std::string CapPercent(double dPercent)
{
    if (dPercent >= 100)
        return "100";
    return FormatFixed(dPercent, 3);
}

} // namespace

std::optional<double> CounterIncrease(std::string_view strPrev, std::string_view strCur, double dMaxIncrease)
{
    uint64_t nPrev = 0;
    uint64_t nCur = 0;
    if (!ParseCounter(strPrev, nPrev) || !ParseCounter(strCur, nCur))
        return std::nullopt;
    double dIncrease = 0;
    if (nCur >= nPrev) {
        dIncrease = static_cast<double>(nCur - nPrev);
    } else {
        constexpr uint64_t n32 = std::numeric_limits<uint32_t>::max();
        constexpr double d32 = static_cast<double>(n32) + 1;
        if (nPrev > n32 || !(dMaxIncrease < d32))
            return std::nullopt;
        dIncrease = static_cast<double>((n32 - nPrev) + nCur + 1);
    }
    if (!(dIncrease <= dMaxIncrease))
        return std::nullopt;
    return dIncrease;
}

std::string FormatUtilisation(double dOctets, int64_t nSeconds, double dSpeed)
{
    return CapPercent(dOctets / static_cast<double>(nSeconds) * 800 / dSpeed);
}

std::string FormatBitRateUtilisation(double dBits, double dSpeed)
{
    return CapPercent(dBits * 100 / dSpeed);
}

std::string FormatPerSecond(double dCount, int64_t nSeconds, double dMaxPerSecond)
{
    return FormatFixed(std::min(dCount / static_cast<double>(nSeconds), dMaxPerSecond), 0);
}

double MaxOctets(double dSpeed, int64_t nSeconds)
{
    return dSpeed / 8 * static_cast<double>(nSeconds);
}

double MaxPackets(double dSpeed, int64_t nSeconds)
{
    return dSpeed / (8 * 64) * static_cast<double>(nSeconds);
}

std::optional<SeverityBand> GetSeverityBand(double dValue)
{
    if (dValue > 80)
        return SeverityBand {"Severe", 5};
    if (dValue > 60)
        return SeverityBand {"High", 4};
    if (dValue > 40)
        return SeverityBand {"Elevated", 3};
    if (dValue > 20)
        return SeverityBand {"Moderate", 2};
    if (dValue > 0)
        return SeverityBand {"Low", 1};
    return std::nullopt;
}
