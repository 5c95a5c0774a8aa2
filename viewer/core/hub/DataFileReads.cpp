#include "viewer/core/hub/DataFileReads.h"

#include "common/records/ArchiveClasses.h"
#include "common/archive/ArchiveException.h"
#include "common/datafiles/AlertsFile.h"
#include "common/archive/ArchiveFile.h"
#include "common/datafiles/DataFiles.h"
#include "common/datafiles/DeviceScansFile.h"
#include "common/datafiles/PortHistoryFile.h"
#include "common/datafiles/SwitchScansFile.h"
#include "platform/Paths.h"

#include <mutex>
#include <stdexcept>

namespace {

// Reads the file into a fresh value and moves it to the destination only
// when the whole file was read.
template <class T, class F>
FileRead ReadInto(const std::string& strFolder, const char* pszName, T& out, F&& fnRead)
{
    static std::once_flag s_registered;
    std::call_once(s_registered, RegisterViewerClasses);
    T fresh {};
    try {
        if (!LoadArchiveFile(zpath::Join(strFolder, pszName), [&](CArchive& ar) { fnRead(ar, fresh); })) {
            out = T {};
            return FileRead::Missing;
        }
    } catch (const CArchiveException&) {
        return FileRead::Failed;
    } catch (const std::length_error&) { // a count beyond what can be held
        return FileRead::Failed;
    }
    out = std::move(fresh);
    return FileRead::Read;
}

} // namespace

FileRead ReadDatabaseFile(const std::string& strFolder, CDatabaseFile& database)
{
    return ReadInto(strFolder, DATABASE_FILE_NAME, database,
                    [](CArchive& ar, CDatabaseFile& db) { db.Serialize(ar, false); });
}

FileRead ReadAlertsFile(const std::string& strFolder, CObMap<CAlertItem>& alerts)
{
    return ReadInto(strFolder, ALERTS_FILE_NAME, alerts,
                    [](CArchive& ar, CObMap<CAlertItem>& map) { TAlertsFile<RefPart> {map}.Serialize(ar); });
}

FileRead ReadPortHistoryFile(const std::string& strFolder, PortHistory& history)
{
    return ReadInto(strFolder, PORT_HISTORY_FILE_NAME, history,
                    [](CArchive& ar, PortHistory& list) { TPortHistoryFile<RefPart> {list}.Serialize(ar); });
}

FileRead ReadScanStatusFile(const std::string& strFolder, ScanStatusGroups& groups)
{
    return ReadInto(strFolder, SCAN_STATUS_FILE_NAME, groups,
                    [](CArchive& ar, ScanStatusGroups& fresh) { TScanStatusFile<RefPart> {fresh}.Serialize(ar); });
}

FileRead ReadDeviceScansFile(const std::string& strFolder, CObMap<CScanDeviceItem>& scans)
{
    return ReadInto(strFolder, DEVICE_SCANS_FILE_NAME, scans,
                    [](CArchive& ar, CObMap<CScanDeviceItem>& map) { TDeviceScansFile<RefPart> {map}.Serialize(ar); });
}

FileRead ReadSwitchScansFile(const std::string& strFolder, CObMap<CScanSwitchItem>& scans)
{
    return ReadInto(strFolder, SWITCH_SCANS_FILE_NAME, scans,
                    [](CArchive& ar, CObMap<CScanSwitchItem>& map) { TSwitchScansFile<RefPart> {map}.Serialize(ar); });
}
