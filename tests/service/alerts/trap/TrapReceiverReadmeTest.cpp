// The trap receiver as the README sets it up: snmptrapd, started by the
// test in a network namespace of its own, with only the README's
// snmptrapd.conf lines (the user, the passwords and the community filled
// in), accepts the daemon's SNMPv3 and SNMPv1 traps.
#include "service/alerts/trap/AlertTrap.h"
#include "service/alerts/common/PayloadText.h"

#include "tests/service/alerts/OwnNetworkNamespace.h"
#include "common/settings/ZandrelDoc.h"
#include "service/snmp/SnmpRequester.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Runs a real snmptrapd on configuration lines cut from the README and judges the result by the
// receiver's log. The helpers extract those lines, fill in their placeholders and probe the port;
// the test then starts the daemon, waits for it to listen and sends a v3 trap, a v1 trap, one with
// a wrong password and a last v1 trap. The settings reach the sender both as an argument and
// through a shared pointer, so both are updated before each change of version or password.
std::string FileText(const std::string& strPath)
{
    std::ifstream in(strPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of the README's code block that holds "createUser -e".
std::string ReadmeTrapdLines()
{
    const std::string strReadme = FileText(std::string(ZANDREL_SOURCE_DIR) + "/README.md");
    const size_t nUser = strReadme.find("\ncreateUser -e ");
    // The empty result fails the test's check for "createUser -e 0x", which reports the missing
    // lines.
    if (nUser == std::string::npos)
        return {};
    // Searching backwards from the createUser line finds the fence that opens its block, and 4 is
    // the length of that fence with its newline. The opening fence must therefore be bare: one
    // with a language name after the backticks would not match.
    const size_t nStart = strReadme.rfind("```\n", nUser) + 4;
    return strReadme.substr(nStart, strReadme.find("```", nUser) - nStart);
}

void ReplaceAll(std::string& str, const std::string& strFrom, const std::string& strTo)
{
    // The search resumes after the inserted text, so a replacement that contains strFrom is not
    // replaced again. strFrom must not be empty, or the loop would never end.
    for (size_t n = str.find(strFrom); n != std::string::npos; n = str.find(strFrom, n + strTo.size()))
        str.replace(n, strFrom.size(), strTo);
}

// True once something listens on UDP 127.0.0.1:162.
bool TrapPortTaken()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(162);
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    // Only EADDRINUSE counts as taken; a bind refused for another reason, such as missing rights,
    // does not. errno is read before close() can change it.
    const bool bTaken = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno == EADDRINUSE;
    close(fd);
    return bTaken;
}

TEST(TrapReceiverReadme, SnmptrapdFromTheReadmeLinesAcceptsTheTraps)
{
    if (!std::filesystem::exists("/usr/sbin/snmptrapd"))
        GTEST_SKIP() << "needs snmptrapd (scripts/install-deps.sh --tests)";
    if (!OwnNetworkNamespace())
        GTEST_SKIP() << "needs root for a network namespace of its own";
    std::string strConf = ReadmeTrapdLines();
    ASSERT_NE(strConf.find("createUser -e 0x"), std::string::npos) << "no snmptrapd.conf lines in the README";
    ReplaceAll(strConf, "AUTH-PASSWORD", "alerts-auth-1");
    ReplaceAll(strConf, "PRIV-PASSWORD", "alerts-priv-1");
    // The match is case-sensitive, so the "User" in createUser stays as it is.
    ReplaceAll(strConf, "USER", "alerts");
    ReplaceAll(strConf, "COMMUNITY", "traps");

    ztest::CTempFolder folder("zandrel-trapd");
    const std::string strConfFile = folder.Str() + "/snmptrapd.conf";
    const std::string strLog = folder.Str() + "/traps.log";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // daemon reads it.
    std::ofstream(strConfFile) << strConf;
    const pid_t pid = fork();
    if (pid == 0) {
        // Keeps the daemon's persistent state in the temporary folder, so nothing from an earlier
        // run or the host's own snmptrapd plays a part.
        setenv("SNMP_PERSISTENT_DIR", folder.Str().c_str(), 1);
        setenv("MIBS", "", 1);
        // -f keeps the daemon in the foreground, so pid stays the process to stop. -C with -c
        // reads no configuration but this file, and -On logs identifiers as numbers, as the checks
        // expect.
        execl("/usr/sbin/snmptrapd", "snmptrapd", "-f", "-C", "-c", strConfFile.c_str(), "-On", "-Lf", strLog.c_str(),
              "udp:127.0.0.1:162", nullptr);
        _exit(127);
    }
    // A failed ASSERT returns from the test early, and this destructor still stops and reaps the
    // daemon. It is declared after folder, so the daemon is gone before its files are.
    struct Stop {
        pid_t pid;
        ~Stop()
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    } stop {pid};
    for (auto t0 = std::chrono::steady_clock::now();
         !TrapPortTaken() && std::chrono::steady_clock::now() - t0 < kWaitLimit;)
        std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(TrapPortTaken()) << FileText(strLog);

    CZandrelDoc doc;
    doc.m_nSnmpTimeout = 1000;
    doc.m_nSnmpRetries = 0;
    doc.m_bTrapEnterprise = 1;
    doc.m_strTrapEnterpriseOid = "1.3.6.1.4.1.99999";
    doc.m_bTrapV3 = 1;
    doc.m_strSnmpV3User = "alerts";
    doc.m_nSnmpV3Model = 3;
    doc.m_nSnmpV3Level = 3;
    doc.m_nSnmpV3AuthProtocol = 3; // HMAC-SHA
    doc.m_nSnmpV3PrivProtocol = 4; // AES-128
    doc.m_strSnmpV3AuthPassword = "alerts-auth-1";
    doc.m_strSnmpV3PrivPassword = "alerts-priv-1";
    auto pDoc = std::make_shared<const CZandrelDoc>(doc);
    ztest::CTempFolder state("zandrel-trap-state");
    // The callback loads pDoc anew at each call, so storing a new document there changes the
    // settings without building another requester.
    CSnmpRequester snmp([&pDoc] { return std::atomic_load(&pDoc); }, state.Str());
    CAlertItem alert;
    alert.m_strKind = "Threshold";
    alert.m_strType = "Receive Threshold";
    alert.m_strSource = "00AABB001122/3";
    ASSERT_TRUE(SendAlertTrap(snmp, doc, "127.0.0.1", TrapSuffix(alert), AlertPayloadText("10.0.0.7", "v3 trap")));

    // SNMPv1 with the settings' community.
    doc.m_bTrapV3 = 0;
    doc.m_bTrapV1 = 1;
    doc.m_strTrapCommunity = "traps";
    std::atomic_store(&pDoc, std::make_shared<const CZandrelDoc>(doc));
    // The source still names port 3, but a device state ignores it: the suffix becomes .1.0.
    alert.m_strKind = "State";
    alert.m_strType = "Device State";
    ASSERT_TRUE(SendAlertTrap(snmp, doc, "127.0.0.1", TrapSuffix(alert), AlertPayloadText("10.0.0.8", "v1 trap")));

    std::string strTraps;
    // A trap is not acknowledged, so a successful send proves nothing about its arrival; only the
    // log does.
    for (auto t0 = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - t0 < kWaitLimit;) {
        strTraps = FileText(strLog);
        if (strTraps.find("v1 trap") != std::string::npos && strTraps.find("v3 trap") != std::string::npos)
            break;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_NE(strTraps.find(".1.3.6.1.4.1.99999.2.3 = STRING: \"10.0.0.7: v3 trap\""), std::string::npos) << strTraps;
    EXPECT_NE(strTraps.find(".1.3.6.1.4.1.99999.1.0 = STRING: \"10.0.0.8: v1 trap\""), std::string::npos) << strTraps;

    // A user the receiver does not know under the engine ID is refused.
    doc.m_bTrapV1 = 0;
    doc.m_bTrapV3 = 1;
    // The user name stays "alerts" and only this password differs, so the refusal comes from the
    // key.
    doc.m_strSnmpV3AuthPassword = "other-auth-1";
    std::atomic_store(&pDoc, std::make_shared<const CZandrelDoc>(doc));
    ASSERT_TRUE(SendAlertTrap(snmp, doc, "127.0.0.1", TrapSuffix(alert), AlertPayloadText("10.0.0.9", "bad key")));
    // A good trap sent after it marks when the receiver has dealt with it.
    doc.m_bTrapV3 = 0;
    doc.m_bTrapV1 = 1;
    std::atomic_store(&pDoc, std::make_shared<const CZandrelDoc>(doc));
    ASSERT_TRUE(SendAlertTrap(snmp, doc, "127.0.0.1", TrapSuffix(alert), AlertPayloadText("10.0.0.10", "after")));
    for (auto t0 = std::chrono::steady_clock::now(); FileText(strLog).find("10.0.0.10: after") == std::string::npos
         && std::chrono::steady_clock::now() - t0 < kWaitLimit;)
        std::this_thread::sleep_for(100ms);
    ASSERT_NE(FileText(strLog).find("10.0.0.10: after"), std::string::npos);
    // This means something only after the check above: before the later trap is logged, the text
    // could be absent just because the receiver had not read it yet.
    EXPECT_EQ(FileText(strLog).find("bad key"), std::string::npos);
}

} // namespace
