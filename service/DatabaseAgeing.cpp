/*
 * Marks old devices and nodes as removed and carries a removal on from device to port to node. Two
 * key sets link the passes: Device fills the one that Port reads, and Port fills the one that Node
 * reads.
 */
#include "service/DatabaseAgeing.h"

#include "common/DbItem.h"
#include "common/DecimalText.h"
#include "common/ZandrelDoc.h"

namespace {
constexpr int64_t kSecondsPerDay = 86400;
} // namespace

CDatabaseAgeing::CDatabaseAgeing(int64_t now, const CZandrelDoc& doc)
    : m_nNow(now),
      m_nDeviceKeep(static_cast<int64_t>(doc.m_nDevicesKeepDays) * kSecondsPerDay),
      m_nNodeKeep(static_cast<int64_t>(doc.m_nNodesKeepDays) * kSecondsPerDay)
{
}

void CDatabaseAgeing::Device(const std::string& strKey, CDbItem& device)
{
    // With 30 keep days and last seen at 1000000, the limit is 3592000 and removal starts at
    // 3592001.
    if (m_nDeviceKeep != 0 && device.m_bRemoved == 0 && m_nNow > ReadDecimal(device.m_strLastSeen) + m_nDeviceKeep)
        device.m_bRemoved = 1;
    // Devices marked before this run count too, so their ports are still caught.
    if (device.m_bRemoved != 0)
        m_setRemovedDevices.insert(strKey);
}

void CDatabaseAgeing::Port(const std::string& strKey, CDbItem& port)
{
    if (port.m_bPortRemoved == 0 && !m_setRemovedDevices.empty() &&
        m_setRemovedDevices.count(port.m_strPortDevice) != 0)
        port.m_bPortRemoved = 1;
    if (port.m_bPortRemoved != 0)
        m_setRemovedPorts.insert(strKey);
}

void CDatabaseAgeing::Node(CDbItem& node)
{
    if (m_nNodeKeep != 0 && node.m_bNodeRemoved == 0 && m_nNow > ReadDecimal(node.m_strNodeLastSeen) + m_nNodeKeep)
        node.m_bNodeRemoved = 1;
    // Matches only if port keys read device/index.
    if (!m_setRemovedPorts.empty() && m_setRemovedPorts.count(node.m_strNodeDevice + "/" + node.m_strNodeIfIndex) != 0) {
        node.m_strNodeDevice.clear();
        node.m_strNodeIfIndex.clear();
        node.m_strNodeConnection.clear();
    }
}
