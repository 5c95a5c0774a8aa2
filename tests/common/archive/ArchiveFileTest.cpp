// Archives read from files stream through a buffer: values that cross its
// edges, texts longer than it, and files that end early. Archives written to
// files hand their full buffers to a writer thread: the file holds exactly
// the bytes written, and a failed write fails the save.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "common/archive/ArchiveFile.h"
#include "common/archive/ObMap.h"
#include "common/records/ScanDeviceItem.h"
#include "tests/common/archive/ArchiveBytes.h"
#include "tests/support/WaitLimit.h"

namespace {

class ArchiveFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAllClasses();
        m_folder = std::filesystem::temp_directory_path() / ("archive-file-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string WriteFile(const std::string& strName, const std::string& strBytes)
    {
        std::string strPath = (m_folder / strName).string();
        std::ofstream(strPath, std::ios::binary) << strBytes;
        return strPath;
    }

    std::filesystem::path m_folder;
};

// Every value kind placed across the 64 KiB edge, with every offset of a
// few bytes around it.
TEST_F(ArchiveFile, ValuesAcrossTheBufferEdge)
{
    const std::string strWide = HexBytes("FF FE FF 03 61 00 E9 00 AC 20");
    for (size_t nPad = 65536 - 12; nPad <= 65536; ++nPad) {
        SCOPED_TRACE(nPad);
        CArchive ar = CArchive::ForWriting();
        ar.WriteString(std::string(nPad - 3, 'p')); // 3-byte prefix
        ar.WriteInt(-2);
        ar.WriteString("short text");
        ar.WriteCount(70000);
        CScanDeviceItem item;
        item.m_strMac = "AABBCCDDEEFF";
        ar.WriteObject(&item);
        std::string strBytes = ar.TakeBytes() + strWide;
        std::string strPath = WriteFile("Edge.dsm", strBytes);

        ASSERT_TRUE(LoadArchiveFile(strPath, [&](CArchive& in) {
            EXPECT_EQ(in.ReadString().size(), nPad - 3);
            EXPECT_EQ(in.ReadInt(), -2);
            EXPECT_EQ(in.ReadString(), "short text");
            EXPECT_EQ(in.ReadCount(0), 70000u);
            std::unique_ptr<CObject> p(in.ReadObject(CScanDeviceItem::GetThisClass()));
            EXPECT_EQ(static_cast<CScanDeviceItem*>(p.get())->m_strMac, "AABBCCDDEEFF");
            EXPECT_EQ(in.ReadString(), "a\xC3\xA9\xE2\x82\xAC");
            EXPECT_EQ(in.GetBytesLeft(), 0u);
        }));
    }
}

TEST_F(ArchiveFile, TextsLongerThanTheBuffer)
{
    std::string strLong;
    for (int i = 0; i < 300000; ++i)
        strLong += static_cast<char>('a' + i % 26);
    CArchive ar = CArchive::ForWriting();
    ar.WriteString("x");
    ar.WriteString(strLong);
    ar.WriteString(strLong.substr(0, 65536));
    std::string strWide = HexBytes("FF FE FF FF FF FF A0 86 01 00"); // 100,000 characters
    for (int i = 0; i < 100000; ++i)
        strWide += HexBytes("E9 00");
    std::string strPath = WriteFile("Long.log", ar.TakeBytes() + strWide);

    ASSERT_TRUE(LoadArchiveFile(strPath, [&](CArchive& in) {
        EXPECT_EQ(in.ReadString(), "x");
        EXPECT_TRUE(in.ReadString() == strLong);
        EXPECT_TRUE(in.ReadString() == strLong.substr(0, 65536));
        std::string strRead = in.ReadString();
        EXPECT_EQ(strRead.size(), 200000u);
        EXPECT_EQ(strRead.substr(199998), "\xC3\xA9");
    }));
}

TEST_F(ArchiveFile, FileCutShortFailsTheRead)
{
    CObMap<CScanDeviceItem> map;
    for (int i = 0; i < 5000; ++i)
        map.SetAt("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256),
                  std::make_unique<CScanDeviceItem>());
    CArchive ar = CArchive::ForWriting();
    map.Serialize(ar);
    std::string strBytes = ar.TakeBytes();
    ASSERT_GT(strBytes.size(), 65536u);
    for (size_t nSize : {size_t {1}, size_t {65535}, size_t {65536}, size_t {65537}, strBytes.size() - 1}) {
        SCOPED_TRACE(nSize);
        std::string strPath = WriteFile("Cut.dsm", strBytes.substr(0, nSize));
        CObMap<CScanDeviceItem> read;
        try {
            LoadArchiveFile(strPath, [&](CArchive& in) { read.Serialize(in); });
            FAIL() << "a cut file was read";
        } catch (const CArchiveException& e) {
            EXPECT_TRUE(e.m_cause == CArchiveException::endOfFile || e.m_cause == CArchiveException::badLength);
        }
    }
}

TEST_F(ArchiveFile, OnlyRegularFilesAreRead)
{
    EXPECT_THROW(LoadArchiveFile(m_folder.string(), [](CArchive&) {}), CArchiveException);
    std::string strData;
    EXPECT_FALSE(ReadWholeFile((m_folder / "missing").string(), strData));
    ASSERT_TRUE(ReadWholeFile(WriteFile("Small.sdl", "abc"), strData));
    EXPECT_EQ(strData, "abc");
}

// Runs fn on a thread of its own; true when it ended within the wait
// limit (a read that waits for a writer waits for good).
// A read held on the FIFO is let go by writers that come and go, so that
// the test ends either way.
bool EndsPromptly(const std::string& strFifo, const std::function<void()>& fn)
{
    using namespace std::chrono_literals;
    std::atomic<bool> bDone = false;
    std::thread thread([&] {
        fn();
        bDone = true;
    });
    const auto tEnd = std::chrono::steady_clock::now() + kWaitLimit;
    while (!bDone && std::chrono::steady_clock::now() < tEnd)
        std::this_thread::sleep_for(5ms);
    const bool bPrompt = bDone;
    while (!bDone) {
        const int fd = ::open(strFifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        std::this_thread::sleep_for(5ms);
    }
    thread.join();
    return bPrompt;
}

TEST_F(ArchiveFile, AFifoIsRefusedWithoutWaitingForAWriter)
{
    const std::string strFifo = (m_folder / "alerts.log").string();
    ASSERT_EQ(::mkfifo(strFifo.c_str(), 0600), 0);
    std::string strError;
    EXPECT_TRUE(EndsPromptly(strFifo, [&] {
        try {
            LoadArchiveFile(strFifo, [](CArchive&) {});
        } catch (const CArchiveException& e) {
            strError = e.what();
        }
    }));
    EXPECT_EQ(strError, "cannot read " + strFifo + ": not a regular file");
    // A whole-file read takes what a FIFO without a writer holds: nothing.
    std::string strData = "old";
    EXPECT_TRUE(EndsPromptly(strFifo, [&] { EXPECT_TRUE(ReadWholeFile(strFifo, strData)); }));
    EXPECT_EQ(strData, "");
}

// Several megabytes, a text longer than a buffer among them, written twice
// through the same process (the second save takes the buffers the first one
// gave back): each file holds the bytes of an archive in memory.
TEST_F(ArchiveFile, LargeWriteThroughTheWriterThreadKeepsEveryByte)
{
    auto fill = [](CArchive& ar) {
        for (int i = 0; i < 200000; ++i) {
            ar.WriteInt(i);
            ar.WriteString("text " + std::to_string(i) + std::string(i % 40, 'x'));
            if (i == 100000)
                ar.WriteString(std::string(3 << 20, 'L'));
        }
    };
    CArchive memory = CArchive::ForWriting();
    fill(memory);
    const std::string strExpected = memory.TakeBytes();
    ASSERT_GT(strExpected.size(), size_t {8} << 20);
    for (int nSave = 0; nSave < 2; ++nSave) {
        std::string strPath = (m_folder / "Large.db").string();
        SaveArchiveFile(strPath, fill);
        std::string strBytes;
        ASSERT_TRUE(ReadWholeFile(strPath, strBytes));
        EXPECT_TRUE(strBytes == strExpected) << "save " << nSave;
    }
}

// The hashes a file archive reports are those of the bytes in the file,
// whether it wrote them itself (small) or through its writer thread, with
// or without the hashes of a file it replaces.
TEST_F(ArchiveFile, WrittenHashesAreThoseOfTheFileBytes)
{
    for (int nTexts : {10, 300000}) {
        for (bool bBefore : {false, true}) {
            SCOPED_TRACE(std::to_string(nTexts) + (bBefore ? " texts, replacing a file" : " texts"));
            const std::string strPath = (m_folder / "Hashed.db").string();
            const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0640);
            ASSERT_GE(fd, 0);
            const CChunkHashes arrBefore = HashChunks(std::string(5 << 20, 'x'));
            CArchive ar = CArchive::ForWritingFile(fd, "Hashed.db", bBefore ? &arrBefore : nullptr);
            for (int i = 0; i < nTexts; ++i)
                ar.WriteString("text " + std::to_string(i));
            ar.Flush();
            const CChunkHashes arrWritten = ar.TakeWrittenHashes();
            ::close(fd);
            std::string strBytes;
            ASSERT_TRUE(ReadWholeFile(strPath, strBytes));
            EXPECT_EQ(arrWritten, HashChunks(strBytes));
            EXPECT_EQ(arrWritten.size(), (strBytes.size() + CChunkHasher::kChunkSize - 1) / CChunkHasher::kChunkSize);
        }
    }
}

TEST_F(ArchiveFile, FailedWriteFailsTheSave)
{
    int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full";
    try {
        CArchive ar = CArchive::ForWritingFile(fd, "Full.db");
        for (int i = 0; i < 1000000; ++i)
            ar.WriteString("a text that fills several buffers");
        ar.Flush();
        ADD_FAILURE() << "the save did not fail";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::fileError);
        EXPECT_NE(std::string(e.what()).find("Full.db"), std::string::npos) << e.what();
    }
    ::close(fd);
}

} // namespace
