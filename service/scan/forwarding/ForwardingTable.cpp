#include "service/scan/forwarding/ForwardingTable.h"

void CForwardingTable::SetPort(const std::string& strBridgePort, const std::string& strIfIndex)
{
    m_mapPorts[strBridgePort] = strIfIndex;
}

void CForwardingTable::AddMac(const std::string& strBridgePort, const std::string& strMac)
{
    MacList& list = m_mapMacs[strBridgePort];
    if (list.setMacs.insert(strMac).second)
        list.arrMacs.push_back(strMac);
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
