/*
 * Prints a data file's contents as readable text, choosing the layout by a text found in the
 * archive's file name. A table pairs each such text with a dump function, which reads values from
 * the archive in stored order and writes them to the stream. The archive's read position is the
 * shared state, so the order of the reads decides which label each value gets.
 */
#include "common/DataFileDump.h"

#include <ostream>
#include <string>

#include "common/AlertItem.h"
#include "common/Archive.h"
#include "common/DatabaseFile.h"
#include "common/DumpField.h"
#include "common/MapStringToOb.h"
#include "common/ObList.h"
#include "common/ObMap.h"
#include "common/ScanGroups.h"
#include "common/ScanDeviceItem.h"
#include "common/ScanSwitchItem.h"

namespace {

template <class T>
void DumpMap(const char* pszTitle, const CObMap<T>& map, std::ostream& out)
{
    out << pszTitle << ": " << map.GetCount() << " entries\n";
    for (const auto& [strKey, pItem] : map) {
        // Names the class of the stored object itself, which may be derived from the map's element
        // type.
        out << "[" << QuoteText(strKey) << "] " << pItem->GetRuntimeClass()->m_lpszClassName << '\n';
        pItem->Dump(out);
    }
}

template <class T>
void ReadAndDumpMap(const char* pszTitle, CArchive& ar, std::ostream& out)
{
    // The map is read in full before its title and entry count are written.
    CObMap<T> map;
    map.Serialize(ar);
    DumpMap(pszTitle, map, out);
}

void DumpTexts(CArchive& ar, std::ostream& out, const char* const* apszNames, int nNames)
{
    // Each pass reads one text, so the names must stand in file order and nNames must not exceed
    // the array.
    for (int i = 0; i < nNames; ++i)
        DumpField(out, apszNames[i], ar.ReadString());
}

void DumpDatabase(CArchive& ar, std::ostream& out)
{
    ReadAndDumpMap<CDbItem>("devices", ar, out);
    ReadAndDumpMap<CDbItem>("ports", ar, out);
    ReadAndDumpMap<CDbItem>("nodes", ar, out);
    ReadAndDumpMap<CRouteItem>("routes", ar, out);
}

void DumpReportAlerts(CArchive& ar, std::ostream& out)
{
    ReadAndDumpMap<CAlertItem>("report alerts", ar, out);
    static const char* const apszTimes[] = {"m_strNextDailyReport", "m_strNextWeeklyReport"};
    out << "report times:\n";
    DumpTexts(ar, out, apszTimes, 2);
}

void DumpScanStatus(CArchive& ar, std::ostream& out)
{
    static const char* const apszGroup[] = {"state", "state since", "last pass start", "last pass end"};
    // Scanner names are not read from the file: each takes the next four texts.
    for (const char* pszScanner : kScanGroupNames) {
        out << "scanner " << pszScanner << ":\n";
        DumpTexts(ar, out, apszGroup, 4);
    }
}

void DumpPortHistory(CArchive& ar, std::ostream& out)
{
    CObList<CMapStringToOb> list;
    list.Serialize(ar);
    out << "port history: " << list.GetCount() << " elements\n";
    size_t nElement = 0;
    for (const auto& pMap : list) {
        out << "element " << nElement++ << ": CMapStringToOb, " << pMap->GetCount() << " entries\n";
        pMap->Dump(out);
    }
}

struct Selection {
    const char* pszText;
    void (*pfnDump)(CArchive&, std::ostream&);
};

const Selection aSelections[] = {
    {".db", DumpDatabase},
    {".log", [](CArchive& ar, std::ostream& out) { ReadAndDumpMap<CAlertItem>("alerts", ar, out); }},
    {".eml", DumpReportAlerts},
    {".sdl", [](CArchive& ar, std::ostream& out) { ReadAndDumpMap<CScanSwitchItem>("switch scans", ar, out); }},
    {".dsm", [](CArchive& ar, std::ostream& out) { ReadAndDumpMap<CScanDeviceItem>("device scans", ar, out); }},
    {".stf", DumpScanStatus},
    {".hps", DumpPortHistory},
};

} // namespace

bool DumpDataFile(CArchive& ar, std::ostream& out)
{
    const std::string& strName = ar.GetFileName();
    bool bSelected = false;
    for (const Selection& selection : aSelections) {
        // The text may stand anywhere in the name: "Zandrel.db.bak" also selects ".db".
        if (strName.find(selection.pszText) != std::string::npos) {
            selection.pfnDump(ar, out);
            bSelected = true;
        }
    }
    // Left-over bytes are reported only after a dump ran; an unmatched name writes nothing and
    // returns false.
    if (bSelected && ar.GetBytesLeft() > 0)
        out << ar.GetBytesLeft() << " bytes after the last value (ignored)\n";
    return bSelected;
}
