// The mail session against a real server: Postfix with Cyrus SASL, started
// by the test inside the test's network namespace (PostfixServer.h). One
// port per security mode and login mechanism; each cell delivers one
// message, which the server holds in its queue, where the test finds it.
#include "service/alerts/email/SmtpSession.h"

#include "PostfixServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const char* const kModes[] = {"", "SSL", "TLS"};
const char* const kMechanisms[] = {"no AUTH", "LOGIN", "PLAIN", "CRAM-MD5", "DIGEST-MD5"};

class SmtpPostfix : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (CPostfixServer::Unavailable().empty())
            s_pServer = new CPostfixServer(2520);
    }
    static void TearDownTestSuite()
    {
        delete s_pServer;
        s_pServer = nullptr;
    }
    void SetUp() override
    {
        if (s_pServer == nullptr)
            GTEST_SKIP() << CPostfixServer::Unavailable();
        ASSERT_TRUE(s_pServer->Started()) << "postfix did not start; see " << s_pServer->MailLog();
    }

    static int PortOf(int nMode, int nMechanism) { return s_pServer->Port(nMode, nMechanism); }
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
        policy.strCaFile = s_pServer->CaFile();
        return policy;
    }
    static std::string HeldMessage(const std::string& strMarker) { return s_pServer->HeldMessage(strMarker); }

    static CPostfixServer* s_pServer;
};
CPostfixServer* SmtpPostfix::s_pServer = nullptr;

// The server's ports are fixed, so one test holds every case: tests run at
// once in one namespace would otherwise start two servers on them (the
// e-mail channel's tests take ports of their own).

TEST_F(SmtpPostfix, DeliversInEveryCellAndRefusesWhatItMust)
{
    {
        SCOPED_TRACE("every mode with every login");
        for (int nMode = 0; nMode < 3; ++nMode) {
            for (int nMechanism = 0; nMechanism < 5; ++nMechanism) {
                const std::string strCell =
                    std::string(nMode == 0 ? "plain" : kModes[nMode]) + " x " + kMechanisms[nMechanism];
                const std::string strMarker = "cell-" + std::to_string(PortOf(nMode, nMechanism));
                SmtpPolicy policy = Policy();
                // LOGIN and PLAIN send the password: on a plain session only
                // when the daemon's configuration allows it.
                policy.bAllowClearLogin = nMode == 0 && (nMechanism == 1 || nMechanism == 2);
                const std::string strMessage = "Subject: " + strMarker + "\r\n\r\nOne message for " + strCell + ".\r\n";
                std::string strError;
                EXPECT_TRUE(
                    SendSmtpMessage(Account(nMode, nMechanism), policy, "ops@example.test", strMessage, {}, &strError))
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
