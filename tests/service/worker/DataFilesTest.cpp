// The worker's data files: content chosen by name, loads (missing, unreadable
// and malformed files), saves that skip unchanged content, write emptied
// maps, and keep a file that could not be read.
#include "DataFilesFixture.h"

#include "common/archive/Archive.h"
#include "common/datafiles/AlertsFile.h"
#include "common/datafiles/DataFileDigest.h"
#include "common/datafiles/DataFiles.h"
#include "common/datafiles/DatabaseFile.h"
#include "common/datafiles/DeviceScansFile.h"
#include "common/datafiles/PortHistoryFile.h"
#include "common/datafiles/ReportAlertsFile.h"
#include "common/datafiles/ScanStatusFile.h"
#include "common/datafiles/SwitchScansFile.h"
#include "tests/common/datafiles/GeneratedDatabase.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <functional>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::vector<std::string> FilesIn(const std::string& strFolder)
{
    std::vector<std::string> arr;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder))
        arr.push_back(entry.path().filename().string());
    std::sort(arr.begin(), arr.end());
    return arr;
}

std::string BadCopyOf(const std::string& strFolder, const std::string& strName)
{
    for (const std::string& str : FilesIn(strFolder))
        if (str.rfind(strName + ".bad-", 0) == 0)
            return str;
    return {};
}

} // namespace

class DataFiles : public DataFilesFixture {
protected:
    // One entry or more in every data file of the worker, all saved.
    void FillAndSaveEveryFile()
    {
        m_pFrm->AddDevice("0000AA000001", Device("0000AA000001", m_nNow));
        m_pFrm->AddPort("0000AA000001/1", Port("0000AA000001", "1", "0000AA0000F1"));
        m_pFrm->AddNode("0000BB000001", Node("0000BB000001", m_nNow, "0000AA000001", "1"));
        m_pFrm->m_pmapRoutes->SetAt("10.0.0.1/10.1.0.0", std::make_unique<CRouteItem>());
        m_pFrm->RaiseAlert(0, "State", "Device State", "0000AA000001", "up", "down");
        m_pFrm->m_pmapReportAlerts->SetAt("5.0", std::make_unique<CAlertItem>());
        m_pFrm->m_strNextDailyReport = "1765670400";
        EditDoc([](CZandrelDoc& doc) {
            doc.m_arrScanNowRequests = {"0000AA000001"};
            doc.m_arrScanDeviceRequests = {"10.0.0.9"};
        });
        m_pFrm->m_pmapSwitchScans->SetAt("0000AA000001", std::make_unique<CScanSwitchItem>());
        m_pFrm->m_pmapDeviceScans->SetAt("10.0.0.9", std::make_unique<CScanDeviceItem>());
        auto pSnapshot = std::make_unique<CPortSampleMap>();
        pSnapshot->Add("0000AA000001/1", {});
        m_pFrm->m_plistPortHistory->AddHead(std::move(pSnapshot));
        m_pFrm->m_scanStatus.PassStarted(ScanGroup::Devices, m_nNow);
        m_pFrm->SaveDataFiles();
        m_pFrm->SavePortHistory();
    }
};

TEST_F(DataFiles, MissingFilesLoadAtOnceAndOnlyStatusAlertsAndDatabaseAreWritten)
{
    // One retry would wait ten minutes.
    m_pFrm->m_loadRetryWait = std::chrono::minutes(10);
    const auto t0 = std::chrono::steady_clock::now();
    LoadAll(*m_pFrm);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::minutes(5)) << "a missing file was retried";

    m_pFrm->SaveDataFiles();
    // Each with its digest.
    EXPECT_EQ(FilesIn(m_strFolder),
              (std::vector<std::string> {"Zandrel.db", "Zandrel.db.sum", "Zandrel.log", "Zandrel.log.sum",
                                         "Zandrel.stf", "Zandrel.stf.sum"}));
    EXPECT_EQ(ReadFile("Zandrel.db"), std::string(8, '\0'));   // four empty maps
    EXPECT_EQ(ReadFile("Zandrel.log"), std::string(2, '\0'));  // one empty map
    EXPECT_EQ(ReadFile("Zandrel.stf"), std::string(32, '\0')); // 32 empty texts
}

TEST_F(DataFiles, EverySavedFileLoadsBackIntoAnotherWorker)
{
    FillAndSaveEveryFile();

    auto pOther = NewWorker();
    LoadAll(*pOther);
    EXPECT_EQ(pOther->m_pmapDevices->GetCount(), 1u);
    EXPECT_EQ(pOther->m_pmapPorts->GetCount(), 1u);
    EXPECT_EQ(pOther->m_pmapNodes->GetCount(), 1u);
    EXPECT_EQ(pOther->m_pmapRoutes->GetCount(), 1u);
    EXPECT_EQ(pOther->m_pmapAlerts->GetCount(), 1u);
    EXPECT_EQ(pOther->m_pmapReportAlerts->GetCount(), 1u);
    EXPECT_EQ(pOther->m_strNextDailyReport, "1765670400");
    EXPECT_EQ(pOther->m_pmapSwitchScans->GetCount(), 1u);
    EXPECT_EQ(pOther->m_pmapDeviceScans->GetCount(), 1u);
    ASSERT_EQ(pOther->m_plistPortHistory->GetCount(), 1u);
    EXPECT_EQ(pOther->m_plistPortHistory->GetHead()->GetCount(), 1u);

    // The other worker stores the very same bytes.
    for (const char* pszName :
         {"Zandrel.db", "Zandrel.log", "Zandrel.sdl", "Zandrel.dsm", "Zandrel.eml", "Zandrel.hps"}) {
        CArchive ar = CArchive::ForWriting(pszName);
        pOther->Serialize(ar);
        EXPECT_EQ(ar.TakeBytes(), ReadFile(pszName)) << pszName;
    }
}

// The viewer and the dump tool read the files through the same content
// types, holding their own collections: each file reads whole and stores
// back to its very bytes.
TEST_F(DataFiles, EverySavedFileReadsWholeThroughItsContentType)
{
    FillAndSaveEveryFile();
    auto fnCheck = [this](const char* pszName, auto content) {
        const std::string bytes = ReadFile(pszName);
        CArchive in = CArchive::ForReading(bytes.data(), bytes.size(), pszName);
        content.Serialize(in);
        EXPECT_EQ(in.GetBytesLeft(), 0u) << pszName;
        CArchive out = CArchive::ForWriting(pszName);
        content.Serialize(out);
        EXPECT_EQ(out.TakeBytes(), bytes) << pszName;
    };
    fnCheck("Zandrel.db", CDatabaseFile {});
    fnCheck("Zandrel.log", CAlertsFile {});
    fnCheck("Zandrel.eml", CReportAlertsFile {});
    fnCheck("Zandrel.sdl", CSwitchScansFile {});
    fnCheck("Zandrel.dsm", CDeviceScansFile {});
    fnCheck("Zandrel.stf", CScanStatusFile {});
    fnCheck("Zandrel.hps", CPortHistoryFile {});
}

// The save copies records member by member; a member left out of that copy
// would be written empty. Every member here holds its own value: each is read
// from four bytes that make a three-byte text or an integer alike.
TEST_F(DataFiles, TheSavedDatabaseHoldsEveryMemberOfTheRecords)
{
    std::string bytes;
    for (int n = 0; n < 64; ++n)
        bytes += std::string("\x03") + static_cast<char>('A' + n / 26) + static_cast<char>('a' + n % 26) + '!';
    for (const char* pszKey : {"0000AA000001", "0000AA000002/5"}) {
        auto pRecord = std::make_unique<CDbItem>();
        CArchive ar = CArchive::ForReading(bytes.data(), bytes.size());
        pRecord->Serialize(ar);
        ASSERT_EQ(ar.GetBytesLeft(), 0u);
        pRecord->m_bRemoved = pRecord->m_bPortRemoved = pRecord->m_bNodeRemoved = 0; // not aged
        (std::string(pszKey).find('/') == std::string::npos ? m_pFrm->m_pmapDevices : m_pFrm->m_pmapPorts)
            ->SetAt(pszKey, std::move(pRecord));
    }
    m_pFrm->SaveDatabase();
    CArchive ar = CArchive::ForWriting("Zandrel.db");
    m_pFrm->Serialize(ar);
    EXPECT_EQ(ReadFile("Zandrel.db"), ar.TakeBytes());
}

// A database of several megabytes goes to the file through many of the
// archive's buffers, one of its texts larger than a whole buffer. The file
// holds the bytes that the maps themselves store, and the very bytes the
// save wrote when it built the whole file in memory: their length and
// FNV-1a digest were taken from that save.
TEST_F(DataFiles, ALargeDatabaseIsStreamedToTheFileByteForByte)
{
    CDatabaseFile db;
    FillGeneratedDatabase(db, 300, 30, 15000);
    db.m_mapDevices.Lookup(GeneratedMac(0x0011, 7))->m_strSysDescr = std::string(3 << 20, 'x');
    *m_pFrm->m_pmapDevices = std::move(db.m_mapDevices);
    *m_pFrm->m_pmapPorts = std::move(db.m_mapPorts);
    *m_pFrm->m_pmapNodes = std::move(db.m_mapNodes);
    *m_pFrm->m_pmapRoutes = std::move(db.m_mapRoutes);
    m_pFrm->SaveDatabase();

    const std::string bytes = ReadFile("Zandrel.db");
    CArchive ar = CArchive::ForWriting("Zandrel.db");
    m_pFrm->Serialize(ar);
    EXPECT_TRUE(ar.TakeBytes() == bytes);
    uint64_t nDigest = 0xcbf29ce484222325ULL;
    for (const char ch : bytes)
        nDigest = (nDigest ^ static_cast<unsigned char>(ch)) * 0x100000001b3ULL;
    EXPECT_EQ(bytes.size(), 8759235u);
    EXPECT_EQ(nDigest, 1162856484432364ULL);
    EXPECT_FALSE(Exists("Zandrel.db.tmp"));
}

// A write that fails part-way (the file size limit stops it after 1 MiB,
// within the streamed content) leaves the previous file whole and no
// temporary; the next save, once writes go through, writes the change.
TEST_F(DataFiles, AWriteThatFailsPartWayKeepsThePreviousFile)
{
    CDbItem* pDevice = m_pFrm->AddDevice("0000AA000001", Device("0000AA000001", m_nNow));
    m_pFrm->SaveDatabase();
    const std::string before = ReadFile("Zandrel.db");
    {
        std::lock_guard lock(m_pFrm->m_csDatabase);
        pDevice->m_strSysDescr = std::string(3 << 20, 'd');
    }
    rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small {1 << 20, limit.rlim_max};
    const auto pfnOld = std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    m_pFrm->SaveDatabase();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, pfnOld);
    EXPECT_TRUE(ReadFile("Zandrel.db") == before);
    EXPECT_FALSE(Exists("Zandrel.db.tmp"));

    m_pFrm->SaveDatabase();
    EXPECT_GT(ReadFile("Zandrel.db").size(), size_t {3} << 20);
}

// On a file system that is full (a small tmpfs, filled): a save that fails
// is logged once with the system's reason, leaves the previous file (or
// none) and no temporary, and is not taken as done: every later save tries
// again, unlogged, until room comes back, and one line tells the recovery.
// The database is compared by its bytes, the switch scans by the hash of
// their content: neither may count as written before it is on disk.
TEST_F(DataFiles, AFailedSaveIsLoggedOnceRetriedAtEverySaveAndItsRecoveryLogged)
{
    ztest::CTmpfsMount fs(m_strFolder, 1 << 20);
    if (!fs.Mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    CDbItem* pDevice = m_pFrm->AddDevice("0000AA000001", Device("0000AA000001", m_nNow));
    m_pFrm->SaveDataFiles();
    const std::string before = ReadFile("Zandrel.db"), scansBefore = ReadFile("Zandrel.sdl");
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(scansBefore.empty());

    ASSERT_TRUE(fs.FillUpTo(PathOf("filler"), 16 << 10));
    {
        std::lock_guard lock(m_pFrm->m_csDatabase);
        pDevice->m_strSysDescr = std::string(256 << 10, 'd');
    }
    std::vector<std::string> arrKeys;
    for (int i = 0; i < 4000; ++i)
        arrKeys.push_back(GeneratedMac(0x00CC, static_cast<unsigned>(i)));
    EditDoc([&](CZandrelDoc& doc) { doc.m_arrScanNowRequests = arrKeys; });
    {
        std::lock_guard lock(m_pFrm->m_csSwitchScans);
        for (const std::string& strKey : arrKeys)
            m_pFrm->m_pmapSwitchScans->SetAt(strKey, std::make_unique<CScanSwitchItem>());
    }
    const std::string strFailed =
        "failed: cannot write %s: No space left on device; the service goes on and tries again at the next save\n";
    auto failed = [&](const char* pszName) {
        std::string str = "Saving " + std::string(pszName) + " " + strFailed;
        return str.replace(str.find("%s"), 2, pszName);
    };
    for (int nSave = 0; nSave < 3; ++nSave) {
        SCOPED_TRACE(nSave);
        testing::internal::CaptureStdout();
        m_pFrm->SaveDataFiles();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  nSave == 0 ? failed("Zandrel.db") + failed("Zandrel.sdl") : "");
        EXPECT_TRUE(ReadFile("Zandrel.db") == before);
        EXPECT_TRUE(ReadFile("Zandrel.sdl") == scansBefore);
        EXPECT_EQ(
            FilesIn(m_strFolder),
            (std::vector<std::string> {"Zandrel.db", "Zandrel.db.sum", "Zandrel.dsm", "Zandrel.dsm.sum", "Zandrel.eml",
                                       "Zandrel.eml.sum", "Zandrel.log", "Zandrel.log.sum", "Zandrel.sdl",
                                       "Zandrel.sdl.sum", "Zandrel.stf", "Zandrel.stf.sum", "filler"}));
    }

    std::filesystem::remove(PathOf("filler"));
    testing::internal::CaptureStdout();
    m_pFrm->SaveDataFiles();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Saving Zandrel.db works again\nSaving Zandrel.sdl works again\n");
    testing::internal::CaptureStdout();
    m_pFrm->SaveDataFiles();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    auto pOther = NewWorker();
    pOther->LoadDatabase();
    pOther->LoadSwitchScans();
    const CDbItem* pLoaded = pOther->m_pmapDevices->Lookup("0000AA000001");
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->m_strSysDescr.size(), size_t {256} << 10);
    EXPECT_EQ(pOther->m_pmapSwitchScans->GetCount(), arrKeys.size());
}

TEST_F(DataFiles, ANameWithDatabaseAndLogCarriesTheFourMapsThenTheAlerts)
{
    m_pFrm->AddDevice("0000AA000001", Device("0000AA000001", m_nNow));
    m_pFrm->RaiseAlert(0, "State", "Device Discover", "0000AA000001", "", "");
    CArchive ar = CArchive::ForWriting("archive.db.log");
    m_pFrm->Serialize(ar);
    const std::string bytes = ar.TakeBytes();

    auto pOther = NewWorker();
    CArchive in = CArchive::ForReading(bytes.data(), bytes.size(), "x.db");
    pOther->Serialize(in);
    EXPECT_EQ(pOther->m_pmapDevices->GetCount(), 1u);
    CAlertMap alerts;
    alerts.Serialize(in);
    EXPECT_EQ(alerts.GetCount(), 1u);
    EXPECT_EQ(in.GetBytesLeft(), 0u);
}

// Each kind of change in the database is a new file; a save with nothing
// changed since the last one leaves the file alone.
TEST_F(DataFiles, SavesSkipUnchangedContentAndWriteChangedContent)
{
    CDbItem* pDevice = m_pFrm->AddDevice("0000AA000001", Device("0000AA000001", m_nNow));
    CDbItem* pPort = m_pFrm->AddPort("0000AA000001/1", Port("0000AA000001", "1", "0000AA0000F1"));
    CRouteItem* pRoute = m_pFrm->m_pmapRoutes->SetAt("10.0.0.1/10.1.0.0", std::make_unique<CRouteItem>());
    const std::pair<const char*, std::function<void()>> aChanges[] = {
        {"a device's text", [&] { pDevice->m_strSysName = "core"; }},
        {"a device's number", [&] { pDevice->m_bRouter = !pDevice->m_bRouter; }},
        {"a port's text", [&] { pPort->m_strRcvRate = "12"; }},
        {"a port's number", [&] { pPort->m_bPortUp = !pPort->m_bPortUp; }},
        {"a route", [&] { pRoute->m_strNextHop = "10.0.0.2"; }},
        {"a new node", [&] { m_pFrm->AddNode("0000BB000001", Node("0000BB000001", m_nNow, "0000AA000001", "1")); }},
    };
    m_pFrm->SaveDatabase();
    ino_t nLast = InodeOf("Zandrel.db");
    for (const auto& [pszChange, fnChange] : aChanges) {
        SCOPED_TRACE(pszChange);
        m_pFrm->SaveDatabase();
        EXPECT_EQ(InodeOf("Zandrel.db"), nLast);
        {
            std::lock_guard lock(m_pFrm->m_csDatabase);
            fnChange();
        }
        m_pFrm->SaveDatabase();
        EXPECT_NE(InodeOf("Zandrel.db"), nLast);
        nLast = InodeOf("Zandrel.db");
    }
    EXPECT_FALSE(Exists("Zandrel.db.tmp"));
    auto pOther = NewWorker();
    pOther->LoadDatabase();
    const CDbItem* pLoaded = pOther->m_pmapPorts->Lookup("0000AA000001/1");
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->m_strRcvRate, "12");
    EXPECT_EQ(pOther->m_pmapNodes->GetCount(), 1u);
}

// A map that became empty is written once (count 0) and then left alone; a
// loaded file that did not change is not rewritten.
TEST_F(DataFiles, EmptiedScanAndReportMapsAreWrittenOnce)
{
    EditDoc([](CZandrelDoc& doc) { doc.m_arrScanNowRequests = {"0000AA000001"}; });
    m_pFrm->m_pmapSwitchScans->SetAt("0000AA000001", std::make_unique<CScanSwitchItem>());
    m_pFrm->m_pmapReportAlerts->SetAt("5.0", std::make_unique<CAlertItem>());
    m_pFrm->LoadDeviceScans(); // no file: empty, and nothing to write
    m_pFrm->SaveDataFiles();
    ASSERT_TRUE(Exists("Zandrel.sdl"));
    ASSERT_TRUE(Exists("Zandrel.eml"));
    EXPECT_FALSE(Exists("Zandrel.dsm"));

    // A restart: nothing changed, nothing is rewritten.
    auto pFrm = NewWorker();
    pFrm->SetDoc(m_pFrm->GetDoc());
    LoadAll(*pFrm);
    const ino_t nScans = InodeOf("Zandrel.sdl");
    const ino_t nReport = InodeOf("Zandrel.eml");
    const ino_t nDatabase = InodeOf("Zandrel.db");
    pFrm->SaveDataFiles();
    EXPECT_EQ(InodeOf("Zandrel.sdl"), nScans);
    EXPECT_EQ(InodeOf("Zandrel.eml"), nReport);
    EXPECT_EQ(InodeOf("Zandrel.db"), nDatabase);

    // The viewer drops the request; the report mail empties the store.
    pFrm->SetDoc(std::make_shared<const CZandrelDoc>());
    {
        std::lock_guard lock(pFrm->m_csReport);
        CZandrelFrm::ClearMap(pFrm->m_pmapReportAlerts.get());
    }
    pFrm->SaveDataFiles();
    EXPECT_EQ(ReadFile("Zandrel.sdl"), std::string(2, '\0'));
    EXPECT_EQ(ReadFile("Zandrel.eml"), std::string(4, '\0'));
    const ino_t nEmpty = InodeOf("Zandrel.sdl");
    pFrm->SaveDataFiles();
    EXPECT_EQ(InodeOf("Zandrel.sdl"), nEmpty);

    // A new report time is written.
    {
        std::lock_guard lock(pFrm->m_csReport);
        pFrm->m_strNextWeeklyReport = "1765670400";
    }
    pFrm->SaveReportAlerts();
    EXPECT_EQ(ReadFile("Zandrel.eml").size(), 4u + 10u);
}

// A file that exists but cannot be read whole: the database keeps what was
// read before the damage, the small maps are emptied, and the original is
// renamed aside before the first save writes the file again.
TEST_F(DataFiles, AFileThatCannotBeReadIsKeptAsideBeforeItIsSaved)
{
    m_pFrm->AddDevice("0000AA000001", Device("0000AA000001", m_nNow));
    m_pFrm->AddPort("0000AA000001/1", Port("0000AA000001", "1"));
    EditDoc([](CZandrelDoc& doc) { doc.m_arrScanNowRequests = {"A", "B"}; });
    m_pFrm->m_pmapSwitchScans->SetAt("A", std::make_unique<CScanSwitchItem>());
    m_pFrm->m_pmapSwitchScans->SetAt("B", std::make_unique<CScanSwitchItem>());
    m_pFrm->SaveDataFiles();
    // Cut both files inside their second map / second entry.
    const std::string strDb = ReadFile("Zandrel.db");
    const std::string strScans = ReadFile("Zandrel.sdl");
    WriteFile("Zandrel.db", strDb.substr(0, strDb.size() - 20));
    WriteFile("Zandrel.sdl", strScans.substr(0, strScans.size() - 2));
    // The alert log is a link: it is not followed and counts as unreadable.
    std::filesystem::remove(PathOf("Zandrel.log"));
    ASSERT_EQ(::symlink("/etc/hostname", PathOf("Zandrel.log").c_str()), 0);

    auto pFrm = NewWorker();
    pFrm->SetDoc(m_pFrm->GetDoc());
    LoadAll(*pFrm);
    EXPECT_EQ(pFrm->m_pmapDevices->GetCount(), 1u);
    EXPECT_EQ(pFrm->m_pmapPorts->GetCount(), 0u);
    EXPECT_EQ(pFrm->m_pmapSwitchScans->GetCount(), 0u);

    pFrm->SaveDataFiles();
    for (const char* pszName : {"Zandrel.db", "Zandrel.sdl", "Zandrel.log"}) {
        const std::string strAside = BadCopyOf(m_strFolder, pszName);
        ASSERT_FALSE(strAside.empty()) << pszName << " was not kept";
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(PathOf(pszName)))) << pszName;
    }
    EXPECT_EQ(ReadFile(BadCopyOf(m_strFolder, "Zandrel.db")), strDb.substr(0, strDb.size() - 20));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf(BadCopyOf(m_strFolder, "Zandrel.log"))));
}

// Other open failures than a missing file are tried five times.
TEST_F(DataFiles, AnUnreadableFileIsTriedFiveTimes)
{
    std::filesystem::create_directory(PathOf("Zandrel.hps")); // opens, but is no file
    m_pFrm->m_loadRetryWait = std::chrono::milliseconds(100);
    const auto t0 = std::chrono::steady_clock::now();
    m_pFrm->LoadPortHistory();
    // Four waits between five tries (more cannot be told from a slow
    // machine by the time; tries without end never return).
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(400));
}

// --- Damage -------------------------------------------------------------

namespace {

// A file of uniform records: each takes the same bytes but the first (which
// carries its class's description). Record k (from 1) ends at nBase + k *
// nRecord, and nTail bytes of empty collections follow the last one.
struct UniformLayout {
    uint64_t nBase = 0;
    uint64_t nRecord = 0;
    uint64_t nTail = 0;

    // The records that end at or before byte nCut.
    uint64_t RecordsBefore(uint64_t nCut) const { return nCut < nBase ? 0 : (nCut - nBase) / nRecord; }
};

// Worked out from the sizes of the same file with one and with two records.
UniformLayout LayoutFromSizes(uint64_t nOne, uint64_t nTwo, uint64_t nTail)
{
    return {nOne - (nTwo - nOne) - nTail, nTwo - nOne, nTail};
}

bool AllPrintable(const std::string& str)
{
    return std::all_of(str.begin(), str.end(), [](char ch) { return ch == '\n' || (ch >= 0x20 && ch < 0x7F); });
}

} // namespace

class DataFilesDamage : public DataFiles {
protected:
    // nCount records of the file's kind, all of one size, saved.
    void SaveUniform(const std::string& strName, unsigned nCount)
    {
        auto pFrm = NewWorker();
        char sz[32];
        if (strName == "Zandrel.db") {
            for (unsigned i = 0; i < nCount; ++i) {
                std::snprintf(sz, sizeof sz, "0011%08X", i);
                auto p = Device(sz, m_nNow);
                p->m_strSysDescr = std::string(900, 'd');
                pFrm->AddDevice(sz, std::move(p));
            }
            pFrm->SaveDatabase();
        } else if (strName == "Zandrel.log") {
            for (unsigned i = 0; i < nCount; ++i) {
                auto p = std::make_unique<CAlertItem>();
                std::snprintf(sz, sizeof sz, "%010u.0", 1765000000 + i);
                p->m_strKind = "State";
                p->m_strType = "Device State";
                p->m_strSource = p->m_strMac = std::string(sz).substr(0, 10) + "AA";
                p->m_strBefore = "upup";
                p->m_strCurrent = "down";
                pFrm->m_pmapAlerts->SetAt(sz, std::move(p));
            }
            pFrm->SaveAlerts();
        } else {
            for (unsigned i = 0; i < nCount; ++i) {
                auto pSnapshot = std::make_unique<CPortSampleMap>();
                for (unsigned nPort = 0; nPort < 20; ++nPort) {
                    std::snprintf(sz, sizeof sz, "0011%08X/%02u", i, nPort);
                    pSnapshot->Add(sz, {"1765000000", "1000000000", "12.50", "03.25", "0", "7"});
                }
                pFrm->m_plistPortHistory->AddHead(std::move(pSnapshot));
            }
            pFrm->SavePortHistory();
        }
    }

    UniformLayout Layout(const std::string& strName)
    {
        const uint64_t nTail = strName == "Zandrel.db" ? 6 : 0; // three empty maps after the devices
        SaveUniform(strName, 1);
        const uint64_t nOne = ReadFile(strName).size();
        SaveUniform(strName, 2);
        return LayoutFromSizes(nOne, ReadFile(strName).size(), nTail);
    }

    size_t Records(CZandrelFrm& frm, const std::string& strName)
    {
        if (strName == "Zandrel.db")
            return frm.m_pmapDevices->GetCount();
        if (strName == "Zandrel.log")
            return frm.m_pmapAlerts->GetCount();
        return frm.m_plistPortHistory->GetCount();
    }

    // Loads every file into a new worker and saves what its loads found
    // damaged, as the start-up does; returns what was logged.
    std::string LoadAndSaveDamaged(std::unique_ptr<CZandrelFrm>& pFrm)
    {
        pFrm = NewWorker();
        LoadAll(*pFrm);
        testing::internal::CaptureStdout();
        pFrm->SaveDamagedFiles();
        return testing::internal::GetCapturedStdout();
    }
};

// Each file cut at half keeps the records before the cut, is kept aside as
// it was, and one line in plain text says where the damage is and how many
// records were kept; the file written again holds them.
TEST_F(DataFilesDamage, AFileCutAtHalfKeepsTheRecordsBeforeTheCut)
{
    for (const std::string strName : {"Zandrel.db", "Zandrel.log", "Zandrel.hps"}) {
        SCOPED_TRACE(strName);
        const UniformLayout layout = Layout(strName);
        const unsigned nCount = 300;
        SaveUniform(strName, nCount);
        const std::string strWhole = ReadFile(strName);
        ASSERT_EQ(strWhole.size(), layout.nBase + nCount * layout.nRecord + layout.nTail);
        const std::string strCut = strWhole.substr(0, strWhole.size() / 2);
        WriteFile(strName, strCut);
        const uint64_t nKept = layout.RecordsBefore(strCut.size());
        ASSERT_GT(nKept, 100u);

        std::unique_ptr<CZandrelFrm> pFrm;
        const std::string strLog = LoadAndSaveDamaged(pFrm);
        EXPECT_EQ(Records(*pFrm, strName), nKept);
        EXPECT_EQ(std::count(strLog.begin(), strLog.end(), '\n'), 1) << strLog;
        EXPECT_TRUE(AllPrintable(strLog)) << strLog;
        const std::string strAside = BadCopyOf(m_strFolder, strName);
        EXPECT_NE(strLog.find("The data file " + PathOf(strName) + " is damaged at byte "), std::string::npos)
            << strLog;
        EXPECT_NE(strLog.find(" of " + std::to_string(strCut.size()) + " ("), std::string::npos) << strLog;
        EXPECT_NE(strLog.find("; the " + std::to_string(nKept) + " records before it were kept"), std::string::npos)
            << strLog;
        EXPECT_NE(strLog.find("kept as " + PathOf(strAside) + "\n"), std::string::npos) << strLog;
        EXPECT_TRUE(ReadFile(strAside) == strCut);

        // Written again at once: it loads whole, with the records kept.
        auto pAgain = NewWorker();
        LoadAll(*pAgain);
        EXPECT_EQ(Records(*pAgain, strName), nKept);
        testing::internal::CaptureStdout();
        pAgain->SaveDamagedFiles();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        std::filesystem::remove(PathOf(strAside));
    }
}

// A change inside a value reads as well as the value saved: the digest
// finds it. The records wholly before its 64 KiB chunk are kept, and the
// line names the chunk's first byte.
TEST_F(DataFilesDamage, EightBytesChangedInTheMiddleAreFoundByTheDigest)
{
    const UniformLayout layout = Layout("Zandrel.db");
    const unsigned nCount = 400;
    SaveUniform("Zandrel.db", nCount);
    ASSERT_TRUE(Exists("Zandrel.db.sum"));
    std::string strBytes = ReadFile("Zandrel.db");
    // Inside a device's description: the file still reads whole.
    const size_t nMiddle = strBytes.find("dddddddd", strBytes.size() / 2);
    ASSERT_LT(nMiddle, strBytes.size() / 2 + 1000);
    for (size_t i = 0; i < 8; ++i)
        strBytes[nMiddle + i] = 'x';
    WriteFile("Zandrel.db", strBytes);
    const uint64_t nChunkStart = nMiddle / 65536 * 65536;
    const uint64_t nKept = layout.RecordsBefore(nChunkStart);
    ASSERT_GT(nKept, 50u);

    std::unique_ptr<CZandrelFrm> pFrm;
    const std::string strLog = LoadAndSaveDamaged(pFrm);
    EXPECT_EQ(pFrm->m_pmapDevices->GetCount(), nKept);
    EXPECT_EQ(std::count(strLog.begin(), strLog.end(), '\n'), 1) << strLog;
    EXPECT_NE(strLog.find("is damaged at byte " + std::to_string(nChunkStart) + " of " + std::to_string(strBytes.size())
                          + " (its bytes from there differ from those saved (Zandrel.db.sum)); the "
                          + std::to_string(nKept) + " records before it were kept"),
              std::string::npos)
        << strLog;
    EXPECT_TRUE(ReadFile(BadCopyOf(m_strFolder, "Zandrel.db")) == strBytes);
    // No changed record was kept.
    for (const auto& [strKey, pDevice] : *pFrm->m_pmapDevices)
        EXPECT_EQ(pDevice->m_strSysDescr, std::string(900, 'd'));
}

// A file saved before digests were written loads unchecked, as before; the
// next save writes its digest, whether or not its content changed.
TEST_F(DataFilesDamage, AFileWithoutItsDigestLoadsAndGetsOne)
{
    for (const std::string strName : {"Zandrel.db", "Zandrel.log"}) {
        SCOPED_TRACE(strName);
        SaveUniform(strName, 50);
        std::filesystem::remove(PathOf(strName + ".sum"));
        const std::string strBytes = ReadFile(strName);
        std::unique_ptr<CZandrelFrm> pFrm;
        EXPECT_EQ(LoadAndSaveDamaged(pFrm), "");
        EXPECT_EQ(Records(*pFrm, strName), 50u);
        const ino_t nInode = InodeOf(strName);
        pFrm->SaveDataFiles();
        EXPECT_EQ(InodeOf(strName), nInode); // the same bytes: not written again
        const DigestRead digest = ReadDigest(PathOf(strName));
        ASSERT_EQ(digest.state, DigestRead::State::Read);
        EXPECT_EQ(digest.digest.arrContents.front(), ContentOf(strBytes, HashChunks(strBytes)));
        EXPECT_TRUE(BadCopyOf(m_strFolder, strName).empty());
    }
}

// The digest names the content on disk as well as the new one, as it is
// written before the new file is renamed into place: a crash between the
// two leaves a file that loads whole.
TEST_F(DataFilesDamage, TheDigestNamesTheContentOnDiskUntilTheNewOneIsInPlace)
{
    SaveUniform("Zandrel.db", 3);
    auto pFrm = NewWorker();
    LoadAll(*pFrm);
    const std::string strOld = ReadFile("Zandrel.db");
    pFrm->AddDevice("0022AA000001", Device("0022AA000001", m_nNow));
    pFrm->SaveDatabase();
    const std::string strNew = ReadFile("Zandrel.db");
    const DigestRead read = ReadDigest(PathOf("Zandrel.db"));
    ASSERT_EQ(read.state, DigestRead::State::Read);
    const DataFileDigest& digest = read.digest;
    ASSERT_EQ(digest.arrContents.size(), 2u);
    EXPECT_EQ(digest.arrContents[0], ContentOf(strNew, HashChunks(strNew)));
    EXPECT_EQ(digest.arrContents[1], ContentOf(strOld, HashChunks(strOld)));

    // The old file back, as a crash before the rename leaves it.
    WriteFile("Zandrel.db", strOld);
    std::unique_ptr<CZandrelFrm> pAfterCrash;
    EXPECT_EQ(LoadAndSaveDamaged(pAfterCrash), "");
    EXPECT_EQ(pAfterCrash->m_pmapDevices->GetCount(), 3u);
    EXPECT_TRUE(BadCopyOf(m_strFolder, "Zandrel.db").empty());
}

// What is beside a data file as its digest never outranks a file that its
// own format reads whole: a digest damaged itself is kept aside and the file
// loads whole; a file put back whole (a backup, of a size the digest never
// named) loads whole and is kept aside; a byte changed inside a key is
// still found. Each is one line, naming its true cause.
TEST_F(DataFilesDamage, TheDigestNeverOutranksAFileThatReadsWhole)
{
    SaveUniform("Zandrel.db", 300);
    const std::string strBackup = ReadFile("Zandrel.db");
    SaveUniform("Zandrel.db", 400);
    const std::string strWhole = ReadFile("Zandrel.db");
    const std::string strDigest = ReadFile("Zandrel.db.sum");
    std::string strDigit = strDigest;
    const size_t nHash = strDigit.find(' ', strDigit.find('\n') + 1) + 5; // inside the first chunk's hash
    strDigit[nHash] = strDigit[nHash] == '7' ? '8' : '7';
    std::string strKeyFlipped = strWhole;
    const size_t nKey = strKeyFlipped.find("00110000012C"); // the 301st device's key
    ASSERT_NE(nKey, std::string::npos);
    strKeyFlipped[nKey + 6] ^= 0x01;
    struct Case {
        const char* pszName;
        std::string strData, strSum;
        size_t nRecords;
        std::string strLine;
        bool bDataAside, bSumAside;
    } cases[] = {
        {"one digit of the digest changed", strWhole, strDigit, 400,
         "Zandrel.db.sum is damaged (it does not match its own hash); it was kept as ", false, true},
        {"a digest that is no digest", strWhole, "zandrel-digest\n400 12\n", 400,
         "Zandrel.db.sum is damaged (its first line is not that of a digest)", false, true},
        {"a backup put back alone", strBackup, strDigest, 300,
         "Zandrel.db does not match its digest (restored or replaced?): " + std::to_string(strBackup.size()) + " bytes",
         true, false},
        {"one byte of a device's key flipped", strKeyFlipped, strDigest, 0,
         "is damaged at byte " + std::to_string(nKey / 65536 * 65536) + " of " + std::to_string(strWhole.size()), true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove_all(m_strFolder);
        std::filesystem::create_directories(m_strFolder);
        WriteFile("Zandrel.db", c.strData);
        WriteFile("Zandrel.db.sum", c.strSum);
        auto pFrm = NewWorker();
        testing::internal::CaptureStdout();
        LoadAll(*pFrm);
        pFrm->SaveDamagedFiles();
        const std::string strLog = testing::internal::GetCapturedStdout();
        if (c.nRecords != 0)
            EXPECT_EQ(pFrm->m_pmapDevices->GetCount(), c.nRecords);
        else
            EXPECT_LT(pFrm->m_pmapDevices->GetCount(), 300u);
        EXPECT_EQ(std::count(strLog.begin(), strLog.end(), '\n'), 1) << strLog;
        EXPECT_NE(strLog.find(c.strLine), std::string::npos) << strLog;
        EXPECT_EQ(BadCopyOf(m_strFolder, "Zandrel.db.sum").empty(), !c.bSumAside);
        const std::string strAside = BadCopyOf(m_strFolder, "Zandrel.db");
        if (c.bDataAside)
            EXPECT_TRUE(ReadFile(strAside) == c.strData);
        else
            EXPECT_TRUE(strAside.empty()) << strAside;
        // Saved again: the file and its digest load whole, without a line.
        pFrm->SaveDataFiles();
        auto pAgain = NewWorker();
        testing::internal::CaptureStdout();
        LoadAll(*pAgain);
        pAgain->SaveDamagedFiles();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(pAgain->m_pmapDevices->GetCount(), pFrm->m_pmapDevices->GetCount());
    }
}
