/*
 * Moves the viewer's settings between CViewerSettings and a QSettings store, using tables of
 * member pointers for the view options and indexed arrays for the lists. Reading can also write: a
 * store without its server or view group gets one on the spot, and a closing sync saves it. Saving
 * is split in two, so that reports and the remaining settings can be written without touching each
 * other. QSettings resolves keys against the group or array now open, so each begin needs its
 * matching end before the next top-level name is used.
 */
#include "viewer/core/config/ViewerSettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <algorithm>

namespace {

// Reading and writing both walk the same table, so one new row is enough to load and save another
// number.
struct NumberValue {
    const char* pszKey;
    int32_t CViewerSettings::*pMember;
};

struct TextValue {
    const char* pszKey;
    std::string CViewerSettings::*pMember;
};

// The keys are the names in the file: after renaming one, the stored value is no longer found and
// the member keeps what it held. Flags are int32_t too, so they share the table with the counts.
constexpr NumberValue kNumbers[] = {
    {"View Advanced", &CViewerSettings::m_bViewAdvanced},
    {"View Popup Alerts", &CViewerSettings::m_bViewPopupAlerts},
    {"View Popup Timeout", &CViewerSettings::m_nViewPopupTimeout},
    {"View History Ports", &CViewerSettings::m_bViewHistoryPorts},
    {"View History Nodes", &CViewerSettings::m_bViewHistoryNodes},
    {"View Auto Update Networks", &CViewerSettings::m_nViewAutoUpdateNetworks},
    {"View Auto Update Performance", &CViewerSettings::m_nViewAutoUpdatePerformance},
    {"View Names", &CViewerSettings::m_bViewNames},
    {"View Items Active", &CViewerSettings::m_bViewItemsActive},
    {"View Items Inactive", &CViewerSettings::m_bViewItemsInactive},
    {"View Items Standard", &CViewerSettings::m_bViewItemsStandard},
    {"View Items Wireless", &CViewerSettings::m_bViewItemsWireless},
    {"View Items Virtual", &CViewerSettings::m_bViewItemsVirtual},
    {"View Items Unknown", &CViewerSettings::m_bViewItemsUnknown},
    {"View Items Trunking", &CViewerSettings::m_bViewItemsTrunking},
    {"View Items Untrunking", &CViewerSettings::m_bViewItemsUntrunking},
};

// Texts have their own table because they treat a missing key differently from numbers: they
// become empty.
constexpr TextValue kTexts[] = {
    {"View Popup Sound", &CViewerSettings::m_strViewPopupSound},
    {"View Network Layers", &CViewerSettings::m_strViewNetworkLayers},
    {"View Network Layers0", &CViewerSettings::m_strViewNetworkLayers0},
    {"View Network Layers1", &CViewerSettings::m_strViewNetworkLayers1},
    {"View Network Layers2", &CViewerSettings::m_strViewNetworkLayers2},
    {"View Network Layers3", &CViewerSettings::m_strViewNetworkLayers3},
};

QString Q(const std::string& str)
{
    return QString::fromStdString(str);
}

// A missing key gives an invalid QVariant, which turns into an empty string.
std::string S(const QVariant& v)
{
    return v.toString().toStdString();
}

// Text that is no integer falls back: "12" gives 12, while "abc" or a missing value gives
// nDefault.
int32_t Number(const QVariant& v, int32_t nDefault)
{
    bool bOk = false;
    const int nValue = v.toInt(&bOk);
    return bOk ? nValue : nDefault;
}

// childGroups looks below the group now open, so this must be called before any beginGroup.
bool GroupExists(QSettings& store, const char* pszGroup)
{
    return store.childGroups().contains(QString::fromLatin1(pszGroup));
}

void WriteServers(QSettings& store, const CViewerSettings& settings)
{
    // Clears the old default and the entries past the end of a shorter new list. It comes before
    // beginGroup because the name is relative to the open group.
    store.remove("Servers");
    store.beginGroup("Servers");
    // The default is stored once, by name, rather than as a flag on each server; with none marked,
    // the key stays absent.
    for (const ViewerServer& server : settings.m_arrServers) {
        if (server.m_bDefault)
            store.setValue("Default", Q(server.m_strName));
    }
    // The size is stored even when it is 0, so the group still exists and a list the user emptied
    // is not refilled with "Local" at the next read.
    store.beginWriteArray("Server", int(settings.m_arrServers.size()));
    for (size_t i = 0; i < settings.m_arrServers.size(); ++i) {
        store.setArrayIndex(int(i));
        store.setValue("Name", Q(settings.m_arrServers[i].m_strName));
        store.setValue("Path", Q(settings.m_arrServers[i].m_strPath));
    }
    store.endArray();
    store.endGroup();
}

void ReadServers(QSettings& store, CViewerSettings& settings, const std::string& strLocalFolder)
{
    settings.m_arrServers.clear();
    if (!GroupExists(store, "Servers")) {
        settings.m_arrServers.push_back({"Local", strLocalFolder, true});
        WriteServers(store, settings);
        return;
    }
    store.beginGroup("Servers");
    const std::string strDefault = S(store.value("Default"));
    const int nCount = store.beginReadArray("Server");
    for (int i = 0; i < nCount; ++i) {
        store.setArrayIndex(i);
        ViewerServer server;
        server.m_strName = S(store.value("Name"));
        server.m_strPath = S(store.value("Path"));
        // Without a stored default strDefault is empty, and the first test keeps a nameless server
        // from matching it.
        server.m_bDefault = !strDefault.empty() && server.m_strName == strDefault;
        settings.m_arrServers.push_back(std::move(server));
    }
    store.endArray();
    store.endGroup();
}

// Unlike the lists, the group is not removed first, so keys outside the two tables stay as they
// are.
void WriteViews(QSettings& store, const CViewerSettings& settings, bool bFirstRun)
{
    store.beginGroup("Views");
    for (const NumberValue& v : kNumbers)
        store.setValue(v.pszKey, settings.*v.pMember);
    for (const TextValue& v : kTexts) {
        // The first run writes the sound and the layer sets that are set.
        const std::string& str = settings.*v.pMember;
        // Later saves must write empty texts too: the old key is still in the group, and skipping
        // it would bring the old text back. On the first run an empty layer set, such as
        // m_strViewNetworkLayers0 by default, gets no key and reads back as empty all the same.
        if (!bFirstRun || !str.empty() || v.pMember == &CViewerSettings::m_strViewPopupSound)
            store.setValue(v.pszKey, Q(str));
    }
    store.endGroup();
}

void ReadViews(QSettings& store, CViewerSettings& settings)
{
    // Here settings is the source, not the target: what the caller passed in is written as the
    // first values and stays unchanged.
    if (!GroupExists(store, "Views")) {
        WriteViews(store, settings, true);
        return;
    }
    store.beginGroup("Views");
    // A number that is missing or unreadable keeps the value settings came in with.
    for (const NumberValue& v : kNumbers) {
        if (store.contains(v.pszKey))
            settings.*v.pMember = Number(store.value(v.pszKey), settings.*v.pMember);
    }
    for (const TextValue& v : kTexts)
        settings.*v.pMember = S(store.value(v.pszKey));
    store.endGroup();
}

// Splits at the first ";" only, so "List;ls; pwd" is stored as the name "List" and the command
// "ls; pwd". Each entry must have passed IsCommandEntry: without a ";" both keys would get the
// whole text, since npos + 1 wraps to 0.
void WriteCommandList(QSettings& store, const char* pszArray, const std::vector<std::string>& arrCommands)
{
    store.beginWriteArray(pszArray, int(arrCommands.size()));
    for (size_t i = 0; i < arrCommands.size(); ++i) {
        const std::string& strEntry = arrCommands[i];
        const size_t nSplit = strEntry.find(';');
        store.setArrayIndex(int(i));
        store.setValue("Name", Q(strEntry.substr(0, nSplit)));
        store.setValue("Command", Q(strEntry.substr(nSplit + 1)));
    }
    store.endArray();
}

// Appends to arrCommands, so the caller clears it first.
void ReadCommandList(QSettings& store, const char* pszArray, std::vector<std::string>& arrCommands)
{
    const int nCount = store.beginReadArray(pszArray);
    for (int i = 0; i < nCount; ++i) {
        store.setArrayIndex(i);
        const std::string strName = S(store.value("Name"));
        // An entry is the name, ";" and the command line: a name that is
        // empty or holds ";" would not read back as it was written.
        if (strName.empty() || strName.find(';') != std::string::npos)
            continue;
        arrCommands.push_back(strName + ";" + S(store.value("Command")));
    }
    store.endArray();
}

// Accepts "ls;", whose command is empty, but refuses ";ls", whose name is, because ReadCommandList
// would drop it.
bool IsCommandEntry(const std::string& strEntry)
{
    const size_t nSplit = strEntry.find(';');
    return nSplit != std::string::npos && nSplit > 0;
}

bool Sync(QSettings& store)
{
    // setValue only changes the store in memory; whether the file could be written shows in the
    // status after the sync.
    store.sync();
    return store.status() == QSettings::NoError;
}

void ReadReports(QSettings& store, std::vector<CReportItem>& arrReports)
{
    const int nCount = store.beginReadArray("Reports");
    for (int i = 0; i < nCount; ++i) {
        store.setArrayIndex(i);
        CReportItem report;
        report.m_strName = S(store.value("Name"));
        report.m_strDescription = S(store.value("Description"));
        // Opened while the outer array stands at report i, so the columns are nested under that
        // report, as in Reports/1/Columns/2/Width; QSettings counts entries from 1 in the file.
        const int nColumns = store.beginReadArray("Columns");
        for (int c = 0; c < nColumns; ++c) {
            store.setArrayIndex(c);
            CReportPropertyItem column;
            column.m_nVisibility = Number(store.value("Visibility"), 0);
            column.m_nWidth = Number(store.value("Width"), 0);
            column.m_nSource = Number(store.value("Source"), 0);
            column.m_nField = Number(store.value("Field"), 0);
            column.m_nCondition = Number(store.value("Condition"), 0);
            column.m_strValue = S(store.value("Value"));
            report.m_arrProperties.push_back(std::move(column));
        }
        // Must close before the next report: setArrayIndex acts on the innermost open array.
        store.endArray();
        arrReports.push_back(std::move(report));
    }
    store.endArray();
}

} // namespace

QString ViewerSettingsPath()
{
    // The generic location does not depend on the application's or organization's name set in Qt.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quorvex/Zandrel.conf";
}

// The lists are replaced, but numbers missing from the store keep the caller's values, so pass a
// fresh CViewerSettings to get the defaults.
void ReadViewerSettings(QSettings& store, CViewerSettings& settings, const std::string& strLocalFolder)
{
    ReadServers(store, settings, strLocalFolder);
    ReadViews(store, settings);

    settings.m_arrIgnoredDevices.clear();
    const int nDevices = store.beginReadArray("Devices");
    for (int i = 0; i < nDevices; ++i) {
        store.setArrayIndex(i);
        std::string strKey = S(store.value("Key"));
        if (!strKey.empty())
            settings.m_arrIgnoredDevices.push_back(std::move(strKey));
    }
    store.endArray();

    // Both lists are emptied here because ReadCommandList only appends.
    settings.m_arrDeviceCommands.clear();
    settings.m_arrNodeCommands.clear();
    store.beginGroup("Commands");
    ReadCommandList(store, "Device", settings.m_arrDeviceCommands);
    ReadCommandList(store, "Node", settings.m_arrNodeCommands);
    store.endGroup();

    settings.m_arrReports.clear();
    ReadReports(store, settings.m_arrReports);
    // Saves the groups a first run has just created.
    store.sync();
}

bool WriteLocalSettings(QSettings& store, const CViewerSettings& settings)
{
    // Checked before the first remove, so a refused call leaves the store as it was.
    if (!std::all_of(settings.m_arrDeviceCommands.begin(), settings.m_arrDeviceCommands.end(), IsCommandEntry)
        || !std::all_of(settings.m_arrNodeCommands.begin(), settings.m_arrNodeCommands.end(), IsCommandEntry))
        return false;

    WriteServers(store, settings);
    WriteViews(store, settings, false);

    // Rewriting five keys as three would otherwise leave the fourth and fifth in the file beyond
    // the stored size.
    store.remove("Devices");
    store.beginWriteArray("Devices", int(settings.m_arrIgnoredDevices.size()));
    for (size_t i = 0; i < settings.m_arrIgnoredDevices.size(); ++i) {
        store.setArrayIndex(int(i));
        store.setValue("Key", Q(settings.m_arrIgnoredDevices[i]));
    }
    store.endArray();

    // One remove covers both command arrays, so it must come before either is written.
    store.remove("Commands");
    store.beginGroup("Commands");
    WriteCommandList(store, "Device", settings.m_arrDeviceCommands);
    WriteCommandList(store, "Node", settings.m_arrNodeCommands);
    store.endGroup();
    return Sync(store);
}

// The only writer of reports: WriteLocalSettings leaves m_arrReports unsaved.
bool WriteReports(QSettings& store, const std::vector<CReportItem>& arrReports)
{
    // Takes the nested columns along, so a report that lost columns or moved up keeps none of the
    // old ones.
    store.remove("Reports");
    store.beginWriteArray("Reports", int(arrReports.size()));
    for (size_t i = 0; i < arrReports.size(); ++i) {
        const CReportItem& report = arrReports[i];
        store.setArrayIndex(int(i));
        store.setValue("Name", Q(report.m_strName));
        store.setValue("Description", Q(report.m_strDescription));
        store.beginWriteArray("Columns", int(report.m_arrProperties.size()));
        for (size_t c = 0; c < report.m_arrProperties.size(); ++c) {
            const CReportPropertyItem& column = report.m_arrProperties[c];
            store.setArrayIndex(int(c));
            store.setValue("Visibility", column.m_nVisibility);
            store.setValue("Width", column.m_nWidth);
            store.setValue("Source", column.m_nSource);
            store.setValue("Field", column.m_nField);
            store.setValue("Condition", column.m_nCondition);
            store.setValue("Value", Q(column.m_strValue));
        }
        store.endArray();
    }
    store.endArray();
    return Sync(store);
}
