// libFuzzer target for the service's load of the port history into its
// compact maps: any input must fail cleanly, and what loads must store and
// load again to the same bytes. It takes the archive reader's inputs (a
// selector byte, then the file's bytes) so that it starts from its seeds.
#include <cstdlib>
#include <string>

#include "common/archive/ArchiveException.h"
#include "common/datafiles/PortHistoryFile.h"
#include "common/records/ArchiveClasses.h"
#include "service/core/Collections.h"

namespace {

std::string Store(CPortHistoryList& history)
{
    CArchive ar = CArchive::ForWriting();
    TPortHistoryFile<RefPart, CPortHistoryList> {history}.Serialize(ar);
    return ar.TakeBytes();
}

void Load(CPortHistoryList& history, const void* pData, size_t nSize)
{
    CArchive ar = CArchive::ForReading(pData, nSize, "Zandrel.hps");
    TPortHistoryFile<RefPart, CPortHistoryList> {history}.Serialize(ar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const bool s_bRegistered = (RegisterServiceClasses(), true);
    (void)s_bRegistered;
    if (nSize == 0)
        return 0;
    CPortHistoryList history;
    try {
        Load(history, pData + 1, nSize - 1);
    } catch (const CArchiveException&) {
        return 0; // malformed input: rejected, as it must be
    }
    const std::string strBytes = Store(history);
    CPortHistoryList again;
    Load(again, strBytes.data(), strBytes.size());
    if (Store(again) != strBytes)
        std::abort();
    return 0;
}
