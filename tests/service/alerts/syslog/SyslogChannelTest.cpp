// What the syslog channel sends: the priority of each settings row, the
// message text, and the datagrams as a plain UDP listener and a real
// rsyslogd (started by the test in a network namespace of its own) see them.
#include "service/alerts/syslog/ScanAlertsSyslog.h"
#include "tests/support/WaitLimit.h"
#include "service/alerts/syslog/SyslogDatagram.h"
#include "service/alerts/syslog/SyslogMessage.h"

#include "tests/service/alerts/OwnNetworkNamespace.h"

#include "common/settings/ZandrelDoc.h"
#include "common/text/Utf8Text.h"
#include "platform/EventLog.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorker.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Checks syslog output at three levels: the text built by SyslogPriority and SyslogMessage, single
// datagrams from SendSyslogDatagram, and whole passes of CScanAlertsSyslog over queued alerts. One
// table of settings rows serves both the direct priority test and the rsyslogd test, so the
// computed number and the daemon's reading of it are held to the same values. The tests that open
// port 514 first move to a network namespace of their own and are skipped where that fails.
// Channel tests change the worker's document, call ApplyDoc(), queue alerts and then run the
// passes by hand.
struct PriorityCase {
    int bStandard, bSpecific, nFacility, nSeverity;
    const char* pszKind;
    const char* pszPriority;
    const char* pszRsyslog; // facility.severity as rsyslogd names them
};

// A priority is facility * 8 + severity, with local0 as 16: local0.info is 16 * 8 + 6 = 134, and
// facility 3 with severity 2 gives 19 * 8 + 2 = 154. Out-of-range values are clamped first, so 9
// and -1 become 7 and 0, which is 23 * 8 + 0 = 184. The kind of alert matters only in standard
// mode; specific mode uses its own pair even for a test alert, and with both off the result is
// 191.
const PriorityCase kPriorityCases[] = {
    {1, 0, 0, 0, "State", "134", "local0.info"}, // the first-run settings
    {1, 0, 0, 0, "Threshold", "132", "local0.warning"}, {1, 0, 0, 0, "Test Alert", "191", "local7.debug"},
    {1, 1, 3, 2, "State", "134", "local0.info"}, // standard wins
    {0, 1, 3, 2, "State", "154", "local3.crit"},        {0, 1, 3, 2, "Test Alert", "154", "local3.crit"},
    {0, 0, 3, 2, "Threshold", "191", "local7.debug"},   {0, 1, 9, -1, "State", "184", "local7.emerg"}, // held to 0..7
    {0, 1, -4, 12, "State", "135", "local0.debug"},                                                    // held to 0..7
};

CZandrelDoc DocOf(const PriorityCase& c)
{
    CZandrelDoc doc;
    doc.m_bSyslogStandard = c.bStandard;
    doc.m_bSyslogSpecific = c.bSpecific;
    doc.m_nSyslogFacility = c.nFacility;
    doc.m_nSyslogSeverity = c.nSeverity;
    return doc;
}

TEST(SyslogChannel, PriorityOfEachSettingsRow)
{
    for (const PriorityCase& c : kPriorityCases)
        EXPECT_EQ(SyslogPriority(DocOf(c), c.pszKind), c.pszPriority)
            << c.bStandard << c.bSpecific << " " << c.nFacility << "/" << c.nSeverity << " " << c.pszKind;
}

TEST(SyslogChannel, MessageIsOneLine)
{
    // The address, a colon and a space follow the priority directly, with no time stamp or host
    // name. In the next case each control character becomes one space, so CR LF leaves two and a
    // "<13>" in a name cannot start a line of its own.
    EXPECT_EQ(SyslogMessage("134", "10.0.0.1", "Port 3 is down"), "<134>10.0.0.1: Port 3 is down");
    // A device's name with line breaks and a terminal escape.
    EXPECT_EQ(SyslogMessage("191", "10.0.0.1", "sw\r\n<13>forged\x1b[2J\x7f\tend"),
              "<191>10.0.0.1: sw  <13>forged [2J  end");
}

size_t OpenDescriptors()
{
    // The count includes the descriptor the iterator itself holds open; that is the same in every
    // call, so two counts can be compared.
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

// A UDP socket on port 514 of one loopback address.
class Listener {
public:
    // A failed bind does not stop the constructor, so a test has to check Bound() before it relies
    // on the listener.
    explicit Listener(const char* pszAddress)
    {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(kSyslogPort);
        inet_pton(AF_INET, pszAddress, &addr.sin_addr);
        m_bBound = bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        timeval tv {0, 500000};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~Listener() { close(m_fd); }
    bool Bound() const { return m_bBound; }
    // The next datagram, or nothing after half a second.
    std::optional<std::string> Receive(uint16_t* pnFromPort = nullptr)
    {
        // Larger than the 1,407 bytes a message is cut to, so recvfrom does not shorten what the
        // channel sends.
        char buffer[2048];
        sockaddr_in from {};
        socklen_t len = sizeof from;
        ssize_t n = recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n < 0)
            return std::nullopt;
        if (pnFromPort)
            *pnFromPort = ntohs(from.sin_port);
        return std::string(buffer, static_cast<size_t>(n));
    }

private:
    int m_fd = -1;
    bool m_bBound = false;
};

TEST(SyslogChannel, DatagramsReachAListenerOnPort514)
{
    if (!OwnNetworkNamespace())
        GTEST_SKIP() << "needs root for a network namespace of its own";
    Listener listener("127.0.0.1");
    ASSERT_TRUE(listener.Bound());
    // Taken after the listener is open, so its socket is part of both counts and only sockets left
    // over from sending would show.
    const size_t nBefore = OpenDescriptors();
    const std::string strMessage = SyslogMessage("134", "10.0.0.1", "Port 3 is down");
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(SendSyslogDatagram("127.0.0.1", strMessage));
    EXPECT_EQ(OpenDescriptors(), nBefore) << "every datagram's socket is closed";
    for (int i = 0; i < 50; ++i) {
        uint16_t nPort = 0;
        EXPECT_EQ(listener.Receive(&nPort), strMessage) << "datagram " << i; // no NUL, nothing added
        EXPECT_NE(nPort, kSyslogPort);
    }
    // Names are not looked up; texts that are no address send nothing.
    for (const char* pszListener : {"localhost", "", "127.0.0.1:514", "127.1", "::1"})
        EXPECT_FALSE(SendSyslogDatagram(pszListener, strMessage)) << pszListener;
    EXPECT_EQ(listener.Receive(), std::nullopt);
}

// The channel's passes: each alert to the listeners whose filters accept
// it, with the priority of its kind; a test alert while switched off.
TEST(SyslogChannel, ChannelSendsEachAlertToItsListeners)
{
    if (!OwnNetworkNamespace())
        GTEST_SKIP() << "needs root for a network namespace of its own";
    // Both can use port 514 because each is bound to its own loopback address.
    Listener all("127.0.0.1"), ports("127.0.0.2");
    ASSERT_TRUE(all.Bound() && ports.Bound());
    ztest::CTestWorker worker;
    CZandrelDoc& doc = worker.m_doc;
    doc.m_bSyslogAlerts = 1;
    doc.m_bSyslogStandard = 1;
    doc.m_arrSyslogListeners = {"127.0.0.1", "127.0.0.2|3/Port*", "localhost", "127.0.0.3|9/x"};
    doc.m_arrSeverityNames = {"Normal", "Low"};
    // All 15 descriptions are the same, so the expected text does not depend on which one an alert
    // type uses. Severity 1 picks "Low" from the names above.
    doc.m_arrAlertDescriptions.assign(15, "$severity: $before to $current");
    worker.ApplyDoc();
    CAlertLog& log = worker.m_frm.Alerts();
    const auto queue = [&](const char* pszKey, const char* pszKind, const char* pszType, const char* pszCurrent) {
        auto p = std::make_unique<CAlertItem>();
        p->m_strKind = pszKind;
        p->m_strType = pszType;
        p->m_strIp = "10.0.0.5";
        p->m_nSeverity = 1;
        p->m_strBefore = "up\r\n<1>forged";
        p->m_strCurrent = pszCurrent;
        // The alert log's lock is held while its queue changes; the queue takes over the item.
        std::lock_guard lock(log.m_csAlerts);
        log.Queue(AlertChannel::Syslog).SetAt(pszKey, std::move(p));
    };
    queue("100.0", "State", "Device State", "down");
    queue("100.1", "Threshold", "Receive Threshold", "91%");
    queue("100.2", "State", "Port State", "down");
    CScanAlertsSyslog channel;
    channel.m_ctx = worker.m_frm.Context();
    EXPECT_TRUE(channel.RunPass()); // a datagram channel's pass takes the three
    // False tells that the queue was already empty: the first pass took all three alerts.
    EXPECT_FALSE(channel.RunPass());
    // The alerts arrive in the order of their keys. The CR LF in the old value has become two
    // spaces, and 134 or 132 follows from the kind, State or Threshold.
    EXPECT_EQ(all.Receive(), "<134>10.0.0.5: Low: up  <1>forged to down");
    EXPECT_EQ(all.Receive(), "<132>10.0.0.5: Low: up  <1>forged to 91%");
    EXPECT_EQ(all.Receive(), "<134>10.0.0.5: Low: up  <1>forged to down");
    EXPECT_EQ(ports.Receive(), "<134>10.0.0.5: Low: up  <1>forged to down");
    EXPECT_EQ(ports.Receive(), std::nullopt);

    doc.m_bSyslogAlerts = 0;
    worker.ApplyDoc();
    worker.m_frm.TestSyslogAlert();
    EXPECT_TRUE(channel.RunPass());
    const std::optional<std::string> strTest = all.Receive();
    ASSERT_TRUE(strTest.has_value());
    // rfind with position 0 tests only the start of the text: a test alert has priority 191 and
    // the address 127.0.0.1.
    EXPECT_EQ(strTest->rfind("<191>127.0.0.1: ", 0), 0u) << *strTest;
    EXPECT_EQ(all.Receive(), std::nullopt);
}

// rsyslogd in the foreground, reading UDP on 127.0.0.1:514 and writing each
// message's priority, facility, severity and raw text to a file.
class Rsyslogd {
public:
    explicit Rsyslogd(const std::string& strFolder)
        : m_strLog(strFolder + "/messages.log")
    {
        const std::string strConf = strFolder + "/rsyslog.conf";
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before the daemon is started.
        std::ofstream(strConf) << "global(workDirectory=\"" << strFolder << "\")\n"
                               << "module(load=\"imudp\")\n"
                               << "input(type=\"imudp\" address=\"127.0.0.1\" port=\"514\")\n"
                               << "template(name=\"seen\" type=\"string\" "
                               << "string=\"%pri% %syslogfacility-text%.%syslogseverity-text% [%rawmsg%] "
                               << "from=%fromhost-ip% host=%hostname% tag=%syslogtag% msg=[%msg%]\\n\")\n"
                               << "*.* action(type=\"omfile\" file=\"" << m_strLog << "\" template=\"seen\")\n";
        const std::string strPid = strFolder + "/rsyslogd.pid";
        m_pid = fork();
        if (m_pid == 0) {
            // With -n the daemon stays in the foreground, so m_pid is rsyslogd itself and the
            // destructor can signal and reap it.
            execl("/usr/sbin/rsyslogd", "rsyslogd", "-n", "-f", strConf.c_str(), "-i", strPid.c_str(), nullptr);
            // Reached only if execl fails; _exit keeps the child from running the test program's
            // exit handlers.
            _exit(127);
        }
    }
    ~Rsyslogd()
    {
        // After a failed fork m_pid is -1, and kill(-1) would signal every process the test may
        // signal.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    std::string Log() const
    {
        std::ifstream in(m_strLog);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits until the log holds the text.
    bool WaitFor(const std::string& strText, std::chrono::seconds bound, const std::string& strProbe = {}) const
    {
        for (auto t0 = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - t0 < bound;) {
            // A datagram sent before rsyslogd has opened its port is lost, so the probe is sent
            // again on each round, every 100 ms, until one is logged.
            if (!strProbe.empty())
                SendSyslogDatagram("127.0.0.1", strProbe);
            if (Log().find(strText) != std::string::npos)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

private:
    std::string m_strLog;
    pid_t m_pid = -1;
};

TEST(SyslogChannel, RsyslogdSeesThePriorityOfEachSettingsRow)
{
    if (!std::filesystem::exists("/usr/sbin/rsyslogd"))
        GTEST_SKIP() << "needs rsyslog (scripts/install-deps.sh --tests)";
    if (!OwnNetworkNamespace())
        GTEST_SKIP() << "needs root for a network namespace of its own";
    ztest::CTempFolder folder("zandrel-rsyslog");
    // Declared after the folder and so destroyed before it: the daemon has ended when its files
    // are removed.
    Rsyslogd rsyslogd(folder.Str());
    ASSERT_TRUE(rsyslogd.WaitFor("ready", kWaitLimit, "<191>127.0.0.1: ready")) << "rsyslogd did not start\n"
                                                                                << rsyslogd.Log();
    int n = 0;
    std::vector<std::string> arrLines;
    for (const PriorityCase& c : kPriorityCases) {
        const std::string strText = "row " + std::to_string(++n);
        const std::string strMessage = SyslogMessage(SyslogPriority(DocOf(c), c.pszKind), "10.0.0.1", strText);
        ASSERT_TRUE(SendSyslogDatagram("127.0.0.1", strMessage));
        arrLines.push_back(std::string(c.pszPriority) + " " + c.pszRsyslog + " [" + strMessage + "] ");
    }
    // Waits for the last row only, as the datagrams are handled in the order they were sent; the
    // log is then read once for all rows.
    ASSERT_TRUE(rsyslogd.WaitFor("row " + std::to_string(n) + "]", kWaitLimit)) << rsyslogd.Log();
    const std::string strLog = rsyslogd.Log();
    for (const std::string& strLine : arrLines)
        EXPECT_NE(strLog.find(strLine), std::string::npos) << strLine << "--- log:\n" << strLog;
}

// A description of 70 kB reaches rsyslogd cut to 1,407 bytes between two
// characters; a listener that cannot be reached is logged once a minute.
TEST(SyslogChannel, LongMessagesAreCutAndLostOnesLogged)
{
    if (!std::filesystem::exists("/usr/sbin/rsyslogd"))
        GTEST_SKIP() << "needs rsyslog (scripts/install-deps.sh --tests)";
    if (!OwnNetworkNamespace())
        GTEST_SKIP() << "needs root for a network namespace of its own";
    ztest::CTempFolder folder("zandrel-rsyslog");
    Rsyslogd rsyslogd(folder.Str());
    ASSERT_TRUE(rsyslogd.WaitFor("ready", kWaitLimit, "<191>127.0.0.1: ready")) << rsyslogd.Log();

    ztest::CTestWorker worker;
    CZandrelDoc& doc = worker.m_doc;
    doc.m_bSyslogAlerts = 1;
    doc.m_bSyslogStandard = 1;
    // 10.9.9.9 has no route in this namespace.
    doc.m_arrSyslogListeners = {"127.0.0.1", "10.9.9.9"};
    std::string strLong = "long";
    while (strLong.size() < 70000)
        strLong += "x\xC3\xA9\xE2\x82\xAC"; // x, é, €: a cut at 1,407 bytes would split a character
    doc.m_arrAlertDescriptions.assign(15, strLong);
    worker.ApplyDoc();
    int64_t tNow = 1772525107;
    // The lambda reads tNow by reference, so the test moves the clock by changing the variable and
    // need not wait a minute.
    worker.m_frm.m_fnNow = [&tNow] { return tNow; };
    CScanAlertsSyslog channel;
    channel.m_ctx = worker.m_frm.Context();
    const auto queue = [&](const std::string& strKey) {
        auto p = std::make_unique<CAlertItem>();
        p->m_strKind = "State";
        p->m_strType = "Device State";
        p->m_strIp = "10.0.0.5";
        p->m_strCurrent = "down";
        std::lock_guard lock(worker.m_frm.Alerts().m_csAlerts);
        worker.m_frm.Alerts().Queue(AlertChannel::Syslog).SetAt(strKey, std::move(p));
    };
    SetEventLogStdout(true);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 20; ++i) {
        // The index makes each key different, so no alert replaces another in the queue.
        queue(std::to_string(tNow) + "." + std::to_string(i));
        EXPECT_TRUE(channel.RunPass());
    }
    // The 20 passes above share one time: the first failure is logged and the other 19 are only
    // counted. At 61 seconds later the next failure is logged again, with that count.
    tNow += 61;
    queue(std::to_string(tNow) + ".0");
    EXPECT_TRUE(channel.RunPass());
    const std::string strLogged = testing::internal::GetCapturedStdout();

    const std::string strSent = "<134>10.0.0.5: " + strLong;
    // The prefix has 15 bytes and "long" 4, then come units of 6 bytes. 19 + 231 * 6 = 1405, so
    // byte 1406 is an "x" and byte 1407 the first half of "é"; the cut therefore falls at 1406.
    const size_t nCut = Utf8CutLength(strSent, 1407);
    ASSERT_LT(nCut, 1407u); // the case cuts before a character
    const std::string strExpected = "134 local0.info [" + strSent.substr(0, nCut) + "] from=127.0.0.1 ";
    ASSERT_TRUE(rsyslogd.WaitFor(strExpected, kWaitLimit)) << rsyslogd.Log().substr(0, 3000);
    const std::string strLog = rsyslogd.Log();
    // Repair leaves only valid UTF-8 unchanged, so equality shows that no character was split in
    // the log.
    EXPECT_EQ(RepairUtf8(strLog), strLog);
    // No time stamp and no host in the message: rsyslogd takes the host from
    // the sender's address and reads the alert's address as the tag.
    EXPECT_NE(strLog.find(" tag=10.0.0.5: msg=[ long"), std::string::npos);

    std::istringstream lines(strLogged);
    std::vector<std::string> arrLines;
    for (std::string strLine; std::getline(lines, strLine);)
        arrLines.push_back(strLine);
    ASSERT_EQ(arrLines.size(), 2u) << strLogged;
    EXPECT_EQ(arrLines[0], "Alert syslog not delivered (State) to 10.9.9.9: send: Network is unreachable");
    EXPECT_EQ(arrLines[1],
              "Alert syslog not delivered (State) to 10.9.9.9: send: Network is unreachable (and 19 more "
              "failures to it in the minute before)");
}

} // namespace
