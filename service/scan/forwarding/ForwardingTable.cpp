/*
 * Collects bridge ports and learnt MACs in two separate maps that GetPorts joins by bridge port.
 * The two can be filled in any order, but MACs on a port that never got an interface are counted
 * by MacCount and not returned by GetPorts.
 */
#include "service/scan/forwarding/ForwardingTable.h"

#include <charconv>

void CForwardingTable::SetPort(const std::string& strBridgePort, const std::string& strIfIndex)
{
    m_mapPorts[strBridgePort] = strIfIndex;
}

void CForwardingTable::AddMac(const std::string& strBridgePort, const std::string& strMac)
{
    MacList& list = m_mapMacs[strBridgePort];
    // The set rejects repeats, while the vector keeps the order learnt.
    if (list.setMacs.insert(strMac).second) {
        list.arrMacs.push_back(strMac);
        ++m_nMacs;
    }
}

bool CForwardingTable::HasMac(const std::string& strBridgePort, const std::string& strMac) const
{
    auto it = m_mapMacs.find(strBridgePort);
    return it != m_mapMacs.end() && it->second.setMacs.contains(strMac);
}

std::vector<CForwardingTable::Port> CForwardingTable::GetPorts() const
{
    std::vector<Port> arrPorts;
    arrPorts.reserve(m_mapPorts.size());
    for (const auto& [strBridgePort, strIfIndex] : m_mapPorts) {
        Port port {strBridgePort, strIfIndex, {}};
        if (auto it = m_mapMacs.find(strBridgePort); it != m_mapMacs.end())
            port.arrMacs = it->second.arrMacs;
        arrPorts.push_back(std::move(port));
    }
    return arrPorts;
}

// Walks the identifier arc by arc and turns those after the fourteenth into hex: a row ending in
// database number 1 and 0.26.43.60.77.94 gives "001A2B3C4D5E".
std::optional<std::string> CForwardingTable::MacOfVlanRow(std::string_view strOid)
{
    constexpr size_t kFirstOctet = 14; // arcs before the address: the column's 13 and the database number
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string strMac;
    size_t nArc = 0;
    for (size_t pos = 0; pos <= strOid.size() && !strOid.empty(); ++nArc) {
        size_t dot = strOid.find('.', pos);
        if (dot == std::string_view::npos)
            dot = strOid.size();
        if (nArc >= kFirstOctet) {
            const std::string_view strArc = strOid.substr(pos, dot - pos);
            unsigned nOctet = 0;
            const auto [ptr, ec] = std::from_chars(strArc.data(), strArc.data() + strArc.size(), nOctet);
            if (strArc.empty() || ptr != strArc.data() + strArc.size())
                return std::string(); // not an identifier's arc
            // from_chars passes over all digits even when the value overflows, so a huge number
            // gets past the check above and is refused here.
            if (ec != std::errc() || nOctet > 255)
                return std::nullopt; // a number, but no octet
            strMac += kHex[nOctet >> 4];
            strMac += kHex[nOctet & 15];
        }
        pos = dot + 1;
    }
    return strMac.size() == 12 ? strMac : std::string();
}
