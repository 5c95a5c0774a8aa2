/*
 * Turns two readings of a port counter into an increase that is plausible for the port, and turns
 * increases into the texts stored as rates. CounterIncrease gives a growth within the caller's
 * bounds or nothing, and the formatting functions divide it by time and speed and cap the result.
 * The functions share no state. Callers must pass a positive interval and, for percentages, a
 * positive speed, since both are divisors.
 */
#include "service/scan/interfaces/PortRates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/text/DecimalText.h"

namespace {

constexpr double kCounter32Span = 4294967296.0; // 2^32

// The whole text must be digits that fit 64 bits; a sign, trailing characters or an overflow make
// it fail.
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

bool WrapsUnseen(const CounterBounds& bounds)
{
    return !bounds.bWide && std::isfinite(bounds.dMaxIncrease) && bounds.dMaxIncrease >= kCounter32Span;
}

std::optional<double> CounterIncrease(std::string_view strPrev, std::string_view strCur, const CounterBounds& bounds)
{
    uint64_t nPrev = 0;
    uint64_t nCur = 0;
    if (!ParseCounter(strPrev, nPrev) || !ParseCounter(strCur, nCur))
        return std::nullopt;
    constexpr uint64_t n32 = std::numeric_limits<uint32_t>::max();
    const bool bWide = bounds.bWide || nPrev > n32 || nCur > n32;
    if (!bWide && WrapsUnseen(bounds))
        return std::nullopt;
    if (nCur >= nPrev) {
        const double dIncrease = static_cast<double>(nCur - nPrev);
        if (!(dIncrease <= bounds.dMaxIncrease))
            return std::nullopt;
        return dIncrease;
    }
    if (bWide || !std::isfinite(bounds.dMaxWrapped))
        return std::nullopt;
    // Counts up to the top, across zero and on: from 4294967290 to 10 is 5 + 10 + 1 = 16. The
    // default dMaxWrapped of 0 refuses every wrap, since this sum is at least 1.
    const double dWrapped = static_cast<double>((n32 - nPrev) + nCur + 1);
    if (!(dWrapped <= bounds.dMaxWrapped))
        return std::nullopt;
    return dWrapped;
}

std::string FormatUtilisation(double dOctets, double dSeconds, double dSpeed)
{
    // 800 is 8 bits per octet times 100 percent: 1,250,000 octets in 10 s at 10,000,000 bit/s give
    // "10.000".
    return CapPercent(dOctets / dSeconds * 800 / dSpeed);
}

std::string FormatBitRateUtilisation(double dBits, double dSpeed)
{
    return CapPercent(dBits * 100 / dSpeed);
}

std::string FormatPerSecond(double dCount, double dSeconds, double dMaxPerSecond)
{
    return FormatFixed(std::min(dCount / dSeconds, dMaxPerSecond), 0);
}

double MaxOctets(double dSpeed, double dSeconds)
{
    return dSpeed / 8 * dSeconds;
}

double MaxPackets(double dSpeed, double dSeconds)
{
    return dSpeed / (8 * 64) * dSeconds;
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
