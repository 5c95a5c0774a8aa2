#include "service/alerts/syslog/SyslogMessage.h"

#include "common/settings/ZandrelDoc.h"
#include "service/alerts/common/PayloadText.h"

#include <algorithm>

namespace {

constexpr int kLocal0 = 16; // the first of the eight local facilities
constexpr int kDebugLocal7 = 191;

} // namespace

std::string SyslogPriority(const CZandrelDoc& doc, std::string_view strKind)
{
    if (doc.m_bSyslogStandard) {
        if (strKind == "State")
            return "134";
        if (strKind == "Threshold")
            return "132";
        return std::to_string(kDebugLocal7);
    }
    if (!doc.m_bSyslogSpecific)
        return std::to_string(kDebugLocal7);
    // Values outside 0..7 (a hand-edited settings file) would make another
    // facility or severity, or no valid priority at all.
    const int nFacility = std::clamp(doc.m_nSyslogFacility, 0, 7);
    const int nSeverity = std::clamp(doc.m_nSyslogSeverity, 0, 7);
    return std::to_string((kLocal0 + nFacility) * 8 + nSeverity);
}

std::string SyslogMessage(std::string_view strPriority, std::string_view strIp, std::string_view strDescription)
{
    std::string strMessage = "<";
    strMessage.append(strPriority).append(">").append(AlertPayloadText(strIp, strDescription));
    return std::string(CutAlertPayload(strMessage));
}
