#pragma once
// The viewer's reads of the data files of a server folder, through the
// data files' content types of common/ only: a damaged file fails cleanly
// and leaves the destination as it was (each read fills a fresh collection
// first). A file that has a digest beside it ("NAME.sum", written by the
// service) is checked against it too.
#include "common/records/AlertItem.h"
#include "common/datafiles/DatabaseFile.h"
#include "common/records/MapStringToOb.h"
#include "common/archive/ObList.h"
#include "common/archive/ObMap.h"
#include "common/records/ScanDeviceItem.h"
#include "common/datafiles/ScanStatusFile.h"
#include "common/records/ScanSwitchItem.h"

#include <string>

enum class FileRead {
    Read,    // the file was read whole
    Missing, // there is no such file: its collections are empty
    Failed,  // it is there but could not be opened or read
    Damaged, // its content cannot be read whole, or differs from its digest
};

// Neither read whole nor missing: the collections were left as they were.
inline bool IsReadFailure(FileRead read)
{
    return read == FileRead::Failed || read == FileRead::Damaged;
}

using PortHistory = CObList<CMapStringToOb>; // newest snapshot first

// In plain words, for the summary page: what a data file that could not be
// read whole (Failed or Damaged) means for what is shown.
std::string FileTroubleText(const std::string& strName, FileRead read);

// The devices, ports and nodes of "Zandrel.db" (the routes are not read).
FileRead ReadDatabaseFile(const std::string& strFolder, CDatabaseFile& database);
// The alert map of "Zandrel.log".
FileRead ReadAlertsFile(const std::string& strFolder, CObMap<CAlertItem>& alerts);
// The snapshot list of "Zandrel.hps".
FileRead ReadPortHistoryFile(const std::string& strFolder, PortHistory& history);
// The scanner status groups of "Zandrel.stf".
FileRead ReadScanStatusFile(const std::string& strFolder, ScanStatusGroups& groups);
// The address-scan progress of "Zandrel.dsm", by requested address.
FileRead ReadDeviceScansFile(const std::string& strFolder, CObMap<CScanDeviceItem>& scans);
// The scan-now progress of "Zandrel.sdl", by device MAC.
FileRead ReadSwitchScansFile(const std::string& strFolder, CObMap<CScanSwitchItem>& scans);
