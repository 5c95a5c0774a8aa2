#pragma once
// The one wildcard match of the system: alert destination filters, the users
// exclude list and the viewer's pattern searches all use it.
#include <string_view>

// True when the whole text matches the pattern. "*" in the pattern stands for
// any run of characters, the empty one too; every other character stands for
// itself, the letters A to Z equal to a to z (ASCII only). Runs in time
// linear in the lengths of text and pattern.
bool MatchWildcard(std::string_view strText, std::string_view strPattern);
