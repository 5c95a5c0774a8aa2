#include <gtest/gtest.h>

#include <string>

#include "common/text/GlobMatch.h"

namespace {

struct GlobCase {
    const char* pszText;
    const char* pszPattern;
    bool bMatch;
};

const GlobCase kCases[] = {
    {"", "*", true},
    {"anything", "*", true},
    {"", "", true},
    {"a", "", false},
    {"", "a", false},
    {"", "**", true},
    {"192.168.1.10", "192.168.1.*", true},
    {"192.168.1.10", "*.10", true},
    {"Device Down", "*down", true},
    {"00AABB001122", "*AB*", true},
    {"00AABB001122", "*ab*", true},
    {"abcd", "*c", false},
    {"abc", "ab", false},
    {"ab", "abc", false},
    {"aab", "*ab", true},
    // A match that begins inside a failed partial match.
    {"aaab", "*aab", true},
    {"mississippi", "*issip*", true},
    {"mississippi", "m*iss*ppi", true},
    {"mississippi", "m*iss*ppx", false},
    {"ab*c", "ab*c", true},
    {"abXc", "ab*c", true},
    {"abc", "a**c", true},
    // Head and tail may not overlap.
    {"aba", "ab*ba", false},
    {"abba", "ab*ba", true},
    // Case folds for A to Z only.
    {"USER@DOMAIN", "user@*", true},
    {"\xC3\x89t\xC3\xA9", "\xC3\xA9*", false},
    {"a-b", "A-B", true},
    {"[", "{", false},
    {"john@CORP", "*@corp", true},
    {"admin$@CORP", "admin*", true},
};

TEST(GlobMatch, Table)
{
    for (const auto& c : kCases)
        EXPECT_EQ(MatchWildcard(c.pszText, c.pszPattern), c.bMatch)
            << "text '" << c.pszText << "' pattern '" << c.pszPattern << "'";
}

// Many stars over a long text that almost matches: a backtracking match would
// not finish.
TEST(GlobMatch, ManyStarsLongText)
{
    std::string strText(200000, 'a');
    std::string strPattern;
    for (int i = 0; i < 2000; ++i)
        strPattern += "*a";
    EXPECT_FALSE(MatchWildcard(strText, strPattern + "*b*"));
    EXPECT_TRUE(MatchWildcard(strText + "baa", strPattern + "*b*"));
}

} // namespace
