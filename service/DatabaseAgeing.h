// The ageing of the database before it is saved: devices and nodes past
// their keep days are marked removed (strictly past the limit), the ports of
// removed devices are marked, and nodes on removed ports lose their
// location. It visits each record once, in file order (devices, ports,
// nodes), so that the save can age a record while it copies it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

class CDbItem;
class CZandrelDoc;

class CDatabaseAgeing {
public:
    CDatabaseAgeing(int64_t now, const CZandrelDoc& doc);

    // Every device first, then every port, then every node.
    void Device(const std::string& strKey, CDbItem& device);
    void Port(const std::string& strKey, CDbItem& port);
    void Node(CDbItem& node);

private:
    const int64_t m_nNow;
    const int64_t m_nDeviceKeep; // seconds; 0 keeps for ever
    const int64_t m_nNodeKeep;
    // Keys of removed devices and ports (they point into the maps' keys).
    std::unordered_set<std::string_view> m_setRemovedDevices;
    std::unordered_set<std::string> m_setRemovedPorts;
};
