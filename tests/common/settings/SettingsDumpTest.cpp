// The settings dump reads what is secret from where each member is listed:
// a member made up beside the document's own, listed as secret, is masked
// with no other change, and every secret the document lists is; a member
// named as a password but listed without its trait is found, and masked.
#include "common/settings/SettingsDump.h"

#include "common/settings/ZandrelDoc.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <variant>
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

// The members of a list whose names read as a secret's but whose traits
// call no part of them secret.
std::vector<std::string> UnmarkedSecrets(const std::function<void(const CZandrelDoc::SettingVisitor&)>& forEach)
{
    std::vector<std::string> arrNames;
    forEach([&](std::string_view strName, const CZandrelDoc::SettingValue& value,
                const CZandrelDoc::SettingTraits& traits) {
        if (!std::holds_alternative<int32_t>(value) && traits.secret == Secret::kNone
            && SettingNameReadsAsSecret(strName))
            arrNames.emplace_back(strName);
    });
    return arrNames;
}

// Every member whose name reads as a password, passphrase or community is
// listed with a secret part, and every whole secret of the document set to
// a value of its own is masked: what must be masked comes from the one
// list, not from a copy of it here.
TEST(SettingsDump, EveryWholeSecretOfTheDocumentIsMasked)
{
    CZandrelDoc doc;
    auto forEach = [&doc](const CZandrelDoc::SettingVisitor& fn) { doc.ForEachSetting(fn); };
    EXPECT_EQ(UnmarkedSecrets(forEach), std::vector<std::string> {});
    std::vector<std::string> arrSecrets;
    doc.ForEachSettingRef(
        [&](std::string_view strName, const CZandrelDoc::SettingRef& ref, const CZandrelDoc::SettingTraits& traits) {
            if (traits.secret != Secret::kWhole)
                return;
            **std::get_if<std::string*>(&ref) = "Secret-of-" + std::string(strName);
            arrSecrets.emplace_back(strName);
        });
    // At least the passwords the name rule finds, and the trap community.
    EXPECT_GE(arrSecrets.size(), 6u);
    const std::string strDump = Dump(forEach);
    EXPECT_EQ(strDump.find("Secret-of-"), std::string::npos) << strDump;
    for (const std::string& strName : arrSecrets)
        EXPECT_NE(strDump.find("  " + strName + " = \"***\"\n"), std::string::npos) << strName;
}

// A password-like member added the way a new setting is, once without its
// trait and once with it: without, the name rule above finds it (and the
// dump masks it all the same); with it, it is masked and nothing is found.
TEST(SettingsDump, APasswordAddedWithoutItsTraitIsFoundAndNeverShown)
{
    CZandrelDoc doc;
    doc.SetFirstRunValues();
    doc.m_strVersion = kZandrelVersion;
    for (const CZandrelDoc::SettingTraits traits : {CZandrelDoc::SettingTraits {}, {Secret::kWhole, false}}) {
        const bool bListed = traits.secret == Secret::kWhole;
        SCOPED_TRACE(bListed ? "with its trait" : "without its trait");
        auto forEach = [&](const CZandrelDoc::SettingVisitor& fn) {
            doc.ForEachSetting(fn);
            fn("m_strWebhookPassword", std::string_view("Hunter2Webhook"), traits);
            fn("m_strWebhookUser", std::string_view("hooks"), {});
        };
        EXPECT_EQ(UnmarkedSecrets(forEach),
                  bListed ? std::vector<std::string> {} : std::vector<std::string> {"m_strWebhookPassword"});
        const std::string strDump = Dump(forEach);
        EXPECT_EQ(strDump.find("Hunter2Webhook"), std::string::npos) << strDump;
        EXPECT_NE(strDump.find("  m_strWebhookPassword = \"***\"\n"), std::string::npos) << strDump;
        EXPECT_NE(strDump.find("  m_strWebhookUser = \"hooks\"\n"), std::string::npos) << strDump;
    }
}

// The names that read as a secret's, and some that do not.
TEST(SettingsDump, NamesThatReadAsSecrets)
{
    for (const char* pszName : {"m_strSmtpPassword", "m_strSnmpV3PrivPassword", "m_strTrapCommunity",
                                "m_arrSnmpCommunities", "m_strApiToken", "m_strVaultSecret", "m_strKeyPassphrase"})
        EXPECT_TRUE(SettingNameReadsAsSecret(pszName)) << pszName;
    for (const char* pszName : {"m_strSmtpUser", "m_strSnmpV3EngineId", "m_arrRunCommands", "m_strSqlConnection",
                                "m_nSnmpV3AuthProtocol", "m_arrAlertTitles"})
        EXPECT_FALSE(SettingNameReadsAsSecret(pszName)) << pszName;
}

} // namespace
