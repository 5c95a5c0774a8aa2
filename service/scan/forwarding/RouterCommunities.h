#pragma once
// The communities tried on a router's address, in order (duplicates kept):
// the community of every known device that holds the address (once per
// matching entry of its address list), "public" when it is on, the read
// communities of the communities list whose address filter admits the
// address, and "SNMP/V3" when SNMPv3 is on and the address is an SNMPv3
// address.
#include <string>
#include <vector>

class CZandrelDoc;
class IScanHost;

std::vector<std::string> BuildRouterCommunities(IScanHost& host, const CZandrelDoc& doc, const std::string& strAddress);
