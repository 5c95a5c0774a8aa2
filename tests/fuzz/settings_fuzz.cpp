// libFuzzer target for the settings file, which the viewer hands over and
// any member of the admin group may write: it loads all or nothing, and what
// loads stores and loads again unchanged.
#include <cstdlib>
#include <string>

#include "common/archive/ArchiveException.h"
#include "common/settings/ZandrelDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    doc.SetFirstRunValues();
    const CZandrelDoc before = doc;
    try {
        doc.Load(std::string(reinterpret_cast<const char*>(pData), nSize));
    } catch (const CArchiveException&) {
        if (!(doc == before))
            std::abort(); // a failed load changed the document
        return 0;
    }
    CZandrelDoc again;
    again.m_strVersion = kZandrelVersion;
    try {
        again.Load(doc.Store());
    } catch (const CArchiveException&) {
        std::abort(); // what was read cannot be read back
    }
    if (!(again == doc))
        std::abort();
    return 0;
}
