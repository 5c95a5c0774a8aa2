/*
 * Turns the collections held in a snapshot into a hash or into the bytes of a data file. Both
 * methods walk the content list selected by the file name and take the parts in the same order, so
 * a part added to one belongs in the other as well; otherwise a change in it would not show in the
 * hash. The port history is the exception: it has no hash and is read from the live list.
 */
#include "service/DataSnapshot.h"

#include "common/Archive.h"
#include "common/DataFiles.h"

#include <functional>
#include <string_view>

namespace {

// Folds one text into the running seed. The shifted seed makes the result depend on the order, so
// two texts that change places normally give a different hash.
void MixText(size_t& nSeed, const std::string& str)
{
    nSeed ^= std::hash<std::string_view>()(str) + 0x9e3779b97f4a7c15ULL + (nSeed << 6) + (nSeed >> 2);
}

} // namespace

std::optional<size_t> CDataSnapshot::Hash() const
{
    size_t nSeed = 0;
    for (DataContent content : SelectDataContent(m_strFileName)) {
        switch (content) {
        case DataContent::Database:
            m_devices.Hash(nSeed);
            m_ports.Hash(nSeed);
            m_nodes.Hash(nSeed);
            m_routes.Hash(nSeed);
            break;
        case DataContent::Alerts:
            m_alerts.Hash(nSeed);
            break;
        case DataContent::ReportAlerts:
            m_reportAlerts.Hash(nSeed);
            MixText(nSeed, m_strNextDailyReport);
            MixText(nSeed, m_strNextWeeklyReport);
            break;
        case DataContent::SwitchScans:
            m_switchScans.Hash(nSeed);
            break;
        case DataContent::DeviceScans:
            m_deviceScans.Hash(nSeed);
            break;
        case DataContent::ScanStatus:
            for (const ScannerStatus& group : m_status)
                for (const std::string& str : group)
                    MixText(nSeed, str);
            break;
        case DataContent::PortHistory:
            // Drops whatever was mixed so far, since a hash without the port history could look
            // unchanged when the list is not.
            return std::nullopt;
        }
    }
    return nSeed;
}

std::string CDataSnapshot::Store() const
{
    // The order of the writes below is the layout of the file.
    CArchive ar = CArchive::ForWriting(m_strFileName);
    for (DataContent content : SelectDataContent(m_strFileName)) {
        switch (content) {
        case DataContent::Database:
            m_devices.Store(ar);
            m_ports.Store(ar);
            m_nodes.Store(ar);
            m_routes.Store(ar);
            break;
        case DataContent::Alerts:
            m_alerts.Store(ar);
            break;
        case DataContent::ReportAlerts:
            m_reportAlerts.Store(ar);
            ar.WriteString(m_strNextDailyReport);
            ar.WriteString(m_strNextWeeklyReport);
            break;
        case DataContent::SwitchScans:
            m_switchScans.Store(ar);
            break;
        case DataContent::DeviceScans:
            m_deviceScans.Store(ar);
            break;
        case DataContent::ScanStatus:
            for (const ScannerStatus& group : m_status)
                for (const std::string& str : group)
                    ar.WriteString(str);
            break;
        case DataContent::PortHistory:
            // The pointer must be set before a name that selects this content is stored; it is
            // null by default.
            m_pPortHistory->Serialize(ar);
            break;
        }
    }
    return ar.TakeBytes();
}
