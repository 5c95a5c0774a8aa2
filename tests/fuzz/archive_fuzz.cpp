// libFuzzer target for the archive reader: every data file layout, read
// from memory or streamed from a file, must fail cleanly on any input.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "common/records/ArchiveClasses.h"
#include "common/archive/ArchiveFile.h"
#include "common/datafiles/DataFileDump.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void DumpFromMemory(const uint8_t* pData, size_t nSize, const char* pszName)
{
    CArchive ar = CArchive::ForReading(pData, nSize, pszName);
    std::ostringstream out;
    DumpDataFile(ar, out);
}

void DumpFromFile(const uint8_t* pData, size_t nSize, const char* pszName)
{
    static int s_fd = memfd_create("archive-fuzz", MFD_CLOEXEC);
    if (s_fd < 0 || ftruncate(s_fd, 0) != 0 || pwrite(s_fd, pData, nSize, 0) != static_cast<ssize_t>(nSize)
        || lseek(s_fd, 0, SEEK_SET) != 0)
        std::abort();
    CArchive ar = CArchive::ForReadingFile(s_fd, nSize, pszName);
    std::ostringstream out;
    DumpDataFile(ar, out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const bool s_bRegistered = (RegisterServiceClasses(), RegisterViewerClasses(), true);
    (void)s_bRegistered;
    if (nSize == 0)
        return 0;
    const char* pszName = g_apszFuzzFileNames[pData[0] & 7];
    try {
        if (pData[0] & g_nFuzzStreamBit)
            DumpFromFile(pData + 1, nSize - 1, pszName);
        else
            DumpFromMemory(pData + 1, nSize - 1, pszName);
    } catch (const CArchiveException&) {
        // Malformed input: rejected, as it must be.
    }
    return 0;
}
