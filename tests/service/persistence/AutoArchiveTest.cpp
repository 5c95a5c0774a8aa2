// The daily alert archive of a service that does not run as root, in a
// sticky folder where another user planted files before it: the day's
// alerts are archived all the same, nothing planted is followed, opened,
// waited on or changed, and the log names the plant and the new file. And
// the queue of alerts that wait while the archive cannot be written.
#include "service/persistence/AutoArchive.h"

#include "common/archive/Archive.h"
#include "common/datafiles/AlertsFile.h"
#include "common/datafiles/DataFiles.h"
#include "common/records/ArchiveClasses.h"
#include "common/records/AlertItem.h"
#include "tests/support/AsUser.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kService = 65534; // the service's user
constexpr uid_t kPlanter = 65533; // another local user

std::string ReadText(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The keys of the alert archive at strPath.
std::vector<std::string> ArchivedKeys(const std::string& strPath)
{
    const std::string bytes = ReadText(strPath);
    CArchive ar = CArchive::ForReading(bytes.data(), bytes.size(), strPath);
    CObMap<CAlertItem> map;
    TAlertsFile<RefPart> {map}.Serialize(ar);
    std::vector<std::string> keys;
    for (const auto& [strKey, pAlert] : map)
        keys.emplace_back(strKey);
    std::sort(keys.begin(), keys.end());
    return keys;
}

class AutoArchivePlants : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to act as two other users";
        RegisterServiceClasses();
        ::chmod(m_dir.Str().c_str(), 0755);
        std::filesystem::create_directory(m_strShared);
        ::chmod(m_strShared.c_str(), 01777);
        std::ofstream(m_strTarget) << "the service user's own file";
        ASSERT_EQ(::chown(m_strTarget.c_str(), kService, kService), 0);
        std::ofstream(m_strLog) << "";
        ASSERT_EQ(::chown(m_strLog.c_str(), kService, kService), 0);
    }

    // Plants name in the shared folder as the other user.
    void Plant(const std::string& strName, const std::function<void(const std::string&)>& fnMake)
    {
        const std::string strPath = m_strShared + "/" + strName;
        fnMake(strPath);
        ASSERT_EQ(::lchown(strPath.c_str(), kPlanter, kPlanter), 0);
    }

    // As the service's user: two alerts in one save, a third in the next.
    // Returns 0 when all three were written; the log goes to m_strLog.
    int ArchiveThreeAlerts()
    {
        return ztest::RunAsUser(kService, kService, [&] {
            const int fdLog = ::open(m_strLog.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fdLog < 0 || ::dup2(fdLog, STDOUT_FILENO) < 0)
                return 100;
            CAutoArchiveQueue queue;
            const auto fnOpen = [](const std::string& strFolder) {
                return ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            };
            CAlertItem alert;
            alert.m_strType = "Device Discover";
            queue.Add(m_strShared, m_nNow, "1000.0", alert);
            queue.Add(m_strShared, m_nNow, "1000.1", alert);
            size_t n = queue.Flush(fnOpen).nWritten;
            queue.Add(m_strShared, m_nNow, "1001.0", alert);
            n += queue.Flush(fnOpen).nWritten;
            return n == 3 ? 0 : 101;
        });
    }

    // The names in the shared folder but the one given.
    std::vector<std::string> OthersThan(const std::string& strName) const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_strShared))
            if (e.path().filename() != strName)
                names.push_back(e.path().filename().string());
        return names;
    }

    ztest::CTempFolder m_dir {"zandrel-autoarchive"};
    const std::string m_strShared = m_dir.Str() + "/shared";
    const std::string m_strTarget = m_dir.Str() + "/target";
    const std::string m_strLog = m_dir.Str() + "/log";
    const int64_t m_nNow = std::time(nullptr);
    const std::string m_strDay = AutoArchiveFileName(m_nNow);
    const std::vector<std::string> m_arrKeys {"1000.0", "1000.1", "1001.0"};
};

// A link or a FIFO at the old temporary name "DAY.tmp" is passed by: the
// day's file gets the alerts, the plant stays, and there is nothing to log.
TEST_F(AutoArchivePlants, APlantedTemporaryIsPassedBy)
{
    const std::function<void(const std::string&)> plants[] = {
        [&](const std::string& p) { std::filesystem::create_symlink(m_strTarget, p); },
        [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); },
    };
    for (const auto& fnPlant : plants) {
        std::filesystem::remove_all(m_strShared + "/" + m_strDay);
        std::filesystem::remove_all(m_strShared + "/" + m_strDay + ".tmp");
        Plant(m_strDay + ".tmp", fnPlant);
        struct stat before { };
        ASSERT_EQ(::lstat((m_strShared + "/" + m_strDay + ".tmp").c_str(), &before), 0);
        SCOPED_TRACE(S_ISLNK(before.st_mode) ? "link" : "FIFO");

        ASSERT_EQ(ArchiveThreeAlerts(), 0) << ReadText(m_strLog);
        EXPECT_EQ(ReadText(m_strLog), "");
        EXPECT_EQ(ArchivedKeys(m_strShared + "/" + m_strDay), m_arrKeys);
        struct stat after { };
        ASSERT_EQ(::lstat((m_strShared + "/" + m_strDay + ".tmp").c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, kPlanter);
        EXPECT_EQ(ReadText(m_strTarget), "the service user's own file");
        EXPECT_EQ(OthersThan(m_strDay), std::vector<std::string> {m_strDay + ".tmp"}) << "a temporary stayed";
    }
}

// A plant at the day's own name that the service may not rename (another
// user's, in a sticky folder) stays; the day's alerts, the first two and
// the one after, go into one new file, and one line names the plant and
// that file.
TEST_F(AutoArchivePlants, ADayFileThatCannotBeSetAsideSendsTheAlertsToANewName)
{
    struct Case {
        const char* pszWhat;
        std::function<void(const std::string&)> fnPlant;
        const char* pszIs;
    };
    const Case cases[] = {
        {"link to the service user's file",
         [&](const std::string& p) { std::filesystem::create_symlink(m_strTarget, p); }, "a symbolic link"},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }, "not a regular file"},
        {"another user's file", [](const std::string& p) { std::ofstream(p) << "planted"; }, "owned by another user"},
    };
    const std::string strStem = m_strDay.substr(0, m_strDay.size() - 4); // without ".log"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        for (const auto& e : std::filesystem::directory_iterator(m_strShared))
            std::filesystem::remove(e.path());
        std::ofstream(m_strLog, std::ios::trunc) << "";
        Plant(m_strDay, c.fnPlant);
        struct stat before { };
        ASSERT_EQ(::lstat((m_strShared + "/" + m_strDay).c_str(), &before), 0);

        ASSERT_EQ(ArchiveThreeAlerts(), 0) << ReadText(m_strLog);

        const auto arrNew = OthersThan(m_strDay);
        ASSERT_EQ(arrNew.size(), 1u) << "not one new file";
        const std::string& strNew = arrNew[0];
        EXPECT_TRUE(strNew.starts_with(strStem + "-") && strNew.ends_with(".log")) << strNew;
        EXPECT_EQ(strNew.size(), m_strDay.size() + 13) << strNew;
        EXPECT_EQ(ArchivedKeys(m_strShared + "/" + strNew), m_arrKeys);
        struct stat st { };
        ASSERT_EQ(::lstat((m_strShared + "/" + strNew).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, kService);
        EXPECT_EQ(st.st_mode & 07777, 0640u);

        struct stat after { };
        ASSERT_EQ(::lstat((m_strShared + "/" + m_strDay).c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << "the plant was replaced";
        EXPECT_EQ(after.st_uid, kPlanter);
        EXPECT_EQ(ReadText(m_strTarget), "the service user's own file");

        EXPECT_EQ(ReadText(m_strLog),
                  "The alert archive " + m_strShared + "/" + m_strDay + " is " + c.pszIs
                      + " (owner uid 65533) and cannot be renamed aside (Operation not "
                        "permitted); it is left as it is, the day's alerts go into "
                      + strNew + "\n");
    }
}

// On a full file system, past the most alerts that may wait (here 5) the
// oldest are dropped: one line when the dropping begins, none while it goes
// on, and their count once the queue is written whole; the archive then
// holds the newest, in the day's file.
TEST(AutoArchiveQueue, PastItsBoundTheOldestAreDroppedAndCounted)
{
    ztest::CTempFolder dir {"zandrel-autoarchive-bound"};
    const std::string strFolder = dir.Str() + "/archive";
    ASSERT_TRUE(std::filesystem::create_directory(strFolder));
    ztest::CTmpfsMount fs(strFolder, 256 << 10, 0755);
    if (!fs.Mounted())
        GTEST_SKIP() << "needs root to mount a small file system";
    RegisterServiceClasses();
    ASSERT_TRUE(fs.FillUpTo(strFolder + "/filler", 0));
    const auto fnOpen = [](const std::string& strPath) {
        return ::open(strPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    };
    const int64_t nNow = std::time(nullptr);
    CAlertItem alert;
    alert.m_strType = "Device Discover";
    CAutoArchiveQueue queue(5);
    auto add = [&](int nFirst, int nLast) {
        for (int i = nFirst; i <= nLast; ++i)
            queue.Add(strFolder, nNow, "1000." + std::to_string(i), alert);
    };

    add(0, 6);
    testing::internal::CaptureStdout();
    AutoArchiveFlush flush = queue.Flush(fnOpen);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "More than 5 alerts wait for the alert archive: the oldest are dropped from its queue until it can be "
              "written\n");
    EXPECT_EQ(flush.nWritten, 0u);
    EXPECT_EQ(flush.nWaiting, 5u);
    EXPECT_EQ(flush.strFailure,
              "cannot update " + strFolder + "/" + AutoArchiveFileName(nNow) + ": No space left on device");
    AutoArchiveWaiting waiting = queue.Waiting();
    EXPECT_EQ(waiting.nCount, 5u);
    EXPECT_EQ(waiting.strFirstKey, "1000.2");
    EXPECT_EQ(waiting.strLastKey, "1000.6");
    EXPECT_EQ(waiting.nDropped, 2u);

    add(7, 8);
    testing::internal::CaptureStdout();
    flush = queue.Flush(fnOpen);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(flush.nWaiting, 5u);

    std::filesystem::remove(strFolder + "/filler");
    testing::internal::CaptureStdout();
    flush = queue.Flush(fnOpen);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "4 alerts were dropped from the alert archive's queue and not archived\n");
    EXPECT_EQ(flush.nWritten, 5u);
    EXPECT_EQ(flush.nWaiting, 0u);
    EXPECT_EQ(ArchivedKeys(strFolder + "/" + AutoArchiveFileName(nNow)),
              (std::vector<std::string> {"1000.4", "1000.5", "1000.6", "1000.7", "1000.8"}));
    waiting = queue.Waiting();
    EXPECT_EQ(waiting.nCount, 0u);
    EXPECT_EQ(waiting.nDropped, 0u);
}

} // namespace
