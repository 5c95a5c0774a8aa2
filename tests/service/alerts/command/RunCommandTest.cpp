// The run-command channel's programs: entries split into arguments with
// tokens replaced inside them, and programs started as the service or as a
// test user that exists only in the test's private mount namespace, where
// PAM checks its password.
#include "service/alerts/command/CommandArguments.h"
#include "service/alerts/common/AlertDelivery.h"
#include "service/alerts/command/RunCommandLaunch.h"
#include "service/alerts/command/RunCommandLine.h"
#include "service/alerts/command/ScanAlertsRun.h"

#include "common/text/DateTimeText.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestWorker.h"
#include "tests/support/WaitLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <grp.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Args = std::vector<std::string>;

TEST(RunCommand, SplitsLikeAShellWithoutExpanding)
{
    struct Case {
        const char* pszText;
        std::optional<Args> want;
    };
    const Case cases[] = {
        {"", Args {}},
        {"  a \t b\r\nc  ", Args {"a", "b", "c"}},
        {"\"/opt/my tools/notify\" -v", Args {"/opt/my tools/notify", "-v"}},
        {"'x\" & evil' \"it's\"", Args {"x\" & evil", "it's"}},
        {"a\\ b \\\"q", Args {"a b", "\"q"}},
        {"\"say \\\"hi\\\" \\\\ \\n\"", Args {"say \"hi\" \\ \\n"}}, // only \" and \\ inside double quotes
        {"\"\" ''", Args {"", ""}},
        {"pre\"mid dle\"'post'", Args {"premid dlepost"}},
        {"$ip;rm -rf x* `id` $(id) |x &", Args {"$ip;rm", "-rf", "x*", "`id`", "$(id)", "|x", "&"}},
        {"end\\", Args {"end\\"}},
        {"\"open", std::nullopt},
        {"a 'open", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandArguments(c.pszText), c.want) << c.pszText;
}

RunCommandTokens Tokens()
{
    RunCommandTokens tokens;
    tokens.strDate = "2026-12-14 18:00:00";
    tokens.strMac = "00AABB001122";
    tokens.strIp = "10.0.0.5";
    tokens.strName = "sw\"; rm -rf";
    tokens.strAlert = "Port $ip down";
    tokens.strDescription = "it's 'down' $name";
    return tokens;
}

TEST(RunCommand, TokensAreReplacedInsideTheirArguments)
{
    struct Case {
        const char* pszProgram;
        const char* pszParameters;
        Args want;
    };
    const Case cases[] = {
        {"/bin/notify", "", {"/bin/notify"}},
        {"\"/opt/my tools/notify\" -q",
         "--ip=$ip $name \"$alert\" '$description' $date",
         {"/opt/my tools/notify", "-q", "--ip=10.0.0.5", "sw\"; rm -rf", "Port $ip down", "it's 'down' $name",
          "2026-12-14 18:00:00"}},
        // Only the first of each token, across the arguments; tokens in the program stay.
        {"/bin/$ip", "$mac $mac x$ip$ip", {"/bin/$ip", "00AABB001122", "$mac", "x10.0.0.5$ip"}},
        // A value put in is never searched for tokens.
        {"/bin/n", "$name$alert", {"/bin/n", "sw\"; rm -rfPort $ip down"}},
        {"/bin/n", "$alert $ip", {"/bin/n", "Port $ip down", "10.0.0.5"}},
        {"", "$ip", {}},         // no program
        {"   ", "$ip", {}},      // no program
        {"/bin/n", "\"$ip", {}}, // a quote left open
    };
    for (const Case& c : cases) {
        RunCommandEntry entry;
        entry.strProgram = c.pszProgram;
        entry.strParameters = c.pszParameters;
        EXPECT_EQ(RunCommandArguments(entry, Tokens()), c.want) << c.pszProgram << " " << c.pszParameters;
    }
}

// A device's name or address that begins with "-" is never placed into a
// command, where the program could read it as an option: the command is not
// run, and one line says why. Elsewhere a "-" is an ordinary character.
TEST(RunCommand, DeviceValuesThatLookLikeOptionsAreRefused)
{
    struct Case {
        const char* pszParameters;
        const char* pszIp;
        const char* pszName;
        bool bRefused;
        const char* pszLog;
    };
    const Case cases[] = {
        {"-o BatchMode=yes $name uptime", "10.0.0.5", "-oProxyCommand=touch x", true,
         "the device name \"-oProxyCommand=touch x\" begins with \"-\""},
        {"$ip", "-1", "sw", true, "the device address \"-1\" begins with \"-\""},
        {"user@$name", "10.0.0.5", "-x", true, "the device name \"-x\" begins with \"-\""},
        {"$ip", "10.0.0.5", "-not placed", false, ""},
        {"$name", "10.0.0.5", "core-sw-1", false, ""},
    };
    for (const Case& c : cases) {
        RunCommandEntry entry;
        entry.strProgram = "/usr/bin/ssh";
        entry.strParameters = c.pszParameters;
        RunCommandTokens tokens = Tokens();
        tokens.strIp = c.pszIp;
        tokens.strName = c.pszName;
        testing::internal::CaptureStdout();
        const Args args = RunCommandArguments(entry, tokens);
        const std::string strLog = testing::internal::GetCapturedStdout();
        EXPECT_EQ(args.empty(), c.bRefused) << c.pszParameters << " / " << c.pszName;
        if (c.bRefused)
            EXPECT_NE(strLog.find(std::string("Alert command /usr/bin/ssh not started: ") + c.pszLog),
                      std::string::npos)
                << strLog;
        else
            EXPECT_EQ(strLog, "");
    }
}

// Every token against the real expansion: a value that begins with "-" is
// refused where it begins an argument (a device's own text anywhere), and a
// value that holds another token keeps it as text, so it cannot decide
// which argument receives that token's value.
TEST(RunCommand, EachTokenIsPutInOnceAndNeverBeginsAnArgumentWithADash)
{
    struct TokenCase {
        const char* pszToken;
        std::string RunCommandTokens::*pValue;
        const char* pszWhat;
        bool bDevice;
    };
    const TokenCase tokens[] = {
        {"$date", &RunCommandTokens::strDate, "alert time", false},
        {"$mac", &RunCommandTokens::strMac, "device MAC", true},
        {"$ip", &RunCommandTokens::strIp, "device address", true},
        {"$name", &RunCommandTokens::strName, "device name", true},
        {"$alert", &RunCommandTokens::strAlert, "alert title", false},
        {"$description", &RunCommandTokens::strDescription, "alert description", false},
    };
    auto plain = [] { return RunCommandTokens {"D", "M", "I", "N", "A", "S"}; };
    auto expand = [](const std::string& strParameters, const RunCommandTokens& values, std::string& strLog) {
        RunCommandEntry entry;
        entry.strProgram = "/usr/bin/ssh";
        entry.strParameters = strParameters;
        testing::internal::CaptureStdout();
        Args args = RunCommandArguments(entry, values);
        strLog = testing::internal::GetCapturedStdout();
        return args;
    };
    const std::string strOption = "-oProxyCommand=touch x";
    for (const TokenCase& t : tokens) {
        SCOPED_TRACE(t.pszToken);
        RunCommandTokens values = plain();
        values.*t.pValue = strOption;
        std::string strLog;
        // At the start of an argument, alone or after an empty value.
        for (const std::string& strParameters : {std::string("host ") + t.pszToken, std::string("$ip") + t.pszToken}) {
            if (std::string_view(t.pszToken) == "$ip")
                continue;
            RunCommandTokens emptyIp = values;
            emptyIp.strIp.clear();
            EXPECT_EQ(expand(strParameters, emptyIp, strLog), Args {}) << strParameters;
            EXPECT_EQ(strLog,
                      "Alert command /usr/bin/ssh not started: the " + std::string(t.pszWhat) + " \"" + strOption
                          + "\" begins with \"-\"\n");
        }
        // Inside an argument only a device's own text is refused.
        const Args inside = expand(std::string("-l user x=") + t.pszToken, values, strLog);
        if (t.bDevice)
            EXPECT_EQ(inside, Args {});
        else
            EXPECT_EQ(inside, (Args {"/usr/bin/ssh", "-l", "user", "x=" + strOption}));
        EXPECT_EQ(strLog.empty(), !t.bDevice) << strLog;

        // A value holding any other token: that token's value goes where the
        // template puts it, and the value keeps the token as text.
        for (const TokenCase& other : tokens) {
            if (&other == &t)
                continue;
            RunCommandTokens holding = plain();
            holding.*t.pValue = std::string("<") + other.pszToken + ">";
            const std::string strParameters = std::string(t.pszToken) + " " + other.pszToken;
            EXPECT_EQ(expand(strParameters, holding, strLog),
                      (Args {"/usr/bin/ssh", std::string("<") + other.pszToken + ">", plain().*other.pValue}))
                << strParameters;
        }
    }

    // A description template that begins with "$port", and a port called
    // "-oProxyCommand=...": the description begins with "-".
    CAlertItem alert;
    alert.m_strPort = strOption;
    const AlertTexts texts = FillAlertTexts("Port $port down", "$port state changed to down.", "Normal", alert);
    RunCommandTokens values = plain();
    values.strDescription = texts.strDescription;
    std::string strLog;
    EXPECT_EQ(expand("$description 10.0.0.5", values, strLog), Args {});
    EXPECT_NE(strLog.find("the alert description \"-oProxyCommand=touch x state changed to down.\""), std::string::npos)
        << strLog;
    EXPECT_EQ(expand("\"--message=$description\"", values, strLog),
              (Args {"/usr/bin/ssh", "--message=-oProxyCommand=touch x state changed to down."}));
}

// A user "zalert" (uid 52123, password "Secret-1") and root with the
// password "Root-1", in private copies of the user and group databases that
// only this process sees; PAM checks them with the system's rules.
constexpr uid_t kTestUid = 52123;
constexpr const char* kTestHash =
    "$6$zandreltest$lSwG.2Gt2s1Z2uEcpD0x3QotN4ekNlh5gSDc/Tm6sBtV4.DGilDHdrr.3PwesXst.Z6FLOYJNt5I1j2ng2NKU0";

class RunAsUser : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root for a private mount namespace and a test user";
        ASSERT_EQ(unshare(CLONE_NEWNS), 0);
        ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
        chmod(m_dir.Str().c_str(), 0755);
        m_strHome = m_dir.Str() + "/home";
        std::filesystem::create_directory(m_strHome);
        ASSERT_EQ(chown(m_strHome.c_str(), kTestUid, kTestUid), 0);
        const std::string strRootHash = RootHash();
        PrivateCopy("/etc/passwd", "zalert:", "zalert:x:52123:52123::" + m_strHome + ":/bin/sh\n", "");
        PrivateCopy("/etc/group", "zalert:", "zalert:x:52123:\nzalertx:x:52124:zalert\n", "");
        PrivateCopy("/etc/shadow", "zalert:", std::string("zalert:") + kTestHash + ":19000:0:99999:7:::\n",
                    strRootHash);

        // The program records who it runs as, where, with what, in what
        // environment, and then lingers a moment.
        m_strProgram = m_dir.Str() + "/record.sh";
        std::ofstream(m_strProgram) << "#!/bin/sh\n"
                                       "out=$1; shift\n"
                                       "{ id -u; id -G; pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done;"
                                       " env | sort; grep ^Cap /proc/self/status; } > \"$out.tmp\"\n"
                                       "mv \"$out.tmp\" \"$out\"\n";
        chmod(m_strProgram.c_str(), 0755);
    }

    // The hash line of root, "Root-1", made with the same salt.
    static std::string RootHash()
    {
        return "root:$6$zandreltest$hi6eQ8cQ3amZgilFm/Vss3GbnFf45NCzdMPCVGuSyJ4UaG9FL05ZEltKyUF2FMvaunjZeuo3R9IORvdeIW"
               "Hmq1:19000:0:99999:7:::\n";
    }

    // Bind-mounts a copy of strFile without the lines that start with
    // strDrop or "root:" (when strRoot replaces it), with strAdd appended.
    void PrivateCopy(const std::string& strFile, const std::string& strDrop, const std::string& strAdd,
                     const std::string& strRoot)
    {
        const std::string strCopy = m_dir.Str() + "/" + std::filesystem::path(strFile).filename().string();
        std::ifstream in(strFile);
        std::ofstream out(strCopy);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(strDrop, 0) != 0 && (strRoot.empty() || line.rfind("root:", 0) != 0))
                out << line << "\n";
        out << strRoot << strAdd;
        out.close();
        ASSERT_EQ(mount(strCopy.c_str(), strFile.c_str(), nullptr, MS_BIND, nullptr), 0) << strFile;
        m_arrMounted.push_back(strFile);
    }

    void TearDown() override
    {
        for (const std::string& strFile : m_arrMounted)
            umount2(strFile.c_str(), MNT_DETACH);
    }

    RunCommandEntry Entry(const std::string& strOut, const std::string& strUser, const std::string& strPassword)
    {
        RunCommandEntry entry;
        entry.strProgram = m_strProgram;
        entry.strParameters = strOut + " $ip \"$name\" '$description'";
        entry.strUser = strUser;
        entry.strPassword = strPassword;
        return entry;
    }

    // The record of a program, once it is written (empty after the bound).
    static std::string Record(const std::string& strOut, std::chrono::milliseconds bound = kWaitLimit)
    {
        for (auto t0 = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - t0 < bound;) {
            if (std::filesystem::exists(strOut)) {
                std::ifstream in(strOut);
                std::stringstream s;
                s << in.rdbuf();
                return s.str();
            }
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }

    // Queues one alert for the command channel and runs one pass of it, in
    // this root service with the switch that lets entries without an account
    // run; gives what the pass logged.
    static std::string RunOnePass(ztest::CTestWorker& worker, std::unique_ptr<CAlertItem> pAlert)
    {
        CAlertLog& log = worker.m_frm.Alerts();
        {
            std::lock_guard lock(log.m_csAlerts);
            log.Queue(AlertChannel::Run).SetAt("1700000000.0", std::move(pAlert));
        }
        CScanAlertsRun channel;
        channel.m_ctx = worker.m_frm.Context();
        testing::internal::CaptureStdout();
        setenv(kRunAsRootSwitch, "1", 1);
        EXPECT_TRUE(channel.RunPass());
        unsetenv(kRunAsRootSwitch);
        return testing::internal::GetCapturedStdout();
    }

    // The processes whose parent is this one.
    static std::vector<std::string> Children()
    {
        std::vector<std::string> arrChildren;
        const std::string strSelf = std::to_string(getpid());
        for (const auto& e : std::filesystem::directory_iterator("/proc")) {
            std::ifstream in(e.path() / "status");
            for (std::string line; std::getline(in, line);)
                if (line.rfind("PPid:", 0) == 0 && line.substr(line.find_first_not_of(" \t", 5)) == strSelf)
                    arrChildren.push_back(e.path().filename().string());
        }
        return arrChildren;
    }

    ztest::CTempFolder m_dir {"zandrel-run"};
    std::vector<std::string> m_arrMounted;
    std::string m_strHome;
    std::string m_strProgram;
};

TEST_F(RunAsUser, RunsAsTheUserWithEachValueOneArgument)
{
    setenv("ZANDREL_SOMETHING", "of the service", 1);
    const std::string strOut = m_strHome + "/as-user";
    RunCommandEntry entry = Entry(strOut, "zalert", "Secret-1");
    entry.strDomain = "IGNORED";
    testing::internal::CaptureStdout();
    LaunchRunCommand(RunCommandArguments(entry, Tokens()), entry);
    EXPECT_TRUE(Children().empty()) << "the process in between is reaped at once";
    const std::string strRecord = Record(strOut);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_FALSE(strRecord.empty()) << "the program did not run";
    std::istringstream lines(strRecord);
    std::string strUid, strGroups, strCwd, strA, strB, strC;
    std::getline(lines, strUid);
    std::getline(lines, strGroups);
    std::getline(lines, strCwd);
    std::getline(lines, strA);
    std::getline(lines, strB);
    std::getline(lines, strC);
    EXPECT_EQ(strUid, "52123");
    EXPECT_EQ(strGroups, "52123 52124");
    EXPECT_EQ(strCwd, m_strHome);
    EXPECT_EQ(strA, "[10.0.0.5]");
    EXPECT_EQ(strB, "[sw\"; rm -rf]");
    EXPECT_EQ(strC, "[it's 'down' $name]");
    EXPECT_NE(strRecord.find("\nHOME=" + m_strHome + "\n"), std::string::npos) << strRecord;
    EXPECT_NE(strRecord.find("\nUSER=zalert\n"), std::string::npos) << strRecord;
    EXPECT_EQ(strRecord.find("ZANDREL_"), std::string::npos) << "the service's environment leaked:\n" << strRecord;
    EXPECT_TRUE(Children().empty());
}

TEST_F(RunAsUser, WithoutAccountRunsAsTheService)
{
    setenv("ZANDREL_SOMETHING", "of the service", 1);
    const std::string strOut = m_dir.Str() + "/as-service";
    RunCommandEntry entry = Entry(strOut, "", "");
    entry.strDomain = "CORP";         // a domain alone names no account
    setenv(kRunAsRootSwitch, "1", 1); // this test's service is root
    LaunchRunCommand(RunCommandArguments(entry, Tokens()), entry);
    unsetenv(kRunAsRootSwitch);
    const std::string strRecord = Record(strOut);
    ASSERT_FALSE(strRecord.empty()) << "the program did not run";
    EXPECT_EQ(strRecord.substr(0, strRecord.find('\n')), std::to_string(geteuid()));
    EXPECT_NE(strRecord.find("\n[sw\"; rm -rf]\n"), std::string::npos) << strRecord;
    EXPECT_NE(strRecord.find("\nZANDREL_SOMETHING=of the service\n"), std::string::npos) << strRecord;
    EXPECT_TRUE(Children().empty());
}

TEST_F(RunAsUser, AnAccountThatCannotBeUsedStartsNothingAndLogsOneLine)
{
    struct Case {
        const char* pszUser;
        const char* pszPassword;
        bool bAllowRoot;
        const char* pszReason;
    };
    const Case cases[] = {
        {"zalert", "Wrong-1", false, "(Authentication failure)"},
        {"zalert", "", false, "(no password)"},
        {"", "Secret-1", false, "(no user name)"},
        {"nosuchuser", "Secret-1", false, "(no such user)"},
        {"root", "Root-1", false, "(root, which needs ZANDREL_RUN_AS_ROOT=1)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string strOut = m_dir.Str() + "/refused-" + std::to_string(++n);
        RunCommandEntry entry = Entry(strOut, c.pszUser, c.pszPassword);
        entry.strDomain = "CORP";
        testing::internal::CaptureStdout();
        LaunchRunCommand(RunCommandArguments(entry, Tokens()), entry);
        const std::string strLog = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::count(strLog.begin(), strLog.end(), '\n'), 1) << strLog;
        EXPECT_NE(strLog.find("Alert command " + m_strProgram + " not started: the account \"" + std::string(c.pszUser)
                              + "\" cannot be used " + c.pszReason),
                  std::string::npos)
            << strLog;
        EXPECT_EQ(strLog.find(c.pszPassword[0] ? c.pszPassword : "\x01"), std::string::npos) << "password logged";
        EXPECT_EQ(Record(strOut, 500ms), "") << c.pszUser << " / " << c.pszPassword;
    }
    EXPECT_TRUE(Children().empty());
}

TEST_F(RunAsUser, RootRunsOnlyWhenTheConfigurationAllowsIt)
{
    setenv(kRunAsRootSwitch, "1", 1);
    const std::string strOut = m_dir.Str() + "/as-root";
    RunCommandEntry entry = Entry(strOut, "root", "Root-1");
    LaunchRunCommand(RunCommandArguments(entry, Tokens()), entry);
    unsetenv(kRunAsRootSwitch);
    const std::string strRecord = Record(strOut);
    ASSERT_FALSE(strRecord.empty()) << "the program did not run";
    EXPECT_EQ(strRecord.substr(0, strRecord.find('\n')), "0");
    EXPECT_NE(strRecord.find("\nUSER=root\n"), std::string::npos) << strRecord;
}

// A service run as root (this test's process) runs an entry without an
// account as root only when the configuration allows root.
TEST_F(RunAsUser, WithoutAccountARootServiceNeedsTheSwitch)
{
    const std::string strOut = m_dir.Str() + "/root-service";
    RunCommandEntry entry = Entry(strOut, "", "");
    testing::internal::CaptureStdout();
    LaunchRunCommand(RunCommandArguments(entry, Tokens()), entry);
    const std::string strLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(strLog.begin(), strLog.end(), '\n'), 1) << strLog;
    EXPECT_NE(strLog.find("Alert command " + m_strProgram
                          + " not started: the service runs as root, which needs ZANDREL_RUN_AS_ROOT=1"),
              std::string::npos)
        << strLog;
    EXPECT_EQ(Record(strOut, 500ms), "") << "started as root without the switch";
    EXPECT_TRUE(Children().empty());
}

// A pass of the channel starts the command of each accepting entry: one as
// the user (the domain left empty), one as the service, none for an entry
// whose filter refuses the alert; a command that is not started (a wrong
// password, a missing program) is logged in the channel's form.
TEST_F(RunAsUser, ChannelStartsTheAcceptingEntries)
{
    ztest::CTestWorker worker;
    CZandrelDoc& doc = worker.m_doc;
    doc.m_bRunAlerts = 1;
    const std::string strParameters = " $ip \"$name\" \"$date\" \"$alert\" '$description' $mac $mac";
    doc.m_arrRunCommands = {
        "as user;" + m_strProgram + ";" + m_strHome + "/user" + strParameters + ";zalert;;Secret-1;|3/Port*",
        "as service;" + m_strProgram + ";" + m_dir.Str() + "/service" + strParameters + ";;;;",
        "refused;" + m_strProgram + ";" + m_dir.Str() + "/refused" + strParameters + ";;;;|3/Device*",
        "wrong password;" + m_strProgram + ";" + m_dir.Str() + "/wrong;zalert;;Wrong-1;",
        "missing;/nonexistent/zandrel-alert;x;;;;",
    };
    doc.m_arrSeverityNames = {"Normal", "Low"};
    doc.m_arrAlertTitles.assign(15, "Port $port | $current");
    doc.m_arrAlertDescriptions.assign(15, "$severity: was $before");
    worker.ApplyDoc();
    auto p = std::make_unique<CAlertItem>();
    p->m_strKind = "State";
    p->m_strType = "Port State";
    p->m_strMac = "00AABB001122";
    p->m_strIp = "10.0.0.5";
    p->m_strName = "sw\" & evil";
    p->m_strPort = "7";
    p->m_nSeverity = 1;
    p->m_strBefore = "up";
    p->m_strCurrent = "down";
    // the entry without an account runs in this root service
    const std::string strLog = RunOnePass(worker, std::move(p));
    EXPECT_EQ(strLog,
              "Alert command not delivered (State) to " + m_strProgram
                  + ": the account \"zalert\" cannot be used (Authentication failure)\n"
                    "Alert command not delivered (State) to /nonexistent/zandrel-alert: the program could not be "
                    "started: No such file or directory\n");
    EXPECT_TRUE(Children().empty());
    const std::string strArgs = "[10.0.0.5]\n[sw\" & evil]\n[" + FormatDateTimeText(1700000000)
        + "]\n[Port 7 | down]\n[Low: was up]\n[00AABB001122]\n[$mac]\n";
    const std::string strUser = Record(m_strHome + "/user");
    EXPECT_EQ(strUser.rfind("52123\n", 0), 0u) << strUser;
    EXPECT_NE(strUser.find(strArgs), std::string::npos) << strUser;
    const std::string strService = Record(m_dir.Str() + "/service");
    EXPECT_EQ(strService.rfind(std::to_string(geteuid()) + "\n", 0), 0u) << strService;
    EXPECT_NE(strService.find(strArgs), std::string::npos) << strService;
    EXPECT_EQ(Record(m_dir.Str() + "/refused", 500ms), "");
}

// The real program: a port called "-oProxyCommand=..." in a description
// that begins with "$port" would have ssh run the proxy command. The entry
// is not started and one line says why; the entry that puts the description
// inside an argument runs with it as its text.
TEST_F(RunAsUser, APortNameNeverReachesTheProgramAsAnOption)
{
    if (::access("/usr/bin/ssh", X_OK) != 0)
        GTEST_SKIP() << "no /usr/bin/ssh";
    const std::string strTouched = m_dir.Str() + "/proxy-command-ran";
    ztest::CTestWorker worker;
    CZandrelDoc& doc = worker.m_doc;
    doc.m_bRunAlerts = 1;
    doc.m_arrRunCommands = {
        "ssh;/usr/bin/ssh;$description 127.0.0.1 true;;;;",
        "record;" + m_strProgram + ";" + m_dir.Str() + "/record \"--text=$description\";;;;",
    };
    doc.m_arrAlertDescriptions.assign(15, "$port state changed to $current.");
    worker.ApplyDoc();
    auto p = std::make_unique<CAlertItem>();
    p->m_strKind = "State";
    p->m_strType = "Port State";
    p->m_strPort = "-oProxyCommand=touch " + strTouched + " #";
    p->m_strCurrent = "down";
    const std::string strLog = RunOnePass(worker, std::move(p));
    const std::string strRecord = Record(m_dir.Str() + "/record");
    EXPECT_NE(strRecord.find("\n[--text=-oProxyCommand=touch " + strTouched + " # state changed to down.]\n"),
              std::string::npos)
        << strRecord;
    std::this_thread::sleep_for(1s); // ssh, had it started, would have run the proxy command by now
    EXPECT_FALSE(std::filesystem::exists(strTouched)) << "ssh ran the port name's proxy command";
    EXPECT_EQ(std::count(strLog.begin(), strLog.end(), '\n'), 1) << strLog;
    EXPECT_NE(strLog.find("Alert command /usr/bin/ssh not started: the alert description \"-oProxyCommand=touch"),
              std::string::npos)
        << strLog;
    EXPECT_TRUE(Children().empty());
}

// A service that is not root but holds the capabilities to switch users (as
// systemd gives them, ambient) and supplementary groups (one that reads the
// password hashes) leaves none of them to the program, whether it runs as
// the configured user or as the service's own account: either could
// otherwise become root or read what the service's group may read. The
// configured user keeps its own groups.
TEST_F(RunAsUser, ServiceCapabilitiesDoNotReachTheProgram)
{
    const std::string strOpen = m_dir.Str() + "/open";
    std::filesystem::create_directory(strOpen);
    chmod(strOpen.c_str(), 01777);
    const struct {
        const char* pszUser;
        const char* pszPassword;
        std::string strOut;
        const char* pszIds;
    } aCases[] = {
        {"zalert", "Secret-1", m_strHome + "/capabilities", "52123\n52123 52124\n"},
        {"", "", strOpen + "/capabilities", "52199\n52199\n"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(*c.pszUser ? "as the configured user" : "as the service's account");
        RunCommandEntry entry = Entry(c.strOut, c.pszUser, c.pszPassword);
        const std::vector<std::string> arrArgs = RunCommandArguments(entry, Tokens());
        pid_t pid = fork();
        if (pid == 0) {
            // The service: uid 52199 in the groups 52124 and "shadow" (42),
            // with CAP_SETUID and CAP_SETGID, ambient too.
            const uint32_t nCaps = (1u << CAP_SETUID) | (1u << CAP_SETGID);
            __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
            data[0].permitted = data[0].effective = data[0].inheritable = nCaps;
            const gid_t aGroups[] = {52124, 42};
            if (prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0) != 0 || setgroups(2, aGroups) != 0
                || setresgid(52199, 52199, 52199) != 0 || setresuid(52199, 52199, 52199) != 0
                || syscall(SYS_capset, &header, data) != 0
                || prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_SETUID, 0, 0) != 0
                || prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_SETGID, 0, 0) != 0)
                _exit(2);
            LaunchRunCommand(arrArgs, entry);
            _exit(0);
        }
        int nStatus = 0;
        ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
        ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << "the service's set-up failed";
        const std::string strRecord = Record(c.strOut);
        ASSERT_FALSE(strRecord.empty()) << "the program did not run";
        EXPECT_EQ(strRecord.rfind(c.pszIds, 0), 0u) << strRecord;
        for (const char* pszSet : {"CapInh", "CapPrm", "CapEff", "CapAmb"})
            EXPECT_NE(strRecord.find(std::string(pszSet) + ":\t0000000000000000\n"), std::string::npos)
                << pszSet << "\n"
                << strRecord;
    }
}

} // namespace
