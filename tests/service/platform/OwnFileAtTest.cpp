// Reading back a file from a folder that others may write to: only a
// regular file of our own user, within the bound, without following a link
// or waiting on a pipe; and setting a file aside without replacing another.
#include "service/platform/OwnFileAt.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(OwnFileAt, OnlyOurOwnRegularFileWithinTheBoundIsRead)
{
    ztest::CTempFolder dir {"zandrel-ownfile"};
    const std::string strFile = dir.Str() + "/day.log";
    struct Case {
        const char* pszWhat;
        std::function<void()> fnMake;
        int nWant;
        const char* pszRead;
    };
    const Case cases[] = {
        {"missing", [] {}, ENOENT, ""},
        {"own file within the bound", [&] { std::ofstream(strFile) << "0123456789"; }, 0, "0123456789"},
        {"one byte over the bound", [&] { std::ofstream(strFile) << "0123456789A"; }, EFBIG, ""},
        {"sparse gibibyte",
         [&] {
             std::ofstream(strFile + "") << "";
             ASSERT_EQ(::truncate(strFile.c_str(), 1L << 30), 0);
         },
         EFBIG, ""},
        {"link to an own file",
         [&] {
             std::ofstream(dir.Str() + "/target") << "secret";
             std::filesystem::create_symlink(dir.Str() + "/target", strFile);
         },
         ELOOP, ""},
        {"pipe without a writer", [&] { ASSERT_EQ(::mkfifo(strFile.c_str(), 0600), 0); }, EINVAL, ""},
        {"folder", [&] { std::filesystem::create_directory(strFile); }, EINVAL, ""},
        {"another user's file",
         [&] {
             std::ofstream(strFile) << "planted";
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(strFile.c_str(), 65534, 65534), 0);
             }
         },
         ::geteuid() == 0 ? EPERM : 0, ::geteuid() == 0 ? "" : "planted"},
    };
    const int dfd = ::open(dir.Str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dfd, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        std::filesystem::remove_all(strFile);
        c.fnMake();
        std::string out = "stale";
        // A read that waited for the pipe's writer would never return.
        EXPECT_EQ(zfile::ReadOwnFileAt(dfd, "day.log", out, 10), c.nWant);
        EXPECT_EQ(out, c.pszRead);
        EXPECT_EQ(zfile::IsUnfitFile(c.nWant), c.nWant != 0 && c.nWant != ENOENT);
    }
    ::close(dfd);
}

TEST(OwnFileAt, SettingAsideNeverReplacesAnotherFile)
{
    ztest::CTempFolder dir {"zandrel-ownfile"};
    const int dfd = ::open(dir.Str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dfd, 0);
    const std::vector<std::string> arrTexts {"first", "second", "third"};
    std::vector<std::string> arrAside;
    for (const std::string& strText : arrTexts) {
        std::ofstream(dir.Str() + "/day.log") << strText;
        arrAside.push_back(zfile::RenameAsideAt(dfd, "day.log"));
        ASSERT_EQ(arrAside.back().rfind("day.log.bad-", 0), 0u) << arrAside.back();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Str() + "/day.log"));
    for (size_t i = 0; i < arrAside.size(); ++i) {
        std::ifstream in(dir.Str() + "/" + arrAside[i]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), arrTexts[i]);
    }
    errno = 0;
    EXPECT_EQ(zfile::RenameAsideAt(dfd, "day.log"), "");
    EXPECT_EQ(errno, ENOENT);
    ::close(dfd);
}

} // namespace
