#pragma once
// The communities that discovery tries, each with its address filter, in the
// order they are tried.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CZandrelDoc;

struct CommunityFilter {
    std::string strCommunity; // an SNMPv1 community, or "SNMP/V3"
    std::string strFilter;    // address filter; empty admits every address
};

// "SNMP/V3" when SNMPv3 is on, "public" when it is on, then the entries of
// the communities list that hold ";READ" when that list is on; a community
// keeps the filter of its first entry. They are tried in the order of a
// table of 17 buckets (bucket h mod 17 with h = h * 33 + byte over the
// community's bytes), buckets ascending, within a bucket the one added last
// first.
std::vector<CommunityFilter> BuildCommunityTable(const CZandrelDoc& doc);

// True when the filter admits every address from nLow to nHigh (one item of
// it covers them all): a community goes to a subnet's broadcast address only
// then.
bool FilterAdmitsRange(std::string_view strFilter, uint32_t nLow, uint32_t nHigh);
