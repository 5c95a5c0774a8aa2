// A data file found damaged stays where it is until its new content
// replaces it: it is kept aside by a second link, so that a save that
// fails (or a crash) before the rename leaves it to the next start.
#include "common/archive/Archive.h"
#include "common/archive/ArchiveException.h"
#include "platform/AtomicFile.h"
#include "service/persistence/DataFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

std::string AsideOf(const std::string& strFolder, const std::string& strName)
{
    for (const auto& entry : std::filesystem::directory_iterator(strFolder))
        if (entry.path().filename().string().starts_with(strName + ".bad-"))
            return entry.path().string();
    return {};
}

} // namespace

TEST(DataFileAside, ADamagedFileStaysInPlaceUntilItsNewContentIs)
{
    ztest::CTempFolder folder;
    const std::string strPath = folder.Str() + "/Zandrel.sdl";
    const std::string strDamaged = "not an archive of this file";
    ASSERT_EQ(zfile::WriteAtomic(strPath, strDamaged), 0);
    CDataFile file("Zandrel.sdl");
    const auto fnMalformed = [](CArchive&) { throw CArchiveException(CArchiveException::badClass, "malformed"); };
    ASSERT_EQ(file.Load(folder.Str(), fnMalformed, std::chrono::milliseconds(0)), CDataFile::LoadResult::Damaged);

    // The save that puts it aside fails before its rename.
    testing::internal::CaptureStdout();
    EXPECT_THROW(file.Save(folder.Str(), std::nullopt, [](CArchive&) { throw std::runtime_error("cut short"); }),
                 std::runtime_error);
    testing::internal::GetCapturedStdout();
    std::string strBytes;
    ASSERT_EQ(zfile::ReadWhole(strPath, strBytes), 0) << "the damaged file is gone";
    EXPECT_EQ(strBytes, strDamaged);
    const std::string strAside = AsideOf(folder.Str(), "Zandrel.sdl");
    ASSERT_FALSE(strAside.empty());
    ASSERT_EQ(zfile::ReadWhole(strAside, strBytes), 0);
    EXPECT_EQ(strBytes, strDamaged);

    // The next save replaces it.
    file.Save(folder.Str(), std::nullopt, [](CArchive& ar) { ar.WriteInt(7); });
    ASSERT_EQ(zfile::ReadWhole(strPath, strBytes), 0);
    EXPECT_EQ(strBytes.size(), 4u);
}
