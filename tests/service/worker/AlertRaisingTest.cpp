// Alert raising: keys, record look-ups, channel queues and their order, the
// daily archive, the alert texts, and the test alerts of the control codes.
#include "DataFilesFixture.h"

#include "common/records/AlertItem.h"
#include "common/archive/Archive.h"
#include "common/datafiles/DataFiles.h"
#include "platform/ControlProtocol.h"
#include "service/ServiceHost.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitLimit.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

namespace {

template <class Map>
std::vector<std::string> KeysOf(const Map& map)
{
    std::vector<std::string> arr;
    for (const auto& [strKey, pAlert] : map)
        arr.emplace_back(strKey);
    std::sort(arr.begin(), arr.end());
    return arr;
}

// The process's peak resident memory so far.
long PeakMemoryKiB()
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

} // namespace

class AlertRaising : public DataFilesFixture {
protected:
    void Raise(const std::string& strSource = "0000AA000001")
    {
        m_pFrm->RaiseAlert(0, "State", "Device State", strSource, "up", "down");
    }

    // The names in the folder that begin with strPrefix.
    static std::vector<std::string> FilesLike(const std::string& strFolder, const std::string& strPrefix)
    {
        std::vector<std::string> arr;
        for (const auto& e : std::filesystem::directory_iterator(strFolder))
            if (e.path().filename().string().rfind(strPrefix, 0) == 0)
                arr.push_back(e.path().filename().string());
        return arr;
    }

    CAlertMap ReadArchive(const std::string& strFolder) const
    {
        const std::string strName = AutoArchiveFileName(m_nNow);
        std::ifstream in(strFolder + "/" + strName, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        CArchive ar = CArchive::ForReading(bytes.data(), bytes.size(), strName);
        CAlertMap map;
        map.Serialize(ar);
        return map;
    }
};

TEST_F(AlertRaising, KeysCountWithinTheSecond)
{
    Raise();
    Raise();
    Raise();
    ++m_nNow;
    Raise();
    const std::string S = std::to_string(m_nNow - 1);
    const std::string S1 = std::to_string(m_nNow);
    EXPECT_EQ(KeysOf(*m_pFrm->m_pmapAlerts), (std::vector<std::string> {S + ".0", S + ".1", S + ".2", S1 + ".0"}));
}

// Keys that are in use are skipped: after a step back of the clock, and
// after a restart within the same second.
TEST_F(AlertRaising, KeysNeverCollide)
{
    const std::string S = std::to_string(m_nNow);
    Raise();
    Raise();
    m_nNow += 5;
    Raise();
    m_nNow -= 5; // the clock steps back
    Raise();
    EXPECT_EQ(m_pFrm->m_pmapAlerts->GetCount(), 4u);
    EXPECT_NE(m_pFrm->m_pmapAlerts->Lookup(S + ".2"), nullptr);

    m_pFrm->SaveAlerts();
    auto pRestarted = NewWorker();
    pRestarted->LoadAlerts();
    pRestarted->RaiseAlert(0, "State", "Device State", "X", "up", "down");
    pRestarted->TestEmailAlert();
    EXPECT_EQ(pRestarted->m_pmapAlerts->GetCount(), 5u);
    EXPECT_EQ(pRestarted->m_pmapAlerts->Lookup(S + ".3")->m_strSource, "X");
    EXPECT_NE(pRestarted->m_pmapEmailQueue->Lookup(S + ".4"), nullptr);
}

TEST_F(AlertRaising, TheRecordGivesAddressNameAndPort)
{
    EditDoc([](CZandrelDoc& doc) {
        doc.m_arrPreferredAddresses = {"0000AA000002/10.0.0.22", "0000AA000001/10.0.0.11"};
        doc.m_bEmailAlerts = 1; // the mail queue hands each alert back
    });
    auto pOne = Device("0000AA000001", 1);
    pOne->m_strIpList = "10.0.0.1"; // one address: taken whole, whatever is preferred
    pOne->m_strSysName = "sys-one";
    m_pFrm->AddDevice("0000AA000001", std::move(pOne));
    auto pTwo = Device("0000AA000002", 1);
    pTwo->m_strIpList = "10.0.0.2;10.0.0.22;";
    pTwo->m_strName = "two";
    m_pFrm->AddDevice("0000AA000002", std::move(pTwo));
    auto pThree = Device("0000AA000003", 1);
    pThree->m_strIpList = "10.0.0.3;10.0.0.33;";
    m_pFrm->AddDevice("0000AA000003", std::move(pThree));
    m_pFrm->AddPort("0000AA000002/7", Port("0000AA000002", "7"));
    auto pNode = Node("0000BB000001", 1);
    pNode->m_strNodeIp = "10.0.9.1";
    pNode->m_strNodeName = "pc";
    m_pFrm->AddNode("0000BB000001", std::move(pNode));

    struct Case {
        const char* pszSource;
        const char* pszIp;
        const char* pszName;
        const char* pszPort;
    };
    const Case cases[] = {
        {"0000AA000001", "10.0.0.1", "sys-one", ""}, {"0000AA000002/7", "10.0.0.22", "two", "port 7"},
        {"0000AA000003/9", "10.0.0.3", "", ""}, // no such port
        {"0000BB000001", "10.0.9.1", "pc", ""},      {"0000CC000001", "", "", ""},
    };
    for (const Case& c : cases) {
        m_pFrm->RaiseAlert(3, "Threshold", "Receive Threshold", c.pszSource, "1%", "90%");
        std::string strKey;
        auto pAlert = m_pFrm->TakeQueuedAlert(m_pFrm->m_pmapEmailQueue.get(), &strKey);
        ASSERT_NE(pAlert, nullptr);
        EXPECT_EQ(pAlert->m_strIp, c.pszIp) << c.pszSource;
        EXPECT_EQ(pAlert->m_strName, c.pszName) << c.pszSource;
        EXPECT_EQ(pAlert->m_strPort, c.pszPort) << c.pszSource;
        EXPECT_EQ(pAlert->m_strMac, std::string(c.pszSource).substr(0, 12));
        EXPECT_EQ(pAlert->m_nSeverity, 3);
        EXPECT_EQ(pAlert->m_strKind, "Threshold");
        EXPECT_EQ(pAlert->m_strCurrent, "90%");
    }
}

TEST_F(AlertRaising, EachChannelThatIsOnGetsItsOwnCopy)
{
    EditDoc(
        [](CZandrelDoc& doc) { doc.m_bEmailAlerts = doc.m_bTrapAlerts = doc.m_bSyslogAlerts = doc.m_bRunAlerts = 1; });
    Raise();
    EditDoc([](CZandrelDoc& doc) { doc.m_bTrapAlerts = doc.m_bRunAlerts = 0; });
    Raise();
    const std::string S = std::to_string(m_nNow);
    EXPECT_EQ(KeysOf(*m_pFrm->m_pmapEmailQueue), (std::vector<std::string> {S + ".0", S + ".1"}));
    EXPECT_EQ(KeysOf(*m_pFrm->m_pmapTrapQueue), (std::vector<std::string> {S + ".0"}));
    EXPECT_EQ(KeysOf(*m_pFrm->m_pmapSyslogQueue), (std::vector<std::string> {S + ".0", S + ".1"}));
    EXPECT_EQ(KeysOf(*m_pFrm->m_pmapRunQueue), (std::vector<std::string> {S + ".0"}));
    EXPECT_NE(m_pFrm->m_pmapEmailQueue->Lookup(S + ".0"), m_pFrm->m_pmapAlerts->Lookup(S + ".0"));
}

TEST_F(AlertRaising, QueuesAreTakenInKeyOrder)
{
    for (const char* pszKey : {"100.10", "99.5", "100.9", "100.0", "1000.0"})
        m_pFrm->m_pmapEmailQueue->SetAt(pszKey, std::make_unique<CAlertItem>());
    std::vector<std::string> arrTaken;
    std::string strKey;
    while (m_pFrm->TakeQueuedAlert(m_pFrm->m_pmapEmailQueue.get(), &strKey))
        arrTaken.push_back(strKey);
    EXPECT_EQ(arrTaken, (std::vector<std::string> {"99.5", "100.0", "100.9", "100.10", "1000.0"}));
}

TEST_F(AlertRaising, TextsComeFromTheSettingsLists)
{
    EditDoc([](CZandrelDoc& doc) {
        doc.m_arrAlertTitles = {"T0", "T1", "T2"};
        doc.m_arrAlertDescriptions = {"D0", "D1", "D2",  "D3",  "D4",  "D5",  "D6", "D7",
                                      "D8", "D9", "D10", "D11", "D12", "D13", "D14"};
        doc.m_arrSeverityNames = {"Normal", "Low", "Moderate"};
    });
    EXPECT_EQ(m_pFrm->GetAlertTitle("Device State", "down"), "T2");
    EXPECT_EQ(m_pFrm->GetAlertTitle("Port State", "up"), ""); // slot 3, three titles
    EXPECT_EQ(m_pFrm->GetAlertDescription("Port State", "up"), "D3");
    EXPECT_EQ(m_pFrm->GetAlertDescription("Device State", "unknown"), "");
    EXPECT_EQ(m_pFrm->GetAlertDescription("Test Message", ""), "D14");
    EXPECT_EQ(m_pFrm->GetSeverityText(2), "Moderate");
    EXPECT_EQ(m_pFrm->GetSeverityText(3), "");
    EXPECT_EQ(m_pFrm->GetSeverityText(-1), "");
}

// Raising only queues the archive's copy; each save writes the day's new
// alerts into the day's file at once, and alerts of two days go to two files.
TEST_F(AlertRaising, TheDailyArchiveGathersTheDaysAlerts)
{
    const std::string strArchive = m_strFolder + "/archive";
    std::filesystem::create_directory(strArchive);
    EditDoc([&](CZandrelDoc& doc) { doc.m_strAlertsArchiveFolder = strArchive; });
    Raise();
    EXPECT_TRUE(std::filesystem::is_empty(strArchive)) << "written before the save";
    m_pFrm->SaveDataFiles();
    EXPECT_EQ(ReadArchive(strArchive).GetCount(), 1u);
    Raise();
    Raise();
    m_pFrm->SaveDataFiles();
    CAlertMap day = ReadArchive(strArchive);
    EXPECT_EQ(KeysOf(day), KeysOf(*m_pFrm->m_pmapAlerts));
    EXPECT_EQ(day.Lookup(KeysOf(day).back())->m_strSource, "0000AA000001");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(strArchive), {}), 1) << "a temporary file stayed";
    m_pFrm->SaveDataFiles(); // nothing new: the file stays as it is
    EXPECT_EQ(ReadArchive(strArchive).GetCount(), 3u);

    // An alert of the next day and a late one of this day, in one save.
    const int64_t nToday = m_nNow;
    m_nNow += 86400;
    Raise("0000AA000002");
    m_nNow = nToday;
    Raise("0000AA000003");
    m_pFrm->SaveDataFiles();
    EXPECT_EQ(ReadArchive(strArchive).GetCount(), 4u);
    m_nNow += 86400;
    CAlertMap next = ReadArchive(strArchive);
    ASSERT_EQ(next.GetCount(), 1u);
    EXPECT_EQ(next.Lookup(KeysOf(next).front())->m_strSource, "0000AA000002");
    m_nNow = nToday;

    // A day's file that cannot be read is never replaced: it is kept under
    // another name, and the day's alerts go on in a new one.
    const std::string strDay = strArchive + "/" + AutoArchiveFileName(m_nNow);
    std::ofstream(strDay, std::ios::binary | std::ios::trunc) << "\x05";
    Raise();
    testing::internal::CaptureStdout();
    m_pFrm->SaveDataFiles();
    testing::internal::GetCapturedStdout();
    const auto arrAside = FilesLike(strArchive, AutoArchiveFileName(m_nNow) + ".bad-");
    ASSERT_EQ(arrAside.size(), 1u);
    EXPECT_EQ(ReadFile("archive/" + arrAside[0]), "\x05");
    EXPECT_EQ(ReadArchive(strArchive).GetCount(), 1u);
    EXPECT_EQ(m_pFrm->m_pmapAlerts->GetCount(), 6u);
}

TEST_F(AlertRaising, AFolderEveryoneMayWriteWithoutStickyBitIsRefused)
{
    const std::string strArchive = m_strFolder + "/open";
    std::filesystem::create_directory(strArchive);
    ::chmod(strArchive.c_str(), 0777);
    EditDoc([&](CZandrelDoc& doc) { doc.m_strAlertsArchiveFolder = strArchive; });
    Raise();
    m_pFrm->SaveAutoArchive();
    EXPECT_TRUE(std::filesystem::is_empty(strArchive));
    ::chmod(strArchive.c_str(), 01777);
    Raise();
    m_pFrm->SaveAutoArchive();
    EXPECT_EQ(ReadArchive(strArchive).GetCount(), 1u);
}

// The archive folder may be one that everyone may write to (sticky). A day's
// file planted there is never read whole nor followed: a large sparse one, a
// link, a pipe, another user's file and one that is no archive are each
// renamed aside as they are, one line says so, and the day's alerts go into
// a new file of the service's own. The process's peak memory stays far
// below the planted gibibyte.
TEST_F(AlertRaising, APlantedDayFileIsSetAsideOnceAndTheDaysAlertsGoIntoANewFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to plant a file of another user";
    const std::string strArchive = m_strFolder + "/shared";
    std::filesystem::create_directory(strArchive);
    ::chmod(m_strFolder.c_str(), 0755);
    ::chmod(strArchive.c_str(), 01777);
    EditDoc([&](CZandrelDoc& doc) { doc.m_strAlertsArchiveFolder = strArchive; });
    const std::string strName = AutoArchiveFileName(m_nNow);
    const std::string strDay = strArchive + "/" + strName;
    const std::string strTarget = m_strFolder + "/target";

    // A real archive of one alert, for the files that would read as one.
    Raise("0000AA0000FF");
    m_pFrm->SaveAutoArchive();
    const std::string strArchiveBytes = ReadFile("shared/" + strName);
    ASSERT_EQ(ReadArchive(strArchive).GetCount(), 1u);
    std::filesystem::remove(strDay);

    struct Case {
        const char* pszWhat;
        std::function<void()> fnPlant;
        const char* pszReason;
        std::function<bool(const std::string& strAside)> fnKept;
    };
    const Case cases[] = {
        {"1 GiB sparse file",
         [&] {
             WriteFile("shared/" + strName, "");
             ASSERT_EQ(::truncate(strDay.c_str(), 1L << 30), 0);
         },
         "larger than 64 MiB", [](const std::string& p) { return std::filesystem::file_size(p) == (1u << 30); }},
        {"symbolic link",
         [&] {
             std::ofstream(strTarget, std::ios::binary) << strArchiveBytes;
             std::filesystem::create_symlink(strTarget, strDay);
         },
         "a symbolic link",
         [&](const std::string& p) {
             return std::filesystem::is_symlink(p) && std::filesystem::read_symlink(p) == strTarget
                 && ReadFile("target") == strArchiveBytes;
         }},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(strDay.c_str(), 0666), 0); }, "not a regular file",
         [](const std::string& p) { return std::filesystem::is_fifo(p); }},
        {"another user's archive",
         [&] {
             WriteFile("shared/" + strName, strArchiveBytes);
             ASSERT_EQ(::chown(strDay.c_str(), 65534, 65534), 0);
         },
         "owned by another user",
         [&](const std::string& p) {
             return ReadFile("shared/" + std::filesystem::path(p).filename().string()) == strArchiveBytes;
         }},
        {"no archive", [&] { WriteFile("shared/" + strName, strArchiveBytes + "more"); }, "not an alert archive",
         [&](const std::string& p) {
             return ReadFile("shared/" + std::filesystem::path(p).filename().string()) == strArchiveBytes + "more";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        for (const auto& strOld : FilesLike(strArchive, ""))
            std::filesystem::remove(strArchive + "/" + strOld);
        c.fnPlant();
        const long nPeakBefore = PeakMemoryKiB();
        Raise();
        Raise();
        testing::internal::CaptureStdout();
        m_pFrm->SaveAutoArchive();
        Raise();
        m_pFrm->SaveDataFiles();
        const std::string strLog = testing::internal::GetCapturedStdout();
        EXPECT_LT(PeakMemoryKiB() - nPeakBefore, 128 * 1024) << "the planted file was read";

        const auto arrAside = FilesLike(strArchive, strName + ".bad-");
        ASSERT_EQ(arrAside.size(), 1u) << strLog;
        const std::string strAside = strArchive + "/" + arrAside[0];
        EXPECT_TRUE(c.fnKept(strAside)) << "the planted file was not kept as it was";
        EXPECT_EQ(strLog,
                  "The alert archive " + strDay + " was " + c.pszReason + "; it was renamed to " + arrAside[0]
                      + ", the day's alerts go into a new file\n");

        struct stat st { };
        ASSERT_EQ(::lstat(strDay.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        EXPECT_EQ(ReadArchive(strArchive).GetCount(), 3u) << "the day's alerts were not archived";
        std::filesystem::remove(strAside);
    }
}

// The archive's folder on a file system that fills up while alerts are
// raised: the first save that cannot write it logs one line, the alerts
// wait, and every save tries again, unlogged; once room is back the day's
// file holds every alert of the alert log, and one line tells the recovery.
TEST_F(AlertRaising, AlertsRaisedWhileTheArchiveIsFullAreArchivedOnceThereIsRoom)
{
    const std::string strArchive = m_strFolder + "/archive";
    std::filesystem::create_directory(strArchive);
    ztest::CTmpfsMount fs(strArchive, 256 << 10, 0755);
    if (!fs.Mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    EditDoc([&](CZandrelDoc& doc) { doc.m_strAlertsArchiveFolder = strArchive; });
    Raise();
    m_pFrm->SaveDataFiles();
    ASSERT_EQ(ReadArchive(strArchive).GetCount(), 1u);

    ASSERT_TRUE(fs.FillUpTo(strArchive + "/filler", 0));
    const std::string strDay = strArchive + "/" + AutoArchiveFileName(m_nNow);
    for (int nSave = 0; nSave < 4; ++nSave) {
        SCOPED_TRACE(nSave);
        for (int i = 0; i < 3; ++i, ++m_nNow)
            Raise("0000AA00000" + std::to_string(i));
        testing::internal::CaptureStdout();
        m_pFrm->SaveDataFiles();
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  nSave == 0 ? "Saving the alert archive failed: cannot update " + strDay
                          + ": No space left on device; the service goes on and tries again at the next save\n"
                             : "");
        EXPECT_EQ(ReadArchive(strArchive).GetCount(), 1u);
    }

    std::filesystem::remove(strArchive + "/filler");
    Raise();
    testing::internal::CaptureStdout();
    m_pFrm->SaveDataFiles();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Saving the alert archive works again\n");
    auto pOther = NewWorker();
    pOther->LoadAlerts();
    ASSERT_EQ(pOther->m_pmapAlerts->GetCount(), 14u);
    EXPECT_EQ(KeysOf(ReadArchive(strArchive)), KeysOf(*pOther->m_pmapAlerts));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(strArchive), {}), 1) << "a temporary file stayed";
    testing::internal::CaptureStdout();
    m_pFrm->SaveDataFiles();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A stop while the archive's folder is full: the alerts still waiting are
// logged as not archived, and the stop is a failure, as a data file's
// failed final save is.
TEST_F(AlertRaising, AStopWithAlertsNotArchivedIsAFailure)
{
    const std::string strArchive = m_strFolder + "/archive";
    std::filesystem::create_directory(strArchive);
    ztest::CTmpfsMount fs(strArchive, 256 << 10, 0755);
    if (!fs.Mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    ASSERT_TRUE(fs.FillUpTo(strArchive + "/filler", 0));
    ::setenv("ZANDREL_STATE_DIR", m_strFolder.c_str(), 1);
    ::setenv("ZANDREL_HANDOFF_DIR", (m_strFolder + "/handoff").c_str(), 1);
    CZandrelFrm frm;
    frm.Start();
    ASSERT_TRUE(WaitUntil([&] { return frm.IsReady(); }));
    CZandrelDoc doc = *frm.GetDoc();
    doc.m_strAlertsArchiveFolder = strArchive;
    frm.SetDoc(std::make_shared<const CZandrelDoc>(doc));
    frm.RaiseAlert(0, "State", "Device State", "0000AA000001", "up", "down");
    frm.RaiseAlert(0, "State", "Device State", "0000AA000002", "up", "down");
    std::vector<std::string> arrKeys;
    {
        std::lock_guard lock(frm.m_csAlerts);
        arrKeys = KeysOf(*frm.m_pmapAlerts);
    }
    ASSERT_EQ(arrKeys.size(), 2u);

    testing::internal::CaptureStdout();
    CRunState::Stop();
    const bool bEnded = frm.WaitEnded(kWaitLimit);
    const std::string strLog = testing::internal::GetCapturedStdout();
    CRunState::Reset();
    ::unsetenv("ZANDREL_STATE_DIR");
    ::unsetenv("ZANDREL_HANDOFF_DIR");
    ASSERT_TRUE(bEnded);
    EXPECT_TRUE(frm.FinalSaveFailed());
    const std::string strDay = strArchive + "/" + AutoArchiveFileName(std::time(nullptr));
    EXPECT_NE(strLog.find("The final save of the alert archive failed: cannot update " + strDay
                          + ": No space left on device; 2 alerts are not archived (keys " + arrKeys[0] + " to "
                          + arrKeys[1] + ")\n"),
              std::string::npos)
        << strLog;
}

// A save step that runs out of memory (here the clock that the ageing of
// the alert log and the database asks) is logged once, the other files
// and the archive are saved all the same, and the service goes on; once
// the step works again it is saved, and a new failure is logged again.
TEST_F(AlertRaising, ASaveStepOutOfMemoryIsLoggedOnceAndTheOthersAreSaved)
{
    const std::string strArchive = m_strFolder + "/archive";
    std::filesystem::create_directory(strArchive);
    EditDoc([&](CZandrelDoc& doc) { doc.m_strAlertsArchiveFolder = strArchive; });
    Raise();
    m_pFrm->m_fnNow = []() -> int64_t { throw std::bad_alloc(); };
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(m_pFrm->SaveDataFiles());
    EXPECT_NO_THROW(m_pFrm->SaveDataFiles());
    std::string strLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(strLog,
              "Saving Zandrel.log failed: std::bad_alloc; the service goes on and tries again at the next save\n"
              "Saving Zandrel.db failed: std::bad_alloc; the service goes on and tries again at the next save\n");
    EXPECT_FALSE(Exists("Zandrel.log"));
    EXPECT_FALSE(Exists("Zandrel.db"));
    EXPECT_TRUE(Exists("Zandrel.stf")) << "the steps after the failing one did not run";
    EXPECT_EQ(ReadArchive(strArchive).GetCount(), 1u);

    m_pFrm->m_fnNow = [this] { return m_nNow; };
    testing::internal::CaptureStdout();
    m_pFrm->SaveDataFiles();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Saving Zandrel.log works again\nSaving Zandrel.db works again\n");
    EXPECT_TRUE(Exists("Zandrel.log"));
    EXPECT_TRUE(Exists("Zandrel.db"));
    m_pFrm->m_fnNow = []() -> int64_t { throw std::bad_alloc(); };
    testing::internal::CaptureStdout();
    m_pFrm->SaveAlerts();
    strLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(strLog.find("Saving Zandrel.log failed: std::bad_alloc"), std::string::npos) << strLog;
    m_pFrm->m_fnNow = [this] { return m_nNow; };
}

// Codes 136, 137, 144 and 145 through the service module put one test alert
// into their channel's queue, set its test flag, and leave the alert log alone.
TEST_F(AlertRaising, TestAlertCodesFillTheirQueue)
{
    ::setenv("ZANDREL_STATE_DIR", m_strFolder.c_str(), 1);
    CServiceHost host;
    host.m_pWorkerThread = std::make_unique<CZandrelFrm>();
    CZandrelFrm& frm = *host.m_pWorkerThread;
    frm.Start();
    ASSERT_TRUE(WaitUntil([&] { return frm.IsReady(); }));

    struct Case {
        uint32_t nCode;
        CAlertQueue* pQueue;
        std::atomic<int>* pFlag;
    };
    const Case cases[] = {
        {zctl::SVC_CONTROL_TEST_EMAIL, frm.m_pmapEmailQueue.get(), &frm.m_bTestEmailAlert},
        {zctl::SVC_CONTROL_TEST_TRAP, frm.m_pmapTrapQueue.get(), &frm.m_bTestTrapAlert},
        {zctl::SVC_CONTROL_TEST_SYSLOG, frm.m_pmapSyslogQueue.get(), &frm.m_bTestSyslogAlert},
        {zctl::SVC_CONTROL_TEST_RUN, frm.m_pmapRunQueue.get(), &frm.m_bTestRunAlert},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host.HandleControl(c.nCode), zctl::kAccepted);
        for (const Case& other : cases) {
            std::lock_guard lock(frm.m_csAlerts);
            const size_t nExpected = &other <= &c ? 1 : 0;
            EXPECT_EQ(other.pQueue->GetCount(), nExpected) << "code " << c.nCode << ", queue of " << other.nCode;
            EXPECT_EQ(other.pFlag->load(), static_cast<int>(nExpected)) << "code " << c.nCode;
        }
    }
    auto pAlert = frm.TakeQueuedAlert(frm.m_pmapRunQueue.get());
    ASSERT_NE(pAlert, nullptr);
    EXPECT_EQ(pAlert->m_strKind, "Test Alert");
    EXPECT_EQ(pAlert->m_strType, "Test Message");
    EXPECT_EQ(pAlert->m_strSource, "127.0.0.1");
    EXPECT_EQ(pAlert->m_strIp, "127.0.0.1");
    EXPECT_EQ(pAlert->m_strMac, "000000000000");
    EXPECT_EQ(pAlert->m_strName, "localhost");
    EXPECT_EQ(pAlert->m_strPort, "0");
    EXPECT_EQ(pAlert->m_nSeverity, 0);
    EXPECT_TRUE(pAlert->m_strBefore.empty() && pAlert->m_strCurrent.empty());
    {
        std::lock_guard lock(frm.m_csAlerts);
        EXPECT_TRUE(frm.m_pmapAlerts->IsEmpty());
    }

    CRunState::Stop();
    EXPECT_TRUE(frm.WaitEnded(kWaitLimit));
    CRunState::Reset();
    ::unsetenv("ZANDREL_STATE_DIR");
    EXPECT_EQ(ReadFile("Zandrel.log"), std::string(2, '\0'));
}
