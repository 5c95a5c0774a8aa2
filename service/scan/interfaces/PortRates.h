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

// The bounds of one counter's increase between two polls.
struct CounterBounds {
    // The most the counter can have grown while its two reads were apart
    // (what the port can carry in the interval and the clocks' slack): an
    // increase above it is no sample. Infinite where the speed is unknown.
    double dMaxIncrease = std::numeric_limits<double>::infinity();
    // The most an increase across a wrap may be: what the port carries at
    // its speed over the time between the two polls' clocks, so that a
    // wrap never reads above the speed.
    double dMaxWrapped = 0;
    // The agent gave the counter as a 64-bit one.
    bool bWide = false;
};

// How much a counter grew from the previous poll's text to this poll's, or
// nothing when the two polls cannot be compared. Both texts must be plain
// decimal counters. The rule, so that no previous value gives a false high
// rate (a counter cleared at any value, a reset, several wraps):
// - a 64-bit counter (bWide, or a value above 32 bits) that went down was
//   reset; one that went up grew by the difference, within dMaxIncrease;
// - a 32-bit counter on a port that can carry 2^32 or more while the reads
//   are apart (dMaxIncrease finite and at least 2^32) cannot be read at this
//   interval: any value may hide a wrap, so there is no sample at all
//   (WrapsUnseen);
// - otherwise a 32-bit counter that went up grew by the difference, within
//   dMaxIncrease, and one that went down wrapped once only where the increase
//   across the wrap is within dMaxWrapped (what the port can carry at its
//   speed in the time between the polls' clocks); any other decrease is a
//   reset (a cleared counter), as is every decrease on a port whose speed is
//   unknown.
std::optional<double> CounterIncrease(std::string_view strPrev, std::string_view strCur, const CounterBounds& bounds);

// Whether a 32-bit counter cannot be read within these bounds: the port can
// carry a whole 2^32 while the two reads are apart.
bool WrapsUnseen(const CounterBounds& bounds);

// Receive or transmit utilisation in percent of the speed (bit/s) for an
// octet increase over dSeconds: "%.3f", and "100" at 100 or more.
std::string FormatUtilisation(double dOctets, double dSeconds, double dSpeed);

// The same for a bit rate the device reports itself (bit/s).
std::string FormatBitRateUtilisation(double dBits, double dSpeed);

// Events per second over dSeconds: "%.f", and no more than dMaxPerSecond.
std::string FormatPerSecond(double dCount, double dSeconds,
                            double dMaxPerSecond = std::numeric_limits<double>::infinity());

// Upper bounds of a counter's increase over dSeconds at a speed (bit/s):
// octets, and packets of at least 64 bytes.
double MaxOctets(double dSpeed, double dSeconds);
double MaxPackets(double dSpeed, double dSeconds);

// A severity band of the threshold alerts (the same numbers for every
// metric): above 80 "Severe" 5, above 60 "High" 4, above 40 "Elevated" 3,
// above 20 "Moderate" 2, above 0 "Low" 1; 0 and below have no band.
struct SeverityBand {
    const char* pszWord;
    int nSeverity;
};
std::optional<SeverityBand> GetSeverityBand(double dValue);
