// Crash-safe writes into a folder that others may write to: the temporary
// gets a name nobody can foresee and is created anew, so that nothing
// planted beside the file (a link, a pipe, another user's file) is
// followed, opened, waited on or in the way.
#include "platform/AtomicFile.h"

#include "tests/support/AsUser.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ReadText(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> Names(const std::string& strFolder)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(strFolder))
        names.insert(e.path().filename().string());
    return names;
}

// Another user plants "page.htm.tmp" in a sticky folder; a writer of a third
// account, who can neither remove nor open it, still writes page.htm, and the
// plant (and what a link points at) stays as it was.
TEST(AtomicFile, APlantBesideTheFileIsNeitherUsedNorInTheWay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as other users";
    ztest::CTempFolder dir {"zandrel-atomic"};
    ::chmod(dir.Str().c_str(), 0755);
    const std::string strShared = dir.Str() + "/shared";
    std::filesystem::create_directory(strShared);
    ::chmod(strShared.c_str(), 01777);
    const std::string strTarget = dir.Str() + "/target";
    std::ofstream(strTarget) << "the writer's own file";
    ASSERT_EQ(::chown(strTarget.c_str(), 65534, 65534), 0);
    const std::string strPlant = strShared + "/page.htm.tmp";

    struct Case {
        const char* pszWhat;
        std::function<void()> fnPlant;
        mode_t nType;
    };
    const Case cases[] = {
        {"link to the writer's file", [&] { std::filesystem::create_symlink(strTarget, strPlant); }, S_IFLNK},
        {"FIFO without a reader", [&] { ASSERT_EQ(::mkfifo(strPlant.c_str(), 0666), 0); }, S_IFIFO},
        {"another user's file", [&] { std::ofstream(strPlant) << "planted"; }, S_IFREG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        std::filesystem::remove_all(strShared);
        std::filesystem::create_directory(strShared);
        ::chmod(strShared.c_str(), 01777);
        c.fnPlant();
        ASSERT_EQ(::lchown(strPlant.c_str(), 65533, 65533), 0);

        // Twice: a first page, then one over it. A writer that opened the
        // FIFO would wait here until the bound kills it.
        const int rc = ztest::RunAsUser(65534, 65534, [&] {
            const int dfd = ::open(strShared.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dfd < 0)
                return 100;
            int n = zfile::WriteAtomicAt(dfd, "page.htm", "first page", 0640);
            if (n == 0)
                n = zfile::WriteAtomicAt(dfd, "page.htm", "second page", 0640);
            ::close(dfd);
            return n;
        });
        ASSERT_EQ(rc, 0) << (rc > 0 && rc < 100 ? std::strerror(rc) : "the writer failed or hung");

        struct stat st { };
        ASSERT_EQ(::lstat((strShared + "/page.htm").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(ReadText(strShared + "/page.htm"), "second page");
        ASSERT_EQ(::lstat(strPlant.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.nType) << "the plant was replaced";
        EXPECT_EQ(st.st_uid, 65533u);
        EXPECT_EQ(ReadText(strTarget), "the writer's own file");
        if (c.nType == S_IFREG) {
            EXPECT_EQ(ReadText(strPlant), "planted");
        }
        EXPECT_EQ(Names(strShared), (std::set<std::string> {"page.htm", "page.htm.tmp"})) << "a temporary stayed";
    }
}

// Each temporary is a new empty file of its own name beside the file, with
// exactly the mode asked for whatever the umask.
TEST(AtomicFile, EachTemporaryIsNewAndUnforeseeable)
{
    ztest::CTempFolder dir {"zandrel-atomic"};
    const int dfd = ::open(dir.Str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dfd, 0);
    const mode_t nOldMask = ::umask(0077);
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        std::string strTmp;
        const int fd = zfile::CreateUniqueTemporaryAt(dfd, "day.log", 0640, strTmp);
        ASSERT_GE(fd, 0) << std::strerror(-fd);
        EXPECT_TRUE(strTmp.starts_with("day.log.") && strTmp.ends_with(".tmp")) << strTmp;
        EXPECT_EQ(strTmp.size(), std::string("day.log..tmp").size() + 12) << strTmp;
        EXPECT_EQ(strTmp.find('/'), std::string::npos) << strTmp;
        struct stat st { };
        ASSERT_EQ(::fstat(fd, &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        ::close(fd);
        names.insert(strTmp);
    }
    ::umask(nOldMask);
    EXPECT_EQ(names.size(), 50u) << "a name came twice";
    EXPECT_EQ(Names(dir.Str()), names);
    ::close(dfd);
}

// A file made only where nothing is: a link or a FIFO at the name stays as
// it is (EEXIST), and a free name gets the bytes.
TEST(AtomicFile, WriteNewLeavesWhatIsThere)
{
    ztest::CTempFolder dir {"zandrel-atomic"};
    const int dfd = ::open(dir.Str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dfd, 0);
    std::ofstream(dir.Str() + "/target") << "target";
    std::filesystem::create_symlink(dir.Str() + "/target", dir.Str() + "/link.log");
    ASSERT_EQ(::mkfifo((dir.Str() + "/fifo.log").c_str(), 0600), 0);

    EXPECT_EQ(zfile::WriteNewAt(dfd, "link.log", "new", 0640), EEXIST);
    EXPECT_EQ(zfile::WriteNewAt(dfd, "fifo.log", "new", 0640), EEXIST);
    EXPECT_EQ(zfile::WriteNewAt(dfd, "free.log", "new", 0640), 0);
    EXPECT_EQ(ReadText(dir.Str() + "/target"), "target");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Str() + "/link.log"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.Str() + "/fifo.log"));
    EXPECT_EQ(ReadText(dir.Str() + "/free.log"), "new");
    EXPECT_EQ(Names(dir.Str()), (std::set<std::string> {"target", "link.log", "fifo.log", "free.log"}));
    ::close(dfd);
}

} // namespace
