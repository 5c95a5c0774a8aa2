// The object archive: the byte stream that every settings and data file is.
// Values are written one after another with no header: little-endian 32-bit
// integers, texts with a 1, 3 or 7-byte length prefix, element counts, and
// object references with one index space shared by classes and objects.
//
// A reader walks a byte range that the caller owns, or streams a regular
// file through a 64 KiB buffer. A writer collects the bytes in memory
// (TakeBytes), or streams them to a file through 1 MiB buffers, written on a
// thread of their own while the next one fills (ArchiveFileWriter.h).
// ArchiveFile.h opens, reads and replaces files around it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/archive/ArchiveException.h"
#include "common/archive/ArchiveFileWriter.h"
#include "common/archive/ObjectIndexTable.h"
#include "common/archive/Object.h"

class CArchive {
public:
    static constexpr uint16_t wNullTag = 0x0000;
    static constexpr uint16_t wBigObjectTag = 0x7FFF;
    static constexpr uint16_t wNewClassTag = 0xFFFF;
    static constexpr uint16_t wClassTag = 0x8000;
    static constexpr uint32_t dwBigClassTag = 0x80000000;
    static constexpr uint32_t nMaxIndex = 0x3FFFFFFD; // classes and objects of one archive

    // A writer collecting bytes in memory; the name is that of the file the
    // bytes are meant for (the data files select their content by it).
    static CArchive ForWriting(std::string strFileName = {});
    // A writer streaming to the open file descriptor fd (not closed here);
    // call Flush after the last value. pWrittenBefore, when given, lists the
    // chunk hashes of the file this one is to replace: the kernel's
    // writeback of the new file starts only once its bytes differ from
    // those (a file found unchanged and dropped never reaches the disk).
    static CArchive ForWritingFile(int fd, std::string strFileName, const CChunkHashes* pWrittenBefore = nullptr);
    // A reader over size bytes at data; the bytes must outlive the archive.
    static CArchive ForReading(const void* pData, size_t nSize, std::string strFileName = {});
    // A reader streaming the open regular file fd (not closed here) from its
    // current position; it reads at most the nFileSize bytes the file had when
    // it was opened.
    static CArchive ForReadingFile(int fd, uint64_t nFileSize, std::string strFileName);

    CArchive(CArchive&&) noexcept;
    CArchive& operator=(CArchive&&) noexcept;
    ~CArchive();

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }
    // Name of the file given at creation (may be a path or empty).
    const std::string& GetFileName() const { return m_strFileName; }
    // Reader: bytes not read yet.
    uint64_t GetBytesLeft() const { return static_cast<size_t>(m_pEnd - m_pCur) + m_nFileLeft; }

    // 32-bit integers (int, BOOL, DWORD).
    void WriteInt(int32_t n) { Commit(PutInt(Reserve(4), n)); }
    int32_t ReadInt() { return static_cast<int32_t>(ReadRaw32()); }
    void WriteWord(uint16_t w) { Commit(PutWord(Reserve(2), w)); }
    uint16_t ReadWord()
    {
        if (m_pEnd - m_pCur < 2)
            Refill(2);
        const uint16_t w = static_cast<uint16_t>(m_pCur[0] | m_pCur[1] << 8);
        m_pCur += 2;
        return w;
    }

    // Texts (UTF-8 bytes). Reading accepts the three length forms for any
    // length and the UTF-16 form, which it converts to UTF-8.
    void WriteString(std::string_view str)
    {
        if (str.size() > 0xFFFFFFFF)
            ThrowTextTooLong();
        Commit(PutString(Reserve(str.size() + nMaxLengthBytes), str));
    }
    std::string ReadString();
    void ReadString(std::string& str)
    {
        str.clear();
        ReadStringAppend(str);
    }
    // Appends the text read to str.
    void ReadStringAppend(std::string& str)
    {
        std::string_view strShort;
        if (TryReadShortText(strShort))
            str.append(strShort);
        else
            ReadStringAppendSlow(str);
    }
    // The common case of a text read: when the next text has the one-byte
    // length form and its bytes are at hand, sets str to them (they last until
    // the next read), steps past it and returns true. Otherwise returns false
    // and reads nothing; ReadString then reads the text in whatever form.
    bool TryReadShortText(std::string_view& str)
    {
        if (m_pCur == m_pEnd)
            return false;
        const size_t n = *m_pCur;
        if (n >= 0xFF || n >= static_cast<size_t>(m_pEnd - m_pCur))
            return false;
        str = {reinterpret_cast<const char*>(m_pCur) + 1, n};
        m_pCur += n + 1;
        return true;
    }

    // Reading many values at once: the bytes at hand run from GetReadPos to
    // GetReadEnd. A caller that reads some of them on its own sets the
    // position past them before any other read.
    const char* GetReadPos() const { return reinterpret_cast<const char*>(m_pCur); }
    const char* GetReadEnd() const { return reinterpret_cast<const char*>(m_pEnd); }
    void SetReadPos(const char* p) { m_pCur = reinterpret_cast<const unsigned char*>(p); }

    // Writing many values at once: Reserve(n) returns room for n bytes after
    // those written, the Put functions write values there and return the end
    // of what they wrote, and Commit(p) makes the bytes up to p part of the
    // archive. Nothing else may be written between Reserve and Commit.
    static constexpr size_t nMaxLengthBytes = 7; // the longest length prefix of a text
    char* Reserve(size_t n)
    {
        if (m_strBytes.size() - m_nUsed < n)
            MakeRoom(n);
        return m_strBytes.data() + m_nUsed;
    }
    void Commit(char* p) { m_nUsed = static_cast<size_t>(p - m_strBytes.data()); }
    static char* PutInt(char* p, int32_t n)
    {
        const uint32_t v = static_cast<uint32_t>(n);
        p[0] = static_cast<char>(v);
        p[1] = static_cast<char>(v >> 8);
        p[2] = static_cast<char>(v >> 16);
        p[3] = static_cast<char>(v >> 24);
        return p + 4;
    }
    static char* PutWord(char* p, uint16_t w)
    {
        p[0] = static_cast<char>(w);
        p[1] = static_cast<char>(w >> 8);
        return p + 2;
    }
    // A short text whose bytes may be read up to pReadable, written with a
    // copy of a fixed size where it fits: the room reserved must go
    // nShortCopy bytes past the text's end.
    static constexpr size_t nShortCopy = 16;
    static char* PutShortString(char* p, std::string_view str, const char* pReadable)
    {
        const size_t n = str.size();
        if (n == 0) {
            *p = '\0';
            return p + 1;
        }
        if (n <= nShortCopy && static_cast<size_t>(pReadable - str.data()) >= nShortCopy) {
            *p = static_cast<char>(n);
            std::memcpy(p + 1, str.data(), nShortCopy);
            return p + 1 + n;
        }
        return PutString(p, str);
    }
    // A text of at most 4 GiB - 1 bytes (the caller checks): its length form,
    // then its bytes; at most str.size() + nMaxLengthBytes bytes.
    static char* PutString(char* p, std::string_view str)
    {
        const size_t n = str.size();
        if (n < 0xFF) {
            *p++ = static_cast<char>(n);
        } else if (n < 0xFFFE) {
            *p++ = '\xFF';
            p = PutWord(p, static_cast<uint16_t>(n));
        } else {
            *p++ = '\xFF';
            p = PutWord(p, 0xFFFF);
            p = PutInt(p, static_cast<int32_t>(static_cast<uint32_t>(n)));
        }
        if (n > 0)
            std::memcpy(p, str.data(), n);
        return p + n;
    }

    // Element counts: a word below 0xFFFF, else 0xFFFF and a 32-bit count.
    // A count read is checked against the bytes left: every element takes at
    // least nMinElementBytes, so a count that cannot fit is rejected before
    // anything is allocated for it.
    void WriteCount(uint32_t nCount);
    uint32_t ReadCount(size_t nMinElementBytes = 1);

    // Object references. Writing stores a null tag, the index of an object
    // already stored, or a class reference and the object's values.
    void WriteObject(const CObject* pObject);
    // Reads a reference to a new object and returns it (the caller owns it),
    // or null for the null tag. Throws wrongClass when the object's class is
    // not pExpected or derived from it (null accepts any class), and badIndex
    // for a reference to an object read before (it has an owner already) or
    // an index that names a class.
    CObject* ReadObject(const CRuntimeClass* pExpected);
    // A record that a collection owns. Each record has one owner, so it is
    // stored as a new object without a look-up in the table of stored objects
    // (which large files would otherwise fill with every record). A null
    // record throws (generic): readers reject null records.
    void WriteRecord(const CObject* pRecord);
    // A new object of class T that a collection will own; a null reference
    // is rejected (wrongClass), as collections hold records only.
    // Reads a reference to a new record into record, an object the caller
    // keeps, instead of one the class registry makes: for a collection that
    // keeps its records in a form of its own. The record stored must be of
    // record's class; a null reference is rejected (wrongClass).
    void ReadRecordInto(CObject& record);
    template <class T>
    std::unique_ptr<T> ReadRecord()
    {
        CObject* pObject = ReadObject(T::GetThisClass());
        if (pObject == nullptr)
            ThrowNoRecord(T::GetThisClass());
        return std::unique_ptr<T>(static_cast<T*>(pObject));
    }

    // Symmetric helpers for Serialize bodies: store or load by mode.
    void Io(int32_t& n)
    {
        if (m_bStoring)
            WriteInt(n);
        else
            n = ReadInt();
    }
    void Io(std::string& str)
    {
        if (m_bStoring)
            WriteString(str);
        else
            ReadString(str);
    }
    // An array of texts: the count, then the texts in index order.
    void Io(std::vector<std::string>& arr);

    // Writer in memory: the finished bytes; the archive is empty afterwards.
    std::string TakeBytes();
    // Writer to a file: writes the bytes still buffered (nothing to do in
    // memory). Throws fileError.
    void Flush();
    // Writer to a file, after Flush: the chunk hashes of all bytes written.
    CChunkHashes TakeWrittenHashes();

private:
    CArchive(bool bStoring, std::string strFileName);

    void WriteRaw32(uint32_t n) { Commit(PutInt(Reserve(4), static_cast<int32_t>(n))); }
    // Makes room for n more bytes: a file writer writes out what it holds
    // first; the buffer grows when that is not enough.
    void MakeRoom(size_t n);
    void ReadStringAppendSlow(std::string& str);
    [[noreturn]] static void ThrowTextTooLong();
    uint32_t ReadRaw32()
    {
        if (m_pEnd - m_pCur < 4)
            Refill(4);
        const unsigned char* p = m_pCur;
        m_pCur += 4;
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
            | static_cast<uint32_t>(p[3]) << 24;
    }
    uint8_t ReadByte()
    {
        if (m_pCur == m_pEnd)
            Refill(1);
        return *m_pCur++;
    }
    // Makes at least n bytes (at most the buffer's size) available at m_pCur;
    // throws endOfFile when the archive has fewer.
    void Refill(size_t n);
    // Copies the next n bytes to p; the caller has checked GetBytesLeft.
    void ReadBytes(char* p, size_t n);
    size_t ReadTextLength(bool& bWide);
    uint32_t NextIndex();
    void WriteClassReference(const CRuntimeClass* pClass);
    void WriteValues(const CObject* pObject);
    uint32_t ReadTag(uint16_t& wTag);
    const CRuntimeClass* ReadNewClass();
    const CRuntimeClass* ReadClassReference(uint16_t wTag, uint32_t v);
    const CRuntimeClass* LoadedClass(uint32_t nIndex) const;

    [[noreturn]] static void ThrowEndOfFile();
    [[noreturn]] static void ThrowNoRecord(const CRuntimeClass* pExpected);
    // The class of the new object whose reference comes next, checked
    // against pExpected; null for the null tag.
    const CRuntimeClass* ReadNewObjectClass(const CRuntimeClass* pExpected);

    bool m_bStoring;
    std::string m_strFileName;
    uint32_t m_nNextIndex = 1; // the next index of the shared space

    static constexpr size_t nFileBufferSize = 65536;
    static constexpr size_t nWriteBufferSize = size_t {1} << 20; // a file writer's buffer
    int m_fd = -1;                                               // the file read or written, or -1 in memory
    // A file writer's thread, once the first buffer is full.
    std::unique_ptr<CArchiveFileWriter> m_pFileWriter;
    std::optional<CChunkHashes> m_arrWrittenBefore; // for the file writer
    CChunkHashes m_arrWrittenHashes;                // what Flush wrote without one

    // Writer: the first m_nUsed bytes of m_strBytes are everything written, or
    // what awaits the file; the rest is room.
    std::string m_strBytes;
    size_t m_nUsed = 0;
    CObjectIndexTable m_tableStoredObjects;
    std::vector<std::pair<const CRuntimeClass*, uint32_t>> m_arrStoredClasses;

    // Reader.
    const unsigned char* m_pCur = nullptr; // the bytes at hand
    const unsigned char* m_pEnd = nullptr;
    uint64_t m_nFileLeft = 0; // bytes of the file not read into the buffer yet
    std::unique_ptr<unsigned char[]> m_pBuffer;
    // Indices that name classes, ascending; every other assigned index names
    // an object.
    std::vector<std::pair<uint32_t, const CRuntimeClass*>> m_arrLoadedClasses;
};
