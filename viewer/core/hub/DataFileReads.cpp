#include "viewer/core/hub/DataFileReads.h"

#include "common/records/ArchiveClasses.h"
#include "common/archive/ArchiveException.h"
#include "common/datafiles/AlertsFile.h"
#include "common/archive/ArchiveFile.h"
#include "common/datafiles/DataFiles.h"
#include "common/datafiles/DeviceScansFile.h"
#include "common/datafiles/PortHistoryFile.h"
#include "common/datafiles/SwitchScansFile.h"
#include "common/datafiles/DataFileDigest.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <optional>

#include <mutex>
#include <stdexcept>

namespace {

// Reads the file at strPath through fnLoad. A file with a digest is read
// whole and weighed against it first (WeighDigest, as the service does); as
// the service writes the digest before it renames a new file into place,
// the digest is read after the file, and a file that differs from it is
// read once more before it counts as damaged (a save may have come between
// the two reads). A damaged digest leaves the file to its own format, and a
// file of a size the digest never named that reads to its end (put back
// whole) is read.
FileRead ReadChecked(const std::string& strPath, const std::function<void(CArchive&)>& fnLoad)
{
    try {
        struct stat st { };
        if (::stat(DigestPathOf(strPath).c_str(), &st) != 0)
            return LoadArchiveFile(strPath, fnLoad) ? FileRead::Read : FileRead::Missing;
        for (int nTry = 0;; ++nTry) {
            std::string bytes;
            if (const int rc = zfile::ReadWhole(strPath, bytes); rc != 0)
                return rc == ENOENT ? FileRead::Missing : FileRead::Failed;
            DigestCheck check;
            const DigestStanding standing = WeighDigest(bytes, HashChunks(bytes), ReadDigest(strPath), check);
            CArchive ar = CArchive::ForReading(bytes.data(), bytes.size(), FileNameOf(strPath));
            if (standing == DigestStanding::Differs || standing == DigestStanding::OtherSize) {
                if (nTry == 0)
                    continue;
                if (standing == DigestStanding::Differs)
                    return FileRead::Damaged;
            }
            // Throws unless the file reads whole (as far as the viewer reads
            // it: the database's routes are left).
            fnLoad(ar);
            return FileRead::Read;
        }
    } catch (const CArchiveException& e) {
        return e.m_cause == CArchiveException::fileError ? FileRead::Failed : FileRead::Damaged;
    } catch (const std::length_error&) { // a count beyond what can be held
        return FileRead::Damaged;
    }
}

// Reads the file into a fresh value and moves it to the destination only
// when the whole file was read.
template <class T, class F>
FileRead ReadInto(const std::string& strFolder, const char* pszName, T& out, F&& fnRead)
{
    static std::once_flag s_registered;
    std::call_once(s_registered, RegisterViewerClasses);
    T fresh {};
    const FileRead read = ReadChecked(zpath::Join(strFolder, pszName), [&](CArchive& ar) { fnRead(ar, fresh); });
    if (read == FileRead::Missing)
        out = T {};
    else if (read == FileRead::Read)
        out = std::move(fresh);
    return read;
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

std::string FileTroubleText(const std::string& strName, FileRead read)
{
    const char* pszShown = strName == DATABASE_FILE_NAME ? "the devices, ports and nodes shown"
        : strName == ALERTS_FILE_NAME                    ? "the alerts shown"
        : strName == PORT_HISTORY_FILE_NAME              ? "the port history shown"
                                                         : "what is shown";
    return "The data file " + strName + (read == FileRead::Damaged ? " is damaged" : " cannot be read") + ": "
        + pszShown + " may be incomplete or out of date.";
}
