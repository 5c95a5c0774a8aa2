// libFuzzer target for the settings load's range checks: the input gives
// every number member four bytes, then the SMTP port and time-out texts and
// the severity names' count. A document whose values are all in range
// stores and loads back equal; one with a value out of range is refused by
// the load, and the reason names a member. The flags and a few ranges are
// checked here on their own, apart from the table the load uses.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "common/archive/ArchiveException.h"
#include "common/settings/ZandrelDoc.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

bool OutOf(int32_t n, int32_t nMin, int32_t nMax)
{
    return n < nMin || n > nMax;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::string_view strInput(reinterpret_cast<const char*>(pData), nSize);
    CZandrelDoc doc;
    doc.m_strVersion = kZandrelVersion;
    doc.SetFirstRunValues();
    bool bOut = false; // found out of range here, on its own
    doc.ForEachSettingRef(
        [&](std::string_view strName, const CZandrelDoc::SettingRef& ref, const CZandrelDoc::SettingTraits&) {
            auto* const* ppn = std::get_if<int32_t*>(&ref);
            if (!ppn || strInput.size() < 4)
                return;
            int32_t n = 0;
            std::memcpy(&n, strInput.data(), 4);
            strInput.remove_prefix(4);
            **ppn = n;
            if (strName.starts_with("m_b"))
                bOut = bOut || OutOf(n, 0, 1);
            else if (strName == "m_nSyslogFacility" || strName == "m_nSyslogSeverity")
                bOut = bOut || OutOf(n, 0, 7);
            else if (strName == "m_nSnmpV3PrivProtocol")
                bOut = bOut || OutOf(n, 0, 4);
        });
    doc.m_strSmtpPort = NextFuzzText(strInput);
    doc.m_strSmtpTimeout = NextFuzzText(strInput);
    if (!strInput.empty())
        doc.m_arrSeverityNames.assign(static_cast<unsigned char>(strInput[0]) % 9, "s");

    const std::string strTold = doc.ValuesOutOfRange();
    if (bOut && strTold.empty())
        std::abort(); // a value out of range passed
    CZandrelDoc loaded;
    loaded.m_strVersion = kZandrelVersion;
    try {
        loaded.Load(doc.Store());
    } catch (const CArchiveException& e) {
        if (strTold.empty() || std::string(e.what()).find("m_") == std::string::npos)
            std::abort(); // refused a document in range, or without naming the member
        return 0;
    }
    if (!strTold.empty() || !(loaded == doc))
        std::abort(); // took a value out of range, or changed one
    return 0;
}
