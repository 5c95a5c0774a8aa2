/*
 * Packs the records for a downlink pass into one growing text buffer and arrays of fixed-size
 * entries that point into it by offset. The Add functions store their texts through Append, and
 * TypeIndex lets ports share a type's text. Offsets survive growth of the buffer, but views from
 * View may not, so take those after the last record is added.
 */
#include "service/scan/topology/DownlinkInput.h"

#include <limits>
#include <stdexcept>

#include "common/text/DecimalText.h"

DownlinkInput::Text DownlinkInput::Append(std::string_view str)
{
    // Offsets and sizes have 32 bits; without this check a text beyond that range would get a
    // wrapped offset and read back wrongly.
    if (m_strTexts.size() + str.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("the downlink input's texts pass 4 GiB");
    const Text text {static_cast<uint32_t>(m_strTexts.size()), static_cast<uint32_t>(str.size())};
    m_strTexts.append(str);
    return text;
}

uint16_t DownlinkInput::TypeIndex(std::string_view strType)
{
    auto it = m_mapTypes.find(strType);
    if (it != m_mapTypes.end())
        return it->second;
    // Checked before the push, so 65,535 is the highest index given and the cast below loses
    // nothing.
    if (arrTypes.size() > std::numeric_limits<uint16_t>::max())
        throw std::length_error("the downlink input's ports pass 65,536 types");
    arrTypes.push_back(Append(strType));
    return m_mapTypes.emplace(strType, static_cast<uint16_t>(arrTypes.size() - 1)).first->second;
}

void DownlinkInput::AddDevice(std::string_view strMac, std::string_view strIpList, std::string_view strSysObjectId,
                              std::string_view strUplinkPort, std::string_view strDownlinkPort, int32_t bActive,
                              int32_t bRouter, int32_t bRemoved)
{
    arrDevices.push_back({Append(strMac), Append(strIpList), Append(strSysObjectId), Append(strUplinkPort),
                          Append(strDownlinkPort), bActive, bRouter, bRemoved});
}

void DownlinkInput::AddPort(std::string_view strDevice, std::string_view strIfIndex, std::string_view strType,
                            std::string_view strPhysAddress, std::string_view strSwitchMacs,
                            std::string_view strMacCount, int32_t bUp, int32_t bRemoved)
{
    Port port;
    // The ports of a device mostly share their type: the port before tells
    // its index without a look-up. A new type's text goes first, so that
    // the port's own texts lie one after another.
    port.nType = !arrPorts.empty() && PortType(arrPorts.back()) == strType ? arrPorts.back().nType : TypeIndex(strType);
    // The key, physical address and switch addresses must follow each other without a gap, as only
    // the key has an offset. With the key at 100, a 12-character device and ifIndex "7", the key's
    // size is 12 + 1 + 1 = 14 and the physical address starts at 114.
    port.strKey = Append(strDevice);
    Append("/");
    port.strKey.nSize += 1 + Append(strIfIndex).nSize;
    port.nDeviceSize = static_cast<uint32_t>(strDevice.size());
    port.nPhysAddressSize = Append(strPhysAddress).nSize;
    port.nSwitchMacsSize = Append(strSwitchMacs).nSize;
    port.nMacCount = ReadDecimal(strMacCount);
    // Only 1 counts as up, while any value but 0 counts as removed.
    port.bUp = bUp == 1;
    port.bRemoved = bRemoved != 0;
    arrPorts.push_back(port);
}

void DownlinkInput::AddNode(std::string_view strMac, std::string_view strIp, int32_t bRemoved)
{
    arrNodes.push_back({Append(strMac), Append(strIp), bRemoved});
}

void DownlinkInput::AddRoute(std::string_view strKey, std::string_view strNextHop, std::string_view strType,
                             std::string_view strIfIndex, int32_t bStale)
{
    arrRoutes.push_back({Append(strKey), Append(strNextHop), Append(strType), Append(strIfIndex), bStale});
}
