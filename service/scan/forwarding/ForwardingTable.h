#pragma once
// The working collections of one forwarding-table read of a switch, filled
// across all its communities: the bridge ports with their interfaces, and
// the MACs learnt on each bridge port (each MAC once per port).
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_set>
#include <string>
#include <string_view>
#include <vector>

class CForwardingTable {
public:
    // The MAC of a VLAN-aware forwarding row: the identifier's components from
    // the 15th on (the six octets after the column and the filtering database
    // number), "%02X" each. Empty when there are not six of them (the row's
    // address value may stand in); nullopt when one of them is not an octet
    // (over 255): such an index names no address, and the row is refused.
    static std::optional<std::string> MacOfVlanRow(std::string_view strOid);
    // Bridge port (decimal text) to ifIndex; a later value replaces an earlier one.
    void SetPort(const std::string& strBridgePort, const std::string& strIfIndex);
    bool HasPort(const std::string& strBridgePort) const { return m_mapPorts.contains(strBridgePort); }
    // Adds the MAC to the bridge port's list unless the list holds it.
    void AddMac(const std::string& strBridgePort, const std::string& strMac);
    bool HasMac(const std::string& strBridgePort, const std::string& strMac) const;
    // The MACs of all ports' lists (one learnt on two ports counts twice).
    int64_t MacCount() const { return m_nMacs; }

    struct Port {
        std::string strBridgePort;
        std::string strIfIndex;
        std::vector<std::string> arrMacs; // in the order learnt
    };
    // Every bridge port of the port map, in bridge port order, with its MACs.
    std::vector<Port> GetPorts() const;

    // Numbers first by length, then by text: decimal texts in number order.
    struct NumberOrder {
        bool operator()(const std::string& a, const std::string& b) const
        {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        }
    };

private:
    struct MacList {
        std::vector<std::string> arrMacs;
        std::unordered_set<std::string> setMacs;
    };
    std::map<std::string, std::string, NumberOrder> m_mapPorts;
    std::map<std::string, MacList, NumberOrder> m_mapMacs;
    int64_t m_nMacs = 0;
};
