// The settings dump reads what is secret from where each member is listed:
// a member made up beside the document's own, listed as secret, is masked
// with no other change, and every secret the document lists is.
#include "common/settings/SettingsDump.h"

#include "common/settings/ZandrelDoc.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Secret = CZandrelDoc::SecretPart;

std::string Dump(const std::function<void(const CZandrelDoc::SettingVisitor&)>& forEach)
{
    std::ostringstream out;
    DumpSettingList(forEach, out);
    return out.str();
}

TEST(SettingsDump, AMemberListedAsSecretIsMasked)
{
    CZandrelDoc doc;
    doc.SetFirstRunValues();
    doc.m_strVersion = kZandrelVersion;
    const std::vector<std::string> arrKeys = {"key-one", "key-two"};
    const std::vector<std::string> arrCommunities = {"made-up-community;READ ONLY|10.0.0.0/255.0.0.0;"};
    const std::string strDump = Dump([&](const CZandrelDoc::SettingVisitor& fn) {
        doc.ForEachSetting(fn);
        fn("m_strMadeUpPassword", std::string_view("hunter2"), {Secret::kWhole, false});
        fn("m_strMadeUpNote", std::string_view("in clear"), {});
        fn("m_arrMadeUpKeys", std::span<const std::string>(arrKeys), {Secret::kWhole, false});
        fn("m_arrMadeUpCommunities", std::span<const std::string>(arrCommunities), {Secret::kEntryCommunity, false});
    });

    std::ostringstream out;
    DumpSettings(doc, out);
    EXPECT_EQ(strDump.substr(0, out.str().size()), out.str()) << "the document's own lines come first, unchanged";
    EXPECT_EQ(strDump.substr(out.str().size()),
              "  m_strMadeUpPassword = \"***\"\n"
              "  m_strMadeUpNote = \"in clear\"\n"
              "  m_arrMadeUpKeys: 2 entries\n"
              "  m_arrMadeUpKeys[0] = \"***\"\n"
              "  m_arrMadeUpKeys[1] = \"***\"\n"
              "  m_arrMadeUpCommunities: 1 entries\n"
              "  m_arrMadeUpCommunities[0] = \"***;READ ONLY|10.0.0.0/255.0.0.0;\"\n");
}

TEST(SettingsDump, EveryWholeSecretOfTheDocumentIsMasked)
{
    // The passwords of the users scan, the DHCP account, SNMPv3 (privacy and
    // authentication) and the mail login, and the trap community.
    CZandrelDoc doc;
    std::vector<std::string> arrSecrets;
    doc.ForEachSettingRef(
        [&](std::string_view strName, const CZandrelDoc::SettingRef& ref, const CZandrelDoc::SettingTraits& traits) {
            if (traits.secret != Secret::kWhole)
                return;
            **std::get_if<std::string*>(&ref) = "Secret-of-" + std::string(strName);
            arrSecrets.emplace_back(strName);
        });
    EXPECT_EQ(arrSecrets,
              (std::vector<std::string> {"m_strUsersScanPassword", "m_strDhcpPassword", "m_strSnmpV3PrivPassword",
                                         "m_strSnmpV3AuthPassword", "m_strSmtpPassword", "m_strTrapCommunity"}));
    std::ostringstream out;
    DumpSettings(doc, out);
    EXPECT_EQ(out.str().find("Secret-of-"), std::string::npos) << out.str();
    for (const std::string& strName : arrSecrets)
        EXPECT_NE(out.str().find("  " + strName + " = \"***\"\n"), std::string::npos) << strName;
}

} // namespace
