/*
 * Turns values and objects into the archive's bytes and back, with one cursor for writing (m_nUsed
 * in m_strBytes) and one pair of pointers for reading (m_pCur, m_pEnd). Writers reserve room, and
 * MakeRoom passes a full buffer to the file writer or grows it; readers call Refill when the bytes
 * at hand run short. Objects go through a tag, an optional class description and then their own
 * Serialize, which calls back into the archive. Storing and loading must call NextIndex at the
 * same points, since indices are counted on both sides and not stored with new classes or objects.
 * A file writer needs Flush before TakeWrittenHashes.
 */
#include "common/archive/Archive.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/text/TextConversion.h"

CArchive::CArchive(bool bStoring, std::string strFileName)
    : m_bStoring(bStoring),
      m_strFileName(std::move(strFileName))
{
}

CArchive::CArchive(CArchive&&) noexcept = default;
CArchive& CArchive::operator=(CArchive&&) noexcept = default;
CArchive::~CArchive()
{
    // The writer holds a pointer into m_arrWrittenBefore, which is declared after it and so would
    // be destroyed before it. Ending the writer here keeps that list alive for as long as the
    // writer exists.
    m_pFileWriter.reset();
    // Only a file writer's buffer came from TakeBuffer; a memory writer's bytes are freed with the
    // string.
    if (m_bStoring && m_fd >= 0)
        CArchiveFileWriter::GiveBackBuffer(std::move(m_strBytes));
}

CArchive CArchive::ForWriting(std::string strFileName)
{
    CArchive ar(true, std::move(strFileName));
    ar.m_strBytes.resize(4096);
    return ar;
}

CArchive CArchive::ForWritingFile(int fd, std::string strFileName, const CChunkHashes* pWrittenBefore)
{
    CArchive ar(true, std::move(strFileName));
    ar.m_fd = fd;
    // Without a list the optional stays empty, and MakeRoom then passes a null pointer to the file
    // writer.
    if (pWrittenBefore != nullptr)
        ar.m_arrWrittenBefore = *pWrittenBefore;
    ar.m_strBytes = CArchiveFileWriter::TakeBuffer(nWriteBufferSize);
    return ar;
}

// Called by Reserve when fewer than n bytes are free. The buffer may be exchanged or reallocated,
// so pointers from an earlier Reserve no longer hold. In memory, with 4096 bytes of which 4000 are
// used, a request for 200 grows the buffer to max(8192, 4200) = 8192.
void CArchive::MakeRoom(size_t n)
{
    if (m_fd >= 0 && m_nUsed > 0) {
        // The writer starts only when a buffer first runs out of room, so an archive that fits in
        // one buffer is written by Flush directly.
        if (m_pFileWriter == nullptr)
            m_pFileWriter = std::make_unique<CArchiveFileWriter>(m_fd, m_strFileName,
                                                                 m_arrWrittenBefore ? &*m_arrWrittenBefore : nullptr);
        m_strBytes = m_pFileWriter->HandOver(std::move(m_strBytes), m_nUsed);
        m_nUsed = 0;
    }
    // After a hand-over this is true only for a value larger than the whole buffer, such as a very
    // long text.
    if (m_strBytes.size() - m_nUsed < n)
        m_strBytes.resize(std::max(2 * m_strBytes.size(), m_nUsed + n));
}

void CArchive::ThrowTextTooLong()
{
    throw CArchiveException(CArchiveException::badLength, "text longer than 4 GiB");
}

CArchive CArchive::ForReading(const void* pData, size_t nSize, std::string strFileName)
{
    CArchive ar(false, std::move(strFileName));
    // m_fd stays -1 and m_nFileLeft stays 0, so GetBytesLeft is just the distance to m_pEnd and a
    // read past it ends in ThrowEndOfFile.
    ar.m_pCur = static_cast<const unsigned char*>(pData);
    ar.m_pEnd = ar.m_pCur + nSize;
    return ar;
}

CArchive CArchive::ForReadingFile(int fd, uint64_t nFileSize, std::string strFileName)
{
    CArchive ar(false, std::move(strFileName));
    ar.m_fd = fd;
    ar.m_nFileLeft = nFileSize;
    // The buffer is on the heap, so m_pCur and m_pEnd still point into it after the archive is
    // moved.
    ar.m_pBuffer = std::make_unique_for_overwrite<unsigned char[]>(nFileBufferSize);
    // An empty range at hand makes the first read call Refill.
    ar.m_pCur = ar.m_pEnd = ar.m_pBuffer.get();
    return ar;
}

// Moves the bytes at hand to the start of the buffer and reads from the file
// behind them until n bytes are at hand.
void CArchive::Refill(size_t n)
{
    size_t nAtHand = static_cast<size_t>(m_pEnd - m_pCur);
    // Tested before anything moves, so a value that cannot be complete is refused with the read
    // position unchanged. n must not exceed nFileBufferSize, because the loop below can never have
    // more than that at hand.
    if (n > GetBytesLeft() || m_fd < 0)
        ThrowEndOfFile();
    unsigned char* pBuffer = m_pBuffer.get();
    // Source and target can overlap within the one buffer, which memmove allows and memcpy does
    // not.
    std::memmove(pBuffer, m_pCur, nAtHand);
    m_pCur = pBuffer;
    m_pEnd = pBuffer + nAtHand;
    while (static_cast<size_t>(m_pEnd - m_pCur) < n) {
        // Asks for as much as fits, not just n, to save system calls. With 1 byte at hand, n = 4
        // and 200000 bytes left in the file, it asks for 65535. The limit m_nFileLeft keeps out
        // bytes added to the file after it was opened.
        size_t nWanted = static_cast<size_t>(std::min<uint64_t>(nFileBufferSize - nAtHand, m_nFileLeft));
        ssize_t nRead = ::read(m_fd, pBuffer + nAtHand, nWanted);
        // A signal interrupted the call before any byte was read, so the counters still hold and
        // the read is repeated.
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
            throw CArchiveException(CArchiveException::fileError,
                                    "cannot read " + m_strFileName + ": " + std::strerror(errno));
        if (nRead == 0) {
            // From here on GetBytesLeft counts only the bytes at hand.
            m_nFileLeft = 0; // the file became shorter while it was read
            ThrowEndOfFile();
        }
        nAtHand += static_cast<size_t>(nRead);
        m_nFileLeft -= static_cast<size_t>(nRead);
        m_pEnd = pBuffer + nAtHand;
    }
}

// For n = 200000 with 1000 bytes at hand, it copies 1000, then three buffers of 65536, then the
// last 2392. For a reader in memory the first copy takes everything, since the caller has checked
// the length, and Refill is not reached.
void CArchive::ReadBytes(char* p, size_t n)
{
    size_t nAtHand = std::min(n, static_cast<size_t>(m_pEnd - m_pCur));
    std::memcpy(p, m_pCur, nAtHand);
    m_pCur += nAtHand;
    p += nAtHand;
    n -= nAtHand;
    // Whole buffers straight into place, then the rest through the buffer.
    while (n >= nFileBufferSize) {
        Refill(nFileBufferSize);
        std::memcpy(p, m_pCur, nFileBufferSize);
        m_pCur += nFileBufferSize;
        p += nFileBufferSize;
        n -= nFileBufferSize;
    }
    if (n > 0) {
        Refill(n);
        std::memcpy(p, m_pCur, n);
        m_pCur += n;
    }
}

void CArchive::ThrowEndOfFile()
{
    throw CArchiveException(CArchiveException::endOfFile, "archive ends inside a value");
}

void CArchive::ThrowNoRecord(const CRuntimeClass* pExpected)
{
    throw CArchiveException(CArchiveException::wrongClass,
                            std::string("no object where a ") + pExpected->m_lpszClassName + " is required");
}

// The length prefix of a text. After the wide-text marker (0xFF, 0xFFFE)
// comes a length in characters in one of the three forms; a second marker
// there is malformed.
size_t CArchive::ReadTextLength(bool& bWide)
{
    bWide = false;
    uint8_t b = ReadByte();
    if (b < 0xFF)
        return b;
    uint16_t w = ReadWord();
    // The marker must be tested before the length below, as it occupies the place of a two-byte
    // length.
    if (w == 0xFFFE) {
        bWide = true;
        b = ReadByte();
        if (b < 0xFF)
            return b;
        w = ReadWord();
        if (w == 0xFFFE)
            throw CArchiveException(CArchiveException::badLength, "wide-text marker followed by a second marker");
    }
    if (w < 0xFFFE)
        return w;
    // Only 0xFFFF is left for w here, which says that a 32-bit length follows.
    return ReadRaw32();
}

void CArchive::ReadStringAppendSlow(std::string& str)
{
    // TryReadShortText consumed nothing when it failed, so the prefix is read here from its first
    // byte.
    bool bWide;
    size_t n = ReadTextLength(bWide);
    if (!bWide && n <= static_cast<size_t>(m_pEnd - m_pCur)) {
        str.append(reinterpret_cast<const char*>(m_pCur), n);
        m_pCur += n;
        return;
    }
    // Checked before anything is allocated for the text.
    uint64_t nBytes = bWide ? 2 * static_cast<uint64_t>(n) : n;
    if (nBytes > GetBytesLeft())
        ThrowEndOfFile();
    if (!bWide) {
        size_t nStart = str.size();
        str.resize(nStart + n);
        ReadBytes(str.data() + nStart, n);
    } else {
        std::string strUtf16(nBytes, '\0');
        ReadBytes(strUtf16.data(), nBytes);
        // The converter takes the number of 16-bit units, n, not the number of bytes.
        str += Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(strUtf16.data()), n);
    }
}

std::string CArchive::ReadString()
{
    std::string str;
    ReadString(str);
    return str;
}

void CArchive::WriteCount(uint32_t nCount)
{
    // 0xFFFF itself needs the long form because the word is the escape: 65534 is stored as FE FF,
    // 65535 as FF FF FF FF 00 00.
    if (nCount < 0xFFFF) {
        WriteWord(static_cast<uint16_t>(nCount));
    } else {
        WriteWord(0xFFFF);
        WriteRaw32(nCount);
    }
}

uint32_t CArchive::ReadCount(size_t nMinElementBytes)
{
    uint16_t w = ReadWord();
    uint32_t nCount = w < 0xFFFF ? w : ReadRaw32();
    // Dividing the bytes left avoids the overflow that multiplying the count could cause. With 10
    // bytes left and 4 per element, 10 / 4 = 2, so a count of 3 is refused. A minimum of 0 turns
    // the check off.
    if (nMinElementBytes > 0 && nCount > GetBytesLeft() / nMinElementBytes)
        throw CArchiveException(CArchiveException::badLength,
                                "count " + std::to_string(nCount) + " cannot fit in the bytes left");
    return nCount;
}

void CArchive::Io(std::vector<std::string>& arr)
{
    if (m_bStoring) {
        if (arr.size() > 0xFFFFFFFF)
            throw CArchiveException(CArchiveException::badLength, "array of more than 2^32 texts");
        WriteCount(static_cast<uint32_t>(arr.size()));
        for (const std::string& str : arr)
            WriteString(str);
    } else {
        // Even an empty text takes its one length byte, hence the minimum of 1.
        uint32_t nCount = ReadCount(1);
        arr.assign(nCount, std::string());
        for (std::string& str : arr)
            ReadString(str);
    }
}

uint32_t CArchive::NextIndex()
{
    // Indices start at 1 because 0 is the null reference. The last one given out is 0x3FFFFFFD,
    // which leaves bit 31 free to mark classes.
    if (m_nNextIndex > nMaxIndex)
        throw CArchiveException(CArchiveException::badIndex, "more classes and objects than an archive can hold");
    return m_nNextIndex++;
}

void CArchive::WriteClassReference(const CRuntimeClass* pClass)
{
    // Classes are matched by the address of their CRuntimeClass, not by name.
    auto it = std::find_if(m_arrStoredClasses.begin(), m_arrStoredClasses.end(),
                           [pClass](const auto& entry) { return entry.first == pClass; });
    if (it != m_arrStoredClasses.end()) {
        uint32_t nIndex = it->second;
        // The short form stops at 0x7FFE because 0x7FFF with the class bit would be 0xFFFF, the
        // new-class tag. Index 1 is stored as 0x8001; index 0x7FFF as the word 0x7FFF followed by
        // 0x80007FFF.
        if (nIndex <= 0x7FFE) {
            WriteWord(static_cast<uint16_t>(wClassTag | nIndex));
        } else {
            WriteWord(wBigObjectTag);
            WriteRaw32(dwBigClassTag | nIndex);
        }
        return;
    }
    std::string_view strName = pClass->m_lpszClassName;
    // Checked before the tag is written, so a refused name leaves no partial class description in
    // the bytes.
    if (strName.size() > CRuntimeClass::nMaxNameLength)
        throw CArchiveException(CArchiveException::badClass, "class name longer than 63 bytes");
    WriteWord(wNewClassTag);
    WriteWord(pClass->m_wSchema);
    WriteWord(static_cast<uint16_t>(strName.size()));
    char* p = Reserve(strName.size());
    std::memcpy(p, strName.data(), strName.size());
    Commit(p + strName.size());
    m_arrStoredClasses.emplace_back(pClass, NextIndex());
}

void CArchive::WriteObject(const CObject* pObject)
{
    if (pObject == nullptr) {
        WriteWord(wNullTag);
        return;
    }
    // Find gives 0 for an object not stored yet, which no real index can be.
    if (uint32_t nIndex = m_tableStoredObjects.Find(pObject)) {
        // 0x7FFF as a word is the big-object tag, so that index and larger ones take the 32-bit
        // form.
        if (nIndex <= 0x7FFE) {
            WriteWord(static_cast<uint16_t>(nIndex));
        } else {
            WriteWord(wBigObjectTag);
            WriteRaw32(nIndex);
        }
        return;
    }
    // A class seen for the first time takes its index here, before the object takes its own: the
    // first object of an archive gets 2 and its class 1.
    WriteClassReference(pObject->GetRuntimeClass());
    uint32_t nIndex = NextIndex();
    // Entered before the values are written, so a reference back to this object from its own
    // Serialize becomes an index instead of endless recursion.
    m_tableStoredObjects.Add(pObject, nIndex);
    WriteValues(pObject);
}

void CArchive::WriteRecord(const CObject* pRecord)
{
    if (pRecord == nullptr)
        throw CArchiveException(CArchiveException::generic, "a collection holds no record under a key");
    WriteClassReference(pRecord->GetRuntimeClass());
    // The index is not kept, but it must be used up: the reader counts one for each record, and
    // later references would otherwise be off by one.
    NextIndex();
    WriteValues(pRecord);
}

void CArchive::WriteValues(const CObject* pObject)
{
    // Storing reads the object only; Serialize serves both directions.
    const_cast<CObject*>(pObject)->Serialize(*this);
}

// A class name read from a file, for a message: a name is plain ASCII, so
// every other byte (and the backslash) is shown as \xHH, never as it is.
static std::string EscapedName(std::string_view strName)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string str = "\"";
    for (char ch : strName) {
        // A plain char may be negative, which would break the range test and the table look-ups.
        // Byte 0xE9 gives the digits 14 and 9, shown as \xe9.
        const auto c = static_cast<unsigned char>(ch);
        // The double quote is escaped too, so a name cannot appear to end early inside its quotes.
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            str += ch;
        } else {
            str += "\\x";
            str += kHex[c >> 4];
            str += kHex[c & 15];
        }
    }
    return str + "\"";
}

const CRuntimeClass* CArchive::ReadNewClass()
{
    uint16_t wSchema = ReadWord();
    uint16_t nLength = ReadWord();
    if (nLength > CRuntimeClass::nMaxNameLength)
        throw CArchiveException(CArchiveException::badClass, "class name longer than 63 bytes");
    // Tested here so that a truncated name is reported as badClass and not as endOfFile by Refill.
    if (nLength > GetBytesLeft())
        throw CArchiveException(CArchiveException::badClass, "class name cut short");
    if (static_cast<size_t>(m_pEnd - m_pCur) < nLength)
        Refill(nLength);
    // The view points into the bytes at hand, so nothing may be read from the archive while
    // strName is in use.
    std::string_view strName(reinterpret_cast<const char*>(m_pCur), nLength);
    m_pCur += nLength;
    const CRuntimeClass* pClass = CRuntimeClass::FromName(strName);
    if (pClass == nullptr)
        throw CArchiveException(CArchiveException::badClass, "class not registered: " + EscapedName(strName));
    if (pClass->m_wSchema != wSchema)
        throw CArchiveException(CArchiveException::badSchema,
                                "class " + std::string(strName) + " stored with schema " + std::to_string(wSchema));
    // Indices only grow, so appending keeps the list sorted, as the binary search in LoadedClass
    // requires.
    m_arrLoadedClasses.emplace_back(NextIndex(), pClass);
    return pClass;
}

// Null means that the index names an object or was never assigned; callers compare it with
// m_nNextIndex first to tell the two apart.
const CRuntimeClass* CArchive::LoadedClass(uint32_t nIndex) const
{
    auto it = std::lower_bound(m_arrLoadedClasses.begin(), m_arrLoadedClasses.end(), nIndex,
                               [](const auto& entry, uint32_t n) { return entry.first < n; });
    return it != m_arrLoadedClasses.end() && it->first == nIndex ? it->second : nullptr;
}

// A class reference whose tag has been read: the new-class tag or a class
// index (v with bit 31 set).
static bool IsClassReference(uint32_t v)
{
    // This holds for the new-class tag as well, because ReadTag turns 0xFFFF into 0x80007FFF.
    return (v & CArchive::dwBigClassTag) != 0;
}

const CRuntimeClass* CArchive::ReadClassReference(uint16_t wTag, uint32_t v)
{
    // The tag decides, not v: a new class and a big reference to class index 0x7FFF both give v =
    // 0x80007FFF, but the second has the tag 0x7FFF.
    if (wTag == wNewClassTag)
        return ReadNewClass();
    uint32_t nIndex = v & ~dwBigClassTag;
    if (nIndex == 0 || nIndex >= m_nNextIndex)
        throw CArchiveException(CArchiveException::badIndex, "class index " + std::to_string(nIndex) + " not assigned");
    const CRuntimeClass* pClass = LoadedClass(nIndex);
    if (pClass == nullptr)
        throw CArchiveException(CArchiveException::badIndex,
                                "index " + std::to_string(nIndex) + " names an object where a class is expected");
    return pClass;
}

uint32_t CArchive::ReadTag(uint16_t& wTag)
{
    wTag = ReadWord();
    if (wTag == wBigObjectTag)
        return ReadRaw32();
    // Moves the class bit from bit 15 to bit 31, so short and big references look alike to the
    // callers: 0x8001 becomes 0x80000001, and 0x0005 stays 5.
    return (static_cast<uint32_t>(wTag & wClassTag) << 16) | (wTag & 0x7FFF);
}

static void CheckExpected(const CRuntimeClass* pClass, const CRuntimeClass* pExpected)
{
    if (pExpected != nullptr && !pClass->IsDerivedFrom(pExpected))
        throw CArchiveException(CArchiveException::wrongClass,
                                std::string("a ") + pClass->m_lpszClassName + " where a " + pExpected->m_lpszClassName
                                    + " is expected");
}

// May use up an index for a new class, but not the one for the object: the caller takes that with
// NextIndex before it reads the values.
const CRuntimeClass* CArchive::ReadNewObjectClass(const CRuntimeClass* pExpected)
{
    uint16_t wTag;
    uint32_t v = ReadTag(wTag);
    if (!IsClassReference(v)) {
        if (v == 0)
            return nullptr;
        if (v >= m_nNextIndex)
            throw CArchiveException(CArchiveException::badIndex, "object index " + std::to_string(v) + " not assigned");
        if (LoadedClass(v) != nullptr)
            throw CArchiveException(CArchiveException::badIndex,
                                    "index " + std::to_string(v) + " names a class where an object is expected");
        // Every record read belongs to the collection that read it; a second
        // reference would give it two owners.
        throw CArchiveException(CArchiveException::badIndex,
                                "index " + std::to_string(v) + " refers to an object that already has an owner");
    }
    const CRuntimeClass* pClass = ReadClassReference(wTag, v);
    CheckExpected(pClass, pExpected);
    return pClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pExpected)
{
    const CRuntimeClass* pClass = ReadNewObjectClass(pExpected);
    if (pClass == nullptr)
        return nullptr;
    // Held by a unique_ptr so that the object is freed when NextIndex or Serialize throws.
    std::unique_ptr<CObject> pObject(pClass->CreateObject());
    if (pObject == nullptr)
        throw CArchiveException(CArchiveException::generic,
                                std::string("class ") + pClass->m_lpszClassName + " cannot create objects");
    // Taken before Serialize, as in WriteObject, because objects nested in the values take the
    // indices after it.
    NextIndex();
    pObject->Serialize(*this);
    return pObject.release();
}

void CArchive::ReadRecordInto(CObject& record)
{
    const CRuntimeClass* pClass = record.GetRuntimeClass();
    const CRuntimeClass* pStored = ReadNewObjectClass(pClass);
    if (pStored == nullptr)
        ThrowNoRecord(pClass);
    // The check in ReadNewObjectClass also admits derived classes, but record's own Serialize
    // reads the values, so here the class must match exactly.
    if (pStored != pClass)
        throw CArchiveException(CArchiveException::wrongClass,
                                std::string("a ") + pStored->m_lpszClassName + " where a " + pClass->m_lpszClassName
                                    + " is expected");
    NextIndex();
    record.Serialize(*this);
}

void CArchive::Flush()
{
    if (m_fd < 0)
        return; // in memory the bytes wait for TakeBytes
    if (m_pFileWriter != nullptr) {
        // The last buffer is usually only partly filled; it has to be handed over before Finish.
        if (m_nUsed > 0)
            m_strBytes = m_pFileWriter->HandOver(std::move(m_strBytes), m_nUsed);
        m_nUsed = 0;
        m_pFileWriter->Finish();
        return;
    }
    std::string_view bytes(m_strBytes.data(), m_nUsed);
    // Hashed before the loop, which shortens the view as it writes.
    if (!bytes.empty())
        m_arrWrittenHashes = HashChunks(bytes);
    while (!bytes.empty()) {
        ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw CArchiveException(CArchiveException::fileError,
                                    "cannot write " + m_strFileName + ": " + std::strerror(errno));
        // write may take fewer bytes than offered: if it takes 4096 of 5000, the next round offers
        // the other 904.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    m_nUsed = 0;
}

CChunkHashes CArchive::TakeWrittenHashes()
{
    if (m_pFileWriter != nullptr)
        return m_pFileWriter->TakeHashes();
    // Leaves an empty list behind, so the hashes can be taken once.
    return std::exchange(m_arrWrittenHashes, {});
}

std::string CArchive::TakeBytes()
{
    // Cuts off the unused room, so that the result holds only committed bytes.
    m_strBytes.resize(m_nUsed);
    std::string strBytes = std::move(m_strBytes);
    // A moved-from string has no specified content. Size and m_nUsed both at 0 keep the two
    // consistent, and the next Reserve then gets its room from MakeRoom.
    m_strBytes.clear();
    m_nUsed = 0;
    return strBytes;
}
