#include "common/settings/SettingsDump.h"

#include "common/archive/DumpField.h"
#include "common/settings/SettingsEntries.h"
#include "common/settings/ZandrelDoc.h"
#include "common/text/SecretMask.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace {

using Secret = CZandrelDoc::SecretPart;

// The text with [nStart, nEnd) masked; an empty part stays empty.
std::string MaskPart(std::string_view str, size_t nStart, size_t nEnd)
{
    std::string strOut(str);
    if (nEnd > nStart)
        strOut.replace(nStart, nEnd - nStart, kSecretMask);
    return strOut;
}

std::string MaskedText(Secret secret, std::string_view str)
{
    if (secret == Secret::kWhole)
        return MaskPart(str, 0, str.size());
    if (secret == Secret::kOdbcPasswords)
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

std::string MaskedEntry(Secret secret, std::string_view strEntry)
{
    switch (secret) {
    case Secret::kWhole:
        return MaskPart(strEntry, 0, strEntry.size());
    case Secret::kEntryCommunity:
        return MaskCommunityEntry(strEntry);
    case Secret::kRunCommandPassword:
        return MaskRunCommandEntry(strEntry);
    default:
        return std::string(strEntry);
    }
}

} // namespace

bool SettingNameReadsAsSecret(std::string_view strName)
{
    std::string strLower(strName);
    std::transform(strLower.begin(), strLower.end(), strLower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::ranges::any_of(
        std::initializer_list<std::string_view> {"password", "passphrase", "secret", "token", "credential", "communit"},
        [&](std::string_view word) { return strLower.find(word) != std::string::npos; });
}

void DumpSettings(const CZandrelDoc& doc, std::ostream& out)
{
    DumpSettingList([&doc](const CZandrelDoc::SettingVisitor& fn) { doc.ForEachSetting(fn); }, out);
}

void DumpSettingList(const std::function<void(const CZandrelDoc::SettingVisitor&)>& forEach, std::ostream& out)
{
    forEach([&out](std::string_view strName, const CZandrelDoc::SettingValue& value,
                   const CZandrelDoc::SettingTraits& listed) {
        // A member named as a secret but listed as none is masked whole:
        // a forgotten trait hides too much, never too little.
        CZandrelDoc::SettingTraits traits = listed;
        if (traits.secret == Secret::kNone && SettingNameReadsAsSecret(strName))
            traits.secret = Secret::kWhole;
        const std::string strField(strName);
        if (const auto* pNumber = std::get_if<int32_t>(&value)) {
            DumpField(out, strField.c_str(), *pNumber);
        } else if (const auto* pText = std::get_if<std::string_view>(&value)) {
            DumpField(out, strField.c_str(), MaskedText(traits.secret, *pText));
        } else {
            const auto& arrEntries = std::get<std::span<const std::string>>(value);
            out << "  " << strName << ": " << arrEntries.size() << " entries\n";
            for (size_t i = 0; i < arrEntries.size(); ++i)
                DumpField(out, (strField + "[" + std::to_string(i) + "]").c_str(),
                          MaskedEntry(traits.secret, arrEntries[i]));
        }
    });
}
