#include "common/settings/SettingsDump.h"

#include "common/archive/DumpField.h"
#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "common/text/SecretMask.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// The members whose whole value is a secret.
constexpr std::string_view kSecretMembers[] = {"m_strUsersScanPassword",  "m_strDhcpPassword",
                                               "m_strSnmpV3PrivPassword", "m_strSnmpV3AuthPassword",
                                               "m_strSmtpPassword",       "m_strTrapCommunity"};

// The text with [nStart, nEnd) masked; an empty part stays empty.
std::string MaskPart(std::string_view str, size_t nStart, size_t nEnd)
{
    std::string strOut(str);
    if (nEnd > nStart)
        strOut.replace(nStart, nEnd - nStart, kSecretMask);
    return strOut;
}

std::string MaskedText(std::string_view strName, std::string_view str)
{
    if (std::find(std::begin(kSecretMembers), std::end(kSecretMembers), strName) != std::end(kSecretMembers))
        return MaskPart(str, 0, str.size());
    if (strName == "m_strSqlConnection")
        return MaskOdbcPasswords(str);
    return std::string(str);
}

// A community entry's community (the text before its first ";"); the whole
// entry when it cannot be read, since its text may still hold one.
std::string MaskCommunityEntry(std::string_view strEntry)
{
    if (!ParseCommunityEntry(strEntry))
        return MaskPart(strEntry, 0, strEntry.size());
    return MaskPart(strEntry, 0, strEntry.find(';'));
}

// A run-command entry's password: the destination's sixth part, from its
// fifth ";" to the next one, or to the destination's end when that ";" is
// missing (such a text is no password the service reads, but may be one).
std::string MaskRunCommandEntry(std::string_view strEntry)
{
    const std::string strDestination = ParseRunCommandDestination(strEntry).strDestination;
    size_t nStart = 0;
    for (int i = 0; i < 5; ++i) {
        nStart = strDestination.find(';', nStart);
        if (nStart == std::string::npos)
            return std::string(strEntry);
        ++nStart;
    }
    return MaskPart(strEntry, nStart, std::min(strDestination.find(';', nStart), strDestination.size()));
}

std::string MaskedEntry(std::string_view strName, std::string_view strEntry)
{
    if (strName == "m_arrSnmpCommunities")
        return MaskCommunityEntry(strEntry);
    if (strName == "m_arrRunCommands")
        return MaskRunCommandEntry(strEntry);
    return std::string(strEntry);
}

} // namespace

void DumpSettings(const CZandrelDoc& doc, std::ostream& out)
{
    doc.ForEachSetting([&out](std::string_view strName, const CZandrelDoc::SettingValue& value) {
        const std::string strField(strName);
        if (const auto* pNumber = std::get_if<int32_t>(&value)) {
            DumpField(out, strField.c_str(), *pNumber);
        } else if (const auto* pText = std::get_if<std::string_view>(&value)) {
            DumpField(out, strField.c_str(), MaskedText(strName, *pText));
        } else {
            const auto& arrEntries = std::get<std::span<const std::string>>(value);
            out << "  " << strName << ": " << arrEntries.size() << " entries\n";
            for (size_t i = 0; i < arrEntries.size(); ++i)
                DumpField(out, (strField + "[" + std::to_string(i) + "]").c_str(), MaskedEntry(strName, arrEntries[i]));
        }
    });
}
