#pragma once
// The arithmetic of port rates: counter increases between two polls, the
// utilisation and per-second texts made from them, and the severity bands of
// the threshold alerts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/text/DecimalText.h"

// How much a counter grew from the previous poll's text to this poll's.
// Both texts must be plain decimal counters, else there is no increase. A
// counter that went down is taken to have wrapped once: at 2^32 when both
// values fit 32 bits, else at 2^64; that increase is used only when it is no
// more than dMaxIncrease (what the port can carry in the interval), since a
// larger one means the counter was reset, not wrapped.
std::optional<double> CounterIncrease(std::string_view strPrev, std::string_view strCur, double dMaxIncrease);

// Receive or transmit utilisation in percent of the speed (bit/s) for an
// octet increase over nSeconds: "%.3f", and "100" at 100 or more.
std::string FormatUtilisation(double dOctets, int64_t nSeconds, double dSpeed);

// The same for a bit rate the device reports itself (bit/s).
std::string FormatBitRateUtilisation(double dBits, double dSpeed);

// Events per second over nSeconds: "%.f".
std::string FormatPerSecond(double dCount, int64_t nSeconds);

// Upper bounds of a counter's increase over nSeconds at a speed (bit/s):
// octets, and packets of at least 64 bytes.
double MaxOctets(double dSpeed, int64_t nSeconds);
double MaxPackets(double dSpeed, int64_t nSeconds);

// A severity band of the threshold alerts (the same numbers for every
// metric): above 80 "Severe" 5, above 60 "High" 4, above 40 "Elevated" 3,
// above 20 "Moderate" 2, above 0 "Low" 1; 0 and below have no band.
struct SeverityBand {
    const char* pszWord;
    int nSeverity;
};
std::optional<SeverityBand> GetSeverityBand(double dValue);
