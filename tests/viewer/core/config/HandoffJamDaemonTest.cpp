// Whatever sits at the hand-off's name, a settings change of the viewer goes
// through against the real service: the open passes it over and reads the
// service's settings, the save's apply-settings code has the service clear
// it, and the service's settings then hold the change.
// Labels: daemon
#include "tests/viewer/support/TestDaemon.h"

#include "common/settings/ZandrelDoc.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(HandoffJam, AnythingAtTheHandoffNameLetsTheChangeThrough)
{
    const auto pDaemon = CTestDaemon::StartedForTest();
    if (!pDaemon)
        return;
    const ViewerSettingsTarget target = pDaemon->Target();
    const std::string strHandoff = target.strHandOffFolder + "/Zandrel.ini";
    const struct {
        const char* pszName;
        std::function<void()> fnMake;
    } cases[] = {
        {"a folder",
         [&] {
             ASSERT_EQ(mkdir(strHandoff.c_str(), 0770), 0);
             ASSERT_EQ(zfile::WriteAtomic(strHandoff + "/inner", "x"), 0);
         }},
        {"a symbolic link", [&] { ASSERT_EQ(symlink("/etc/passwd", strHandoff.c_str()), 0); }},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(strHandoff.c_str(), 0660), 0); }},
        {"a 1 TiB sparse file",
         [&] {
             const int fd = open(strHandoff.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0660);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(ftruncate(fd, off_t(1) << 40), 0);
             close(fd);
         }},
        {"not a settings document", [&] { ASSERT_EQ(zfile::WriteAtomic(strHandoff, "garbage", 0660), 0); }},
    };
    int nDays = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        c.fnMake();
        std::recursive_mutex csSettings;
        CZandrelDoc doc;
        ASSERT_TRUE(ViewerOpenSettings(doc, csSettings, target));
        doc.m_nAlertsKeepDays = ++nDays;
        EXPECT_TRUE(ViewerSaveSettings(doc, csSettings, target)) << pDaemon->Log();
        const CZandrelDoc taken =
            pDaemon->ServiceSettings([&](const CZandrelDoc& d) { return d.m_nAlertsKeepDays == nDays; });
        EXPECT_EQ(taken.m_nAlertsKeepDays, nDays);
        // A folder the service renamed aside is left to the administrator.
        for (const auto& e : std::filesystem::directory_iterator(target.strHandOffFolder))
            std::filesystem::remove_all(e.path());
    }
}

} // namespace
