// A large database file: written, read and written again, byte for byte,
// in memory and through the file helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/archive/ArchiveFile.h"
#include "common/datafiles/DatabaseFile.h"
#include "tests/common/archive/ArchiveBytes.h"
#include "tests/common/datafiles/GeneratedDatabase.h"

namespace {

// Serialize stores or loads according to the archive it is given, so db cannot be const even
// though it is only written out here.
std::string Store(CDatabaseFile& db)
{
    CArchive ar = CArchive::ForWriting("Zandrel.db");
    db.Serialize(ar);
    return ar.TakeBytes();
}

TEST(ArchiveRoundTrip, LargeDatabaseRewritesTheSameBytes)
{
    RegisterAllClasses();
    CDatabaseFile db;
    FillGeneratedDatabase(db, 10000, 10, 100000);
    std::string strBytes = Store(db);

    CDatabaseFile read;
    CArchive in = CArchive::ForReading(strBytes.data(), strBytes.size());
    read.Serialize(in);
    // Nothing may be left over: the load has to take exactly the bytes that the store wrote.
    EXPECT_EQ(in.GetBytesLeft(), 0u);
    EXPECT_EQ(read.m_mapDevices.GetCount(), 10000u);
    EXPECT_EQ(read.m_mapPorts.GetCount(), 100000u);
    EXPECT_EQ(read.m_mapNodes.GetCount(), 100000u);
    EXPECT_EQ(read.m_mapRoutes.GetCount(), 1000u);
    // Port 43215 of the run: device 4321 is "0011000010E1" and remainder 5 gives index 10105, the
    // sixth port.
    const CDbItem* pPort = read.m_mapPorts.Lookup(GeneratedMac(0x0011, 4321) + "/10105");
    ASSERT_NE(pPort, nullptr);
    EXPECT_EQ(pPort->m_strPortDescr, "GigabitEthernet1/0/6");
    // Compared inside EXPECT_TRUE so that a failure does not print two very large strings. Equal
    // bytes also mean that the loaded maps store their entries in the same order.
    EXPECT_TRUE(Store(read) == strBytes) << "the second write differs from the first";
}

TEST(ArchiveRoundTrip, FileHelpersWriteAtomicallyAndReadBack)
{
    RegisterAllClasses();
    // The process id keeps test runs at the same time out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("archive-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string strPath = (folder / "Zandrel.db").string();

    CDatabaseFile db;
    FillGeneratedDatabase(db, 100, 10, 1000);
    std::string strSeenName;
    SaveArchiveFile(strPath, [&](CArchive& ar) {
        strSeenName = ar.GetFileName();
        db.Serialize(ar);
    });
    // The callback writes under the temporary name, given without its folder; the file has its
    // final name only after the save.
    EXPECT_EQ(strSeenName, "Zandrel.db.tmp");
    EXPECT_FALSE(std::filesystem::exists(strPath + ".tmp"));
    // The mask leaves out the special bits; the rest must be exactly 0640.
    EXPECT_EQ(std::filesystem::status(strPath).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                  | std::filesystem::perms::group_read);

    std::string strBytes;
    ASSERT_TRUE(ReadWholeFile(strPath, strBytes));
    EXPECT_TRUE(strBytes == Store(db));

    CDatabaseFile read;
    EXPECT_TRUE(LoadArchiveFile(strPath, [&](CArchive& ar) {
        EXPECT_EQ(ar.GetFileName(), "Zandrel.db");
        read.Serialize(ar);
    }));
    EXPECT_EQ(read.m_mapNodes.GetCount(), 1000u);
    // A file that does not exist gives false, and the callback must not be called at all.
    EXPECT_FALSE(LoadArchiveFile((folder / "Zandrel.log").string(), [](CArchive&) { FAIL(); }));

    // A symbolic link in place of the temporary file is not followed: it is
    // removed, and the save goes to a file of its own.
    std::filesystem::create_symlink(folder / "elsewhere", strPath + ".tmp");
    EXPECT_NO_THROW(SaveArchiveFile(strPath, [&](CArchive& ar) { db.Serialize(ar); }));
    // The link's target did not exist, so it would be here now if the save had written through the
    // link.
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(strPath)));
    // symlink_status looks at the entry itself; a plain exists would follow a dangling link and
    // report nothing there.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(strPath + ".tmp")));
    std::filesystem::remove_all(folder);
}

} // namespace
