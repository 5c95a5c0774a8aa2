/*
 * Marks expired records as removed and carries each removal down from device to port to node. The
 * two key sets carry it from one step to the next, so a port or node visited too early would miss
 * a removal.
 */
#include "service/persistence/DatabaseAgeing.h"

#include "common/archive/ByteHash.h"
#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

} // namespace

size_t CDatabaseAgeing::CPortRefHash::operator()(std::string_view strKey) const
{
    return HashBytes(strKey);
}

size_t CDatabaseAgeing::CPortRefHash::operator()(const CPortRef& ref) const
{
    // Must equal the hash of the joined key, or the lookup misses: "sw1" and "3" hash as "sw1/3".
    return HashBytes({ref.strDevice, "/", ref.strIfIndex});
}

bool CDatabaseAgeing::CPortRefEqual::operator()(const CPortRef& ref, std::string_view strKey) const
{
    // The size test comes first and keeps the index of the slash inside strKey.
    return strKey.size() == ref.strDevice.size() + 1 + ref.strIfIndex.size() && strKey.starts_with(ref.strDevice)
        && strKey[ref.strDevice.size()] == '/' && strKey.ends_with(ref.strIfIndex);
}

CDatabaseAgeing::CDatabaseAgeing(int64_t now, const CZandrelDoc& doc)
    : m_nNow(now),
      m_nDeviceKeep(static_cast<int64_t>(doc.m_nDevicesKeepDays) * kSecondsPerDay),
      m_nNodeKeep(static_cast<int64_t>(doc.m_nNodesKeepDays) * kSecondsPerDay)
{
}

void CDatabaseAgeing::Device(std::string_view strKey, CDbItem& device)
{
    // With 30 days kept (2592000 seconds), a device last seen at 1000000 is marked from 3592001
    // on.
    if (m_nDeviceKeep != 0 && device.m_bRemoved == 0 && m_nNow > ReadDecimal(device.m_strLastSeen) + m_nDeviceKeep)
        device.m_bRemoved = 1;
    // Devices marked by an earlier save count too, so their ports still follow.
    if (device.m_bRemoved != 0)
        m_setRemovedDevices.insert(strKey);
}

void CDatabaseAgeing::Port(std::string_view strKey, CDbItem& port)
{
    if (port.m_bPortRemoved == 0 && !m_setRemovedDevices.empty()
        && m_setRemovedDevices.count(port.m_strPortDevice) != 0)
        port.m_bPortRemoved = 1;
    if (port.m_bPortRemoved != 0)
        m_setRemovedPorts.insert(strKey);
}

void CDatabaseAgeing::Node(CDbItem& node)
{
    if (m_nNodeKeep != 0 && node.m_bNodeRemoved == 0 && m_nNow > ReadDecimal(node.m_strNodeLastSeen) + m_nNodeKeep)
        node.m_bNodeRemoved = 1;
    // Applies whether or not the node itself is marked.
    if (!m_setRemovedPorts.empty()
        && m_setRemovedPorts.count(CPortRef {node.m_strNodeDevice, node.m_strNodeIfIndex}) != 0) {
        node.m_strNodeDevice.clear();
        node.m_strNodeIfIndex.clear();
        node.m_strNodeConnection.clear();
    }
}
