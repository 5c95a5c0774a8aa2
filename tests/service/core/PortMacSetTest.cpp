// The ports' MAC addresses against a plain set of texts: the packed form of
// twelve upper-case hex digits must never make two texts one key, nor lose
// one as the table grows.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "service/core/PortMacSet.h"

namespace {

TEST(PortMacSet, TextsNearThePackedFormStayApart)
{
    // Each pair differs in one character, in case or in length; the first of
    // each is inserted, the second must not be found.
    const std::pair<const char*, const char*> kCases[] = {
        {"0016E3001002", "0016e3001002"},  // case
        {"0016E300100A", "0016E300100a"},  // case of a letter digit
        {"0016E300100", "0016E3001000"},   // eleven digits, and twelve
        {"0016E30010020", "016E30010020"}, // thirteen digits, and twelve
        {"", "000000000000"},              // the empty text, and the MAC that packs to the least
        {"0016E300100G", "0016E3001001"},  // not hex
        {"00:16:E3:00:10:02", "0016E3001002"},
        {"FFFFFFFFFFFF", "FFFFFFFFFFFE"},
    };
    for (const auto& [pszIn, pszOut] : kCases) {
        CPortMacSet set;
        set.Insert(pszIn);
        EXPECT_TRUE(set.Contains(pszIn)) << pszIn;
        EXPECT_FALSE(set.Contains(pszOut)) << pszIn << " / " << pszOut;
        set.Insert(pszIn);
        EXPECT_EQ(set.Size(), 1u) << pszIn;
    }
}

TEST(PortMacSet, HoldsWhatAPlainSetHoldsThroughGrowthAndClear)
{
    std::mt19937 random(7);
    // Neighbouring MACs of one maker, a few in lower case or another form,
    // and repeats.
    auto randomMac = [&] {
        char sz[16];
        const unsigned n = random() % 400'000;
        switch (random() % 20) {
        case 0:
            std::snprintf(sz, sizeof sz, "0016e3%06x", n);
            break;
        case 1:
            std::snprintf(sz, sizeof sz, "%u", n);
            break;
        default:
            std::snprintf(sz, sizeof sz, "0016E3%06X", n);
        }
        return std::string(sz);
    };
    CPortMacSet set;
    for (int nRound = 0; nRound < 2; ++nRound) {
        std::set<std::string> model;
        for (int i = 0; i < 150'000; ++i) {
            const std::string str = randomMac();
            set.Insert(str);
            model.insert(str);
        }
        ASSERT_EQ(set.Size(), model.size());
        for (const std::string& str : model)
            ASSERT_TRUE(set.Contains(str)) << str;
        size_t nFound = 0;
        for (int i = 0; i < 100'000; ++i) {
            const std::string str = randomMac();
            ASSERT_EQ(set.Contains(str), model.contains(str)) << str;
            nFound += model.contains(str);
        }
        EXPECT_GT(nFound, 0u); // both answers were asked for
        EXPECT_LT(nFound, 100'000u);
        set.Clear();
        EXPECT_EQ(set.Size(), 0u);
        EXPECT_FALSE(set.Contains(*model.begin()));
    }
}

} // namespace
