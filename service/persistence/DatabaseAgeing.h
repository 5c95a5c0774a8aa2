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
    void Device(std::string_view strKey, CDbItem& device);
    void Port(std::string_view strKey, CDbItem& port);
    void Node(CDbItem& node);

private:
    // A port key, or the device and interface of a node, hashed and compared
    // as the text device "/" interface without building it.
    struct CPortRef {
        std::string_view strDevice;
        std::string_view strIfIndex; // empty with a whole key in strDevice
    };
    struct CPortRefHash {
        using is_transparent = void;
        size_t operator()(std::string_view strKey) const;
        size_t operator()(const CPortRef& ref) const;
    };
    struct CPortRefEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
        bool operator()(const CPortRef& ref, std::string_view strKey) const;
        bool operator()(std::string_view strKey, const CPortRef& ref) const { return (*this)(ref, strKey); }
    };

    const int64_t m_nNow;
    const int64_t m_nDeviceKeep; // seconds; 0 keeps for ever
    const int64_t m_nNodeKeep;
    // Keys of removed devices and ports (they point into the maps' keys).
    std::unordered_set<std::string_view> m_setRemovedDevices;
    std::unordered_set<std::string_view, CPortRefHash, CPortRefEqual> m_setRemovedPorts;
};
