#pragma once
// The arithmetic of port rates: counter increases between two polls, the
// utilisation and per-second texts made from them, and the severity bands of
// the threshold alerts.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "common/text/DecimalText.h"

// How much a counter grew from the previous poll's text to this poll's, or
// nothing when the two polls cannot be compared. Both texts must be plain
// decimal counters. dMaxIncrease is the most the counter can grow between the
// two polls (what the port can carry in the interval); an increase above it
// is no sample. A counter that went down has wrapped only when it is a 32-bit
// counter (both values fit 32 bits), the port cannot carry a whole 2^32 in
// the interval (else one wrap cannot be told from several, or from a reset),
// and the increase across the wrap is within dMaxIncrease; any other decrease,
// and every decrease of a 64-bit counter, is a reset.
std::optional<double> CounterIncrease(std::string_view strPrev, std::string_view strCur, double dMaxIncrease);

// Receive or transmit utilisation in percent of the speed (bit/s) for an
// octet increase over nSeconds: "%.3f", and "100" at 100 or more.
std::string FormatUtilisation(double dOctets, int64_t nSeconds, double dSpeed);

// The same for a bit rate the device reports itself (bit/s).
std::string FormatBitRateUtilisation(double dBits, double dSpeed);

// Events per second over nSeconds: "%.f", and no more than dMaxPerSecond.
std::string FormatPerSecond(double dCount, int64_t nSeconds,
                            double dMaxPerSecond = std::numeric_limits<double>::infinity());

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
