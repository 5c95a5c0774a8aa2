// The mail session against a real server: Postfix with Cyrus SASL, started
// by the test inside the test's network namespace (postfix_server.sh). One
// port per security mode and login mechanism; each cell delivers one
// message, which the server holds in its queue, where the test finds it.
#include "service/alerts/SmtpSession.h"

#include "MailTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const char* const kModes[] = {"", "SSL", "TLS"};
const char* const kMechanisms[] = {"no AUTH", "LOGIN", "PLAIN", "CRAM-MD5", "DIGEST-MD5"};

int PortOf(int nMode, int nMechanism)
{
    return 2520 + 10 * nMode + nMechanism;
}

class SmtpPostfix : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (::geteuid() != 0 || !std::filesystem::exists("/usr/sbin/postfix")
            || !std::filesystem::exists("/usr/sbin/saslpasswd2"))
            return;
        s_pFolder = new CMailTestFolder;
        s_bStarted = s_pFolder->RunScript("postfix_server.sh", "start " + std::to_string(::getpid())) == 0;
    }
    static void TearDownTestSuite()
    {
        if (s_pFolder != nullptr)
            s_pFolder->RunScript("postfix_server.sh", "stop");
        delete s_pFolder;
        s_pFolder = nullptr;
    }
    void SetUp() override
    {
        if (s_pFolder == nullptr)
            GTEST_SKIP() << "needs root, postfix and sasl2-bin (scripts/install-deps.sh --tests)";
        ASSERT_TRUE(s_bStarted) << "postfix did not start; see " << (*s_pFolder / "maillog");
    }

    static SmtpAccount Account(int nMode, int nMechanism)
    {
        SmtpAccount account;
        account.strServer = "localhost";
        account.nPort = PortOf(nMode, nMechanism);
        account.strSecurity = kModes[nMode];
        account.strSender = "zandrel@zandrel.test";
        account.strUser = "alice";
        account.strPassword = "Secret-1^x";
        account.timeout = 10s;
        return account;
    }
    static SmtpPolicy Policy()
    {
        SmtpPolicy policy;
        policy.strCaFile = *s_pFolder / "ca.crt";
        return policy;
    }
    // The held message that carries the marker, as the queue file stores
    // it; empty when there is none.
    static std::string HeldMessage(const std::string& strMarker)
    {
        const std::filesystem::path hold = s_pFolder->Path() / "queue" / "hold";
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(hold, ec)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            if (text.str().find(strMarker) != std::string::npos)
                return text.str();
        }
        return std::string();
    }

    static CMailTestFolder* s_pFolder;
    static bool s_bStarted;
};
CMailTestFolder* SmtpPostfix::s_pFolder = nullptr;
bool SmtpPostfix::s_bStarted = false;

// The server's ports are fixed, so one test holds every case: test programs
// run at once in one namespace would otherwise start two servers on them.

TEST_F(SmtpPostfix, DeliversInEveryCellAndRefusesWhatItMust)
{
    {
        SCOPED_TRACE("every mode with every login");
        for (int nMode = 0; nMode < 3; ++nMode) {
            for (int nMechanism = 0; nMechanism < 5; ++nMechanism) {
                const std::string strCell = std::string(nMode == 0 ? "plain" : kModes[nMode]) + " x " + kMechanisms[nMechanism];
                const std::string strMarker = "cell-" + std::to_string(PortOf(nMode, nMechanism));
                SmtpPolicy policy = Policy();
                // LOGIN and PLAIN send the password: on a plain session only
                // when the daemon's configuration allows it.
                policy.bAllowClearLogin = nMode == 0 && (nMechanism == 1 || nMechanism == 2);
                const std::string strMessage = "Subject: " + strMarker + "\r\n\r\nOne message for " + strCell + ".\r\n";
                std::string strError;
                EXPECT_TRUE(SendSmtpMessage(Account(nMode, nMechanism), policy, "ops@example.test", strMessage, {},
                                            &strError))
                    << strCell << ": " << strError;
                const std::string strHeld = HeldMessage(strMarker);
                EXPECT_NE(strHeld.find("One message for " + strCell), std::string::npos) << strCell;
                if (nMechanism != 0) {
                    EXPECT_NE(strHeld.find("(Authenticated sender: alice"), std::string::npos) << strCell;
                }
                if (nMode != 0) {
                    EXPECT_NE(strHeld.find("with ESMTPS"), std::string::npos) << strCell;
                }
            }
        }
    }
    {
        SCOPED_TRACE("refusals send no message");
        struct Case {
            const char* pszName;
            int nMode;
            int nMechanism;
            const char* pszPassword;
            bool bAllowClear;
            const char* pszError; // part of the session's error text
        };
        const Case cases[] = {
            {"LOGIN in clear, not allowed", 0, 1, "Secret-1^x", false, "send the password"},
            {"PLAIN in clear, not allowed", 0, 2, "Secret-1^x", false, "send the password"},
            {"wrong password", 2, 3, "wrong", false, "535"},
            {"no account where a login is needed", 1, 4, "", false, "554 5.7.1"},
        };
        for (const Case& k : cases) {
            const std::string strMarker = std::string("refused ") + k.pszName;
            SmtpAccount account = Account(k.nMode, k.nMechanism);
            account.strPassword = k.pszPassword;
            SmtpPolicy policy = Policy();
            policy.bAllowClearLogin = k.bAllowClear;
            std::string strError;
            EXPECT_FALSE(SendSmtpMessage(account, policy, "ops@example.test", "Subject: " + strMarker + "\r\n\r\nx\r\n",
                                         {}, &strError))
                << k.pszName;
            EXPECT_NE(strError.find(k.pszError), std::string::npos) << k.pszName << ": " << strError;
            EXPECT_EQ(HeldMessage(strMarker), "") << k.pszName;
        }
    }
}

} // namespace
