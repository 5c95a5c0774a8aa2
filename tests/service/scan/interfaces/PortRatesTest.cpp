// Rate arithmetic: counter increases across a wrap, utilisation and
// per-second texts, severity bands.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "common/text/IfTypeName.h"
#include "service/scan/interfaces/PortRates.h"

namespace {

// The bounds a poll gives a counter of a port of dSpeed bit/s dSeconds after
// the last poll (as PortUpdate makes them): an increase within what the port
// carries in a second more, a wrap within what it carries at its speed.
CounterBounds Bounds(double dSpeed, double dSeconds, bool bWide = false)
{
    return {dSpeed / 8 * (dSeconds + 1), dSpeed / 8 * dSeconds, bWide};
}

struct IncreaseCase {
    const char* pszName;
    const char* pszPrev;
    const char* pszCur;
    CounterBounds bounds;
    std::optional<double> expected;
};

TEST(PortRates, CounterIncrease)
{
    const double kInf = std::numeric_limits<double>::infinity();
    const CounterBounds kNoSpeed {kInf, kInf, false};
    const double k1G = 1e9, k100M = 1e8, k10G = 1e10;
    const IncreaseCase cases[] = {
        {"grown", "1000", "76001000", Bounds(k1G, 10), 76000000.0},
        {"unchanged is zero", "5000", "5000", Bounds(k1G, 10), 0.0},
        {"grown by what the port can carry", "0", "125000000", Bounds(k100M, 10), 125000000.0},
        {"grown beyond what the port can carry is no sample", "1000", "137501001", Bounds(k100M, 10), std::nullopt},
        {"a counter re-based forward is no sample", "4000000", "3000000000", Bounds(k1G, 10), std::nullopt},
        {"grown without a known speed", "10", "4000000000", kNoSpeed, 3999999990.0},
        {"32-bit wrap once", "4294967000", "704", Bounds(k100M, 10), 1000.0},
        {"32-bit wrap to zero", "4294967295", "0", Bounds(k100M, 10), 1.0},
        {"32-bit wrap on 100 Mbit/s over 10 s", "4294000000", "33000", Bounds(k100M, 10), 1000296.0},
        {"wrap larger than the port can carry is a reset", "4000000000", "10", Bounds(k100M, 10), std::nullopt},
        // Counters cleared on 1 Gbit/s at a 10 s pass: read as wraps they
        // would be 4.29e9, 2.29e9 and 1.29e9 octets, above the 1.25e9 the
        // port carries at its speed. Cleared from near the top it is a wrap
        // the port could have made, of a small rate.
        {"cleared from 1,000,000 on 1 Gbit/s is a reset", "1000000", "500", Bounds(k1G, 10), std::nullopt},
        {"cleared from 2,000,000,000 on 1 Gbit/s is a reset", "2000000000", "500", Bounds(k1G, 10), std::nullopt},
        {"cleared from 3,000,000,000 on 1 Gbit/s is a reset", "3000000000", "500", Bounds(k1G, 10), std::nullopt},
        {"cleared from 4,294,000,000 on 1 Gbit/s reads as the wrap it could be", "4294000000", "500", Bounds(k1G, 10),
         967796.0},
        // A wrap is taken up to the speed over the seconds between the polls,
        // not up to the slack of the reads.
        {"wrap at the speed is taken", "3044967296", "0", Bounds(k1G, 10), 1250000000.0},
        {"wrap an octet above the speed is a reset", "3044967296", "1", Bounds(k1G, 10), std::nullopt},
        {"cleared counter on 100 Mbit/s is a reset", "1000000", "0", Bounds(k100M, 10), std::nullopt},
        // Where the port can carry 2^32 between the reads, a 32-bit counter
        // cannot be read at all: 1 Gbit/s carries it in 34.4 s.
        {"32-bit decrease where the port can carry 2^32", "4294967000", "704", Bounds(k10G, 10), std::nullopt},
        {"32-bit increase where the port can carry 2^32", "1000", "2000", Bounds(k10G, 10), std::nullopt},
        {"1 Gbit/s at 34 s cannot be read", "1000", "2000", Bounds(k1G, 34), std::nullopt},
        {"1 Gbit/s at 33 s can", "1000", "2000", Bounds(k1G, 33), 1000.0},
        {"cleared on 1 Gbit/s over 60 s", "1000000", "500", Bounds(k1G, 60), std::nullopt},
        // 64-bit counters: read at any interval, a decrease is a reset.
        {"64-bit counter on 10 Gbit/s at half its speed", "1000", "6250001000", Bounds(k10G, 10, true), 6250000000.0},
        {"64-bit counter with small values on 10 Gbit/s", "1000", "2000", Bounds(k10G, 10, true), 1000.0},
        {"64-bit counter with small values went down", "4294967000", "704", Bounds(k100M, 10, true), std::nullopt},
        {"64-bit counter grown beyond the speed", "0", "13750000001", Bounds(k10G, 10, true), std::nullopt},
        {"wrap without a speed is a reset", "4294967000", "704", Bounds(0, 10), std::nullopt},
        {"decrease without a known speed is a reset", "4294967000", "704", kNoSpeed, std::nullopt},
        {"64-bit decrease near the top is a reset", "18446744073709551606", "5", Bounds(k1G, 10), std::nullopt},
        {"64-bit counter that dropped far is a reset", "9000000000", "5", Bounds(k1G, 10), std::nullopt},
        {"64-bit counter dropped below 2^32 is a reset", "4294967296", "100", Bounds(k1G, 10), std::nullopt},
        {"no previous counter", "", "5", Bounds(k1G, 10), std::nullopt},
        {"no current counter", "5", "", Bounds(k1G, 10), std::nullopt},
        {"not a counter", "12", "1x", Bounds(k1G, 10), std::nullopt},
        {"negative text", "-4", "12", Bounds(k1G, 10), std::nullopt},
    };
    for (const IncreaseCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(CounterIncrease(c.pszPrev, c.pszCur, c.bounds), c.expected);
    }
    // A true wrap reads its small rate; the wrap from 4,294,000,000 is 0.077 %.
    EXPECT_EQ(FormatUtilisation(1000296, 10, 1e8), "0.800");
    EXPECT_EQ(FormatUtilisation(967796, 10, 1e9), "0.077");
    EXPECT_TRUE(WrapsUnseen(Bounds(1e10, 3)));
    EXPECT_FALSE(WrapsUnseen(Bounds(1e10, 2)));
    EXPECT_FALSE(WrapsUnseen(Bounds(1e10, 3, true)));
    EXPECT_FALSE(WrapsUnseen(kNoSpeed));
}

TEST(PortRates, UtilisationAndPerSecondTexts)
{
    // A 100 Mbit/s port over 60 seconds.
    EXPECT_EQ(FormatUtilisation(75000000, 60, 1e8), "10.000");
    EXPECT_EQ(FormatUtilisation(750000, 60, 1e8), "0.100");
    EXPECT_EQ(FormatUtilisation(900000000, 60, 1e8), "100"); // 120 capped
    EXPECT_EQ(FormatUtilisation(750000000, 60, 1e8), "100"); // exactly 100
    EXPECT_EQ(FormatUtilisation(0, 60, 1e8), "0.000");
    EXPECT_EQ(FormatBitRateUtilisation(2.5e6, 1e7), "25.000");
    EXPECT_EQ(FormatBitRateUtilisation(2e7, 1e7), "100");
    EXPECT_EQ(FormatPerSecond(125, 10), "12"); // 12.5 rounds to even
    EXPECT_EQ(FormatPerSecond(135, 10), "14");
    EXPECT_EQ(FormatPerSecond(0, 10), "0");
    EXPECT_EQ(FormatPerSecond(3000, 10, 200), "200"); // no more than the port's packets a second
}

TEST(PortRates, SeverityBands)
{
    const struct {
        double dValue;
        const char* pszWord; // null: no band
        int nSeverity;
    } cases[] = {
        {95, "Severe", 5},   {80.001, "Severe", 5}, {80, "High", 4},     {60.5, "High", 4},
        {60, "Elevated", 3}, {41, "Elevated", 3},   {40, "Moderate", 2}, {20.001, "Moderate", 2},
        {20, "Low", 1},      {0.001, "Low", 1},     {0, nullptr, 0},     {-3, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dValue);
        auto band = GetSeverityBand(c.dValue);
        if (c.pszWord == nullptr) {
            EXPECT_FALSE(band.has_value());
        } else {
            ASSERT_TRUE(band.has_value());
            EXPECT_STREQ(band->pszWord, c.pszWord);
            EXPECT_EQ(band->nSeverity, c.nSeverity);
        }
    }
}

TEST(PortRates, ReadNumberIsLocaleFreeAndLenient)
{
    EXPECT_EQ(ReadNumber("10.500"), 10.5);
    EXPECT_EQ(ReadNumber("100"), 100);
    EXPECT_EQ(ReadNumber(" 7 p/s"), 7);
    EXPECT_EQ(ReadNumber(""), 0);
    EXPECT_EQ(ReadNumber("abc"), 0);
    EXPECT_EQ(ReadNumber("4294967295"), 4294967295.0);
}

TEST(IfTypeName, LabelsAndKinds)
{
    const struct {
        int nType;
        const char* pszLabel;
        PortKind kind;
    } cases[] = {
        {1, "other", PortKind::Other},
        {6, "ethernet-csmacd", PortKind::Ethernet},
        {7, "iso88023-csmacd", PortKind::Ethernet},
        {26, "ethernet-3Mbit", PortKind::Ethernet},
        {117, "gigabitEthernet", PortKind::Ethernet},
        {62, "fastEther", PortKind::Other}, // the search is case-sensitive
        {71, "ieee80211", PortKind::Wireless},
        {157, "propWirelessP2P", PortKind::Wireless},
        {180, "propDocsWirelessMaclayer", PortKind::Wireless},
        {53, "propVirtual", PortKind::Virtual},
        {112, "virtualIpAddress", PortKind::Virtual},
        {149, "atmVirtual", PortKind::Virtual},
        {202, "virtualTg", PortKind::Virtual},
        {234, "atmbond", PortKind::Other},
        {0, "", PortKind::Other},
        {235, "", PortKind::Other},
        {300, "", PortKind::Other},
        {-6, "", PortKind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        EXPECT_EQ(GetIfTypeName(c.nType), c.pszLabel);
        EXPECT_EQ(GetPortKind(GetIfTypeName(c.nType)), c.kind);
    }
}

} // namespace
