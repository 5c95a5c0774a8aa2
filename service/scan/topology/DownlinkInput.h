#pragma once
// What the downlink resolver reads of the records, in the maps' own order.
// A pass takes it under the database lock every ten seconds from some
// hundred thousand records, so it holds no string of its own per field: the
// texts lie one after another in one buffer and a record's fields say where
// (DownlinkInput::Text). The Add functions append a record; View gives a
// field's text back.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct DownlinkInput {
    // A field's text: where it lies in the buffer.
    struct Text {
        uint32_t nOffset = 0;
        uint32_t nSize = 0;
    };
    struct Device {
        Text strMac; // the key
        Text strIpList;
        Text strSysObjectId;
        Text strUplinkPort;   // as stored now
        Text strDownlinkPort; // as stored now
        int32_t bActive = 0;
        int32_t bRouter = 0;
        int32_t bRemoved = 0;
    };
    struct Port {
        // The port key, m_strPortDevice "/" m_strPortIfIndex: the device is
        // its first nDeviceSize characters, the ifIndex what follows the "/".
        // The port's address and its switch addresses follow it in the
        // buffer, with these sizes.
        Text strKey;
        uint32_t nPhysAddressSize = 0;
        uint32_t nSwitchMacsSize = 0;
        int64_t nMacCount = 0; // m_strPortMacCount read as a decimal
        uint32_t nDeviceSize = 0;
        uint16_t nType = 0; // the type's index in arrTypes: equal types, equal indexes
        bool bUp = false;   // m_bPortUp is 1
        bool bRemoved = false;
    };
    struct Node {
        Text strMac;
        Text strIp;
        int32_t bRemoved = 0;
    };
    struct Route {
        Text strKey; // router address, "/", destination
        Text strNextHop;
        Text strType;
        Text strIfIndex;
        int32_t bStale = 0;
    };

    std::vector<Device> arrDevices;
    std::vector<Port> arrPorts;
    std::vector<Node> arrNodes;
    std::vector<Route> arrRoutes;
    std::vector<Text> arrTypes; // the ports' types, each text once
    std::vector<std::string> arrUnmanagedDevices;
    bool bPermanentConnections = false;
    std::vector<std::string> arrPermanentConnections;

    void AddDevice(std::string_view strMac, std::string_view strIpList, std::string_view strSysObjectId,
                   std::string_view strUplinkPort, std::string_view strDownlinkPort, int32_t bActive, int32_t bRouter,
                   int32_t bRemoved);
    void AddPort(std::string_view strDevice, std::string_view strIfIndex, std::string_view strType,
                 std::string_view strPhysAddress, std::string_view strSwitchMacs, std::string_view strMacCount,
                 int32_t bUp, int32_t bRemoved);
    void AddNode(std::string_view strMac, std::string_view strIp, int32_t bRemoved);
    void AddRoute(std::string_view strKey, std::string_view strNextHop, std::string_view strType,
                  std::string_view strIfIndex, int32_t bStale);

    std::string_view View(Text text) const { return std::string_view(m_strTexts).substr(text.nOffset, text.nSize); }
    std::string_view PortDevice(const Port& port) const { return View(port.strKey).substr(0, port.nDeviceSize); }
    std::string_view PortIfIndex(const Port& port) const { return View(port.strKey).substr(port.nDeviceSize + 1); }
    std::string_view PortType(const Port& port) const { return View(arrTypes[port.nType]); }
    std::string_view PortPhysAddress(const Port& port) const
    {
        return View({port.strKey.nOffset + port.strKey.nSize, port.nPhysAddressSize});
    }
    std::string_view PortSwitchMacs(const Port& port) const
    {
        return View({port.strKey.nOffset + port.strKey.nSize + port.nPhysAddressSize, port.nSwitchMacsSize});
    }

    // Room for the texts of the records to come, in bytes, and what they
    // take so far.
    void ReserveTexts(size_t nBytes) { m_strTexts.reserve(nBytes); }
    // Gives back the room reserved beyond the texts.
    void FitTexts() { m_strTexts.shrink_to_fit(); }
    size_t TextBytes() const { return m_strTexts.size(); }

private:
    Text Append(std::string_view str);
    uint16_t TypeIndex(std::string_view strType);

    std::string m_strTexts;
    std::map<std::string, uint16_t, std::less<>> m_mapTypes; // type -> index in arrTypes
};
