// Labels: daemon
// The test links of the four alert destination pages against the real
// service and real peers, all started by the test in its own network
// namespace: a Postfix server that holds the mail, snmptrapd on 127.0.0.2,
// a UDP listener on 127.0.0.3:514 and a script that records its
// arguments. Each sheet is worked as a user works it (pages filled,
// Apply), then its test link: the service delivers one test alert through
// that channel. With Apply pending the link asks for Apply and nothing is
// sent; with the service stopped it reports the failure.
#include "tests/service/alerts/email/PostfixServer.h"
#include "tests/support/WaitLimit.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/alerts/SettingsAlertsAccount.h"
#include "viewer/settings/alerts/SettingsAlertsDestinations.h"
#include "viewer/settings/SettingsPageTable.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/settings/kit/SettingsSheets.h"
#include "viewer/widgets/IpAddressEdit.h"
#include "viewer/widgets/LinkLabel.h"

#include "common/records/ArchiveClasses.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

// Waits (answering events) until fnDone holds; false after the bound.
bool WaitUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds bound)
{
    // The bound is checked only after fnDone has failed, so the condition is tried at least once
    // even with a bound of zero. A wait can run past the bound by about one pause plus the time
    // fnDone takes.
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!fnDone()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // qWait runs the event loop while it pauses, so windows and QProcess objects go on
        // working. A plain sleep would hold them up.
        QTest::qWait(100);
    }
    return true;
}

// A file that cannot be opened reads as empty, so a caller polling a log that is not there yet
// just finds no match and tries again.
QByteArray FileText(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsDestinationsDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the skips because it needs no outside program. An assertion or skip in
        // SetUp keeps googletest from running the test body, but TearDown still runs.
        RegisterViewerClasses();
        if (!CPostfixServer::Unavailable().empty())
            GTEST_SKIP() << CPostfixServer::Unavailable();
        for (const char* pszProgram : {"/usr/sbin/snmptrapd", "/usr/bin/python3"}) {
            if (::access(pszProgram, X_OK) != 0)
                GTEST_SKIP() << "needs " << pszProgram;
        }
        ASSERT_TRUE(m_dir.isValid());
        FixtureServer fixture;
        // Both SNMP settings are changed before StartedForTest is handed the fixture.
        fixture.m_settings.m_nSnmpTimeout = 1000;
        fixture.m_settings.m_nSnmpRetries = 1;
        // The test runs as root; the command entry names no account.
        ::setenv("ZANDREL_RUN_AS_ROOT", "1", 1);
        if (!(m_pDaemon = CTestDaemon::StartedForTest(&fixture)))
            return;
        // The peers start from this thread, in the daemon's namespace,
        // whose loopback is brought up first.
        ASSERT_EQ(std::system("ip link set lo up"), 0);
        // The same port is typed on the account page in the e-mail part of the test, so the two
        // numbers must change together.
        m_pPostfix = std::make_unique<CPostfixServer>(2820);
        ASSERT_TRUE(m_pPostfix->Started()) << "postfix did not start; see " << m_pPostfix->MailLog();
        // A failed assertion inside StartPeers leaves only StartPeers, and SetUp goes on to the
        // hub. The failure is still recorded as fatal, so the test body is not run.
        StartPeers();
        m_hub.SetServer(m_pDaemon->Target());
        ASSERT_TRUE(ReloadHubSettings(m_hub));
    }

    void TearDown() override
    {
        // This also runs after a skipped or failed SetUp, when a peer may never have been started,
        // hence the check of the state. Waiting after kill() lets the process end before its
        // QProcess is destroyed.
        for (QProcess* pPeer : {&m_trapd, &m_listener}) {
            if (pPeer->state() != QProcess::NotRunning) {
                pPeer->kill();
                pPeer->waitForFinished(5000);
            }
        }
    }

    void StartPeers()
    {
        const QString strDir = m_dir.path();
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before snmptrapd reads it. The format line makes each version 1 trap start with
        // TRAP1, the word the test looks for and counts.
        std::ofstream(QString(strDir + "/snmptrapd.conf").toStdString())
            << "disableAuthorization yes\nformat1 TRAP1 %P: %v\\n\n";
        // The environment is built by a lambda called on the spot. It keeps snmptrapd's own state
        // inside the temporary directory and has it load no MIB modules, so the host's setup has
        // no part in the result.
        m_trapd.setProcessEnvironment([&] {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("SNMP_PERSISTENT_DIR", strDir + "/trapd");
            env.insert("MIBS", "");
            return env;
        }());
        // -f keeps snmptrapd in the foreground, so it stays the process that TearDown kills. -C
        // with -c makes it read only the configuration written above. The address is the one
        // entered on the trap managers page.
        m_trapd.start("/usr/sbin/snmptrapd",
                      {"-f", "-C", "-c", strDir + "/snmptrapd.conf", "-On", "-Lf", TrapsLog(), "udp:127.0.0.2:162"});
        // The script makes its ".ready" file only after bind, so that file proves the port is
        // open. It writes unbuffered and ends each datagram with a newline, which lets the test
        // poll the file and count datagrams by lines.
        m_listener.start("/usr/bin/python3",
                         {"-c",
                          "import socket, sys\n"
                          "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                          "s.bind(('127.0.0.3', 514))\n"
                          "open(sys.argv[1] + '.ready', 'w').close()\n"
                          "with open(sys.argv[1], 'ab', 0) as f:\n"
                          "    while True:\n"
                          "        f.write(s.recv(4096) + b'\\n')\n",
                          Datagrams()});
        // waitForStarted only tells that the programs were launched. The two waits after it look
        // for signs from the peers themselves, because a UDP message sent before a peer has bound
        // its port would be lost.
        ASSERT_TRUE(m_trapd.waitForStarted(kWaitLimitMs));
        ASSERT_TRUE(m_listener.waitForStarted(kWaitLimitMs));
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(Datagrams() + ".ready"); }, kWaitLimit));
        ASSERT_TRUE(WaitUntil([&] { return FileText(TrapsLog()).contains("NET-SNMP version"); }, kWaitLimit))
            << FileText(TrapsLog()).toStdString();
        // The command records its arguments.
        std::ofstream(Script().toStdString())
            << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << Ran().toStdString() << "'\n";
        ::chmod(Script().toStdString().c_str(), 0755);
    }

    QString TrapsLog() const { return m_dir.path() + "/traps.log"; }
    QString Datagrams() const { return m_dir.path() + "/datagrams"; }
    QString Script() const { return m_dir.path() + "/record.sh"; }
    QString Ran() const { return m_dir.path() + "/ran"; }

    // The Alerts area's sheet that its link nOpener opens, shown.
    std::unique_ptr<CSettingsSheet> OpenSheet(int nOpener)
    {
        const SheetSpec* pSpec = FindSheet(SettingsArea::Alerts, nOpener);
        EXPECT_NE(pSpec, nullptr);
        std::vector<std::unique_ptr<CSettingsPage>> arrPages;
        // The list of a sheet's pages can hold null entries. They are passed over, so page indexes
        // in the sheet count only the pages that were made.
        for (const char* pszClass : pSpec->arrPages) {
            if (pszClass)
                arrPages.push_back(MakeSettingsPage(pszClass, m_context));
        }
        auto pSheet = std::make_unique<CSettingsSheet>(QString::fromStdString(LoadString(pSpec->nCaption)),
                                                       std::move(arrPages), pSpec->target, m_context);
        pSheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pSheet.get(), kWaitLimitMs));
        return pSheet;
    }

    // The destination page of the sheet, shown.
    static CSettingsAlertsDestinations& ShowDestinations(CSettingsSheet& sheet)
    {
        // The page is found by its type because its position differs between sheets: on the e-mail
        // sheet the account page comes first. Its tab is brought to the front so that its fields
        // and buttons can be clicked.
        for (int i = 0; i < sheet.PageCount(); ++i) {
            if (auto* pPage = dynamic_cast<CSettingsAlertsDestinations*>(sheet.Page(i))) {
                sheet.m_pTabs->setCurrentIndex(i);
                return *pPage;
            }
        }
        // The function returns a reference and so has no "not found" value. The exception ends the
        // test as failed.
        throw std::runtime_error("no destination page");
    }

    std::vector<unsigned> TestAnswer(CSettingsAlertsDestinations& page)
    {
        // Cleared first, so the result holds just the messages of this click. The list is read as
        // soon as the click returns, so the page must give its answer within the click and not
        // later from the event loop.
        m_arrMessages.clear();
        QTest::mouseClick(page.m_pTest, Qt::LeftButton);
        return m_arrMessages;
    }

    void Apply(CSettingsSheet& sheet)
    {
        QTest::mouseClick(sheet.m_btnApply, Qt::LeftButton);
        // A disabled Apply button means nothing is pending, which the test link requires before it
        // turns to the service.
        EXPECT_FALSE(sheet.m_btnApply->isEnabled());
    }

    // Declared first and so destroyed last: the directory outlives the peer processes that write
    // into it.
    QTemporaryDir m_dir;
    std::unique_ptr<CTestDaemon> m_pDaemon;
    std::unique_ptr<CPostfixServer> m_pPostfix;
    QProcess m_trapd;
    QProcess m_listener;
    CDataHub m_hub;
    std::vector<unsigned> m_arrMessages;
    // Stands after m_hub and m_arrMessages, which it uses. Its callback records the text's number
    // where a message box would otherwise wait for a user.
    SettingsContext m_context {
        m_hub, {}, [this](QMessageBox::Icon, unsigned nText) { m_arrMessages.push_back(nText); }};
};

// The four parts share one service, and each Apply adds its list to the settings saved by the
// parts before it, which the checks at the end rely on. The commands part must stay last because
// it stops the service.
TEST_F(SettingsDestinationsDaemon, EachTestLinkReachesItsChannelsPeer)
{
    const std::vector<unsigned> kSent {IDS_TEST_SENT};
    {
        SCOPED_TRACE("e-mail");
        auto pSheet = OpenSheet(1045);
        auto& account = dynamic_cast<CSettingsAlertsAccount&>(*pSheet->Page(0));
        for (const auto& [pField, pszText] :
             {std::pair {account.m_pServer, "127.0.0.1"}, std::pair {account.m_pPort, "2820"},
              std::pair {account.m_pSender, "zandrel@zandrel.test"}}) {
            // Selecting the old text first makes the typed text replace it instead of being added
            // to it.
            pField->selectAll();
            QTest::keyClicks(pField, pszText);
        }
        auto& page = ShowDestinations(*pSheet);
        QTest::keyClicks(page.m_pEdit, "ops@example.test");
        QTest::mouseClick(page.m_pAdd, Qt::LeftButton);
        EXPECT_EQ(TestAnswer(page), std::vector<unsigned> {IDS_APPLY_FIRST});
        Apply(*pSheet);
        EXPECT_EQ(TestAnswer(page), kSent);
        // The "sent" message is only the viewer's answer. The mail held by Postfix is what proves
        // delivery, so it is awaited separately.
        EXPECT_TRUE(WaitUntil([&] { return !m_pPostfix->HeldMails().empty(); }, kWaitLimit))
            << m_pDaemon->Log() << FileText(QString::fromStdString(m_pPostfix->MailLog())).toStdString();
        // The extra second gives a second mail time to arrive. Without it the count of one could
        // pass too early.
        QTest::qWait(1000);
        const std::vector<HeldMail> arrMails = m_pPostfix->HeldMails();
        EXPECT_EQ(arrMails.size(), 1u);
        // EXPECT_EQ does not stop the test, so the first mail is read only if there is one.
        if (!arrMails.empty()) {
            EXPECT_EQ(arrMails[0].arrRecipients, std::vector<std::string> {"ops@example.test"});
        }
    }
    {
        SCOPED_TRACE("trap managers");
        auto pSheet = OpenSheet(1046);
        auto& page = ShowDestinations(*pSheet);
        page.m_pAddress->SetText("127.0.0.2");
        QTest::mouseClick(page.m_pAdd, Qt::LeftButton);
        // Apply pending: nothing is sent.
        EXPECT_EQ(TestAnswer(page), std::vector<unsigned> {IDS_APPLY_FIRST});
        // That nothing was sent can only be shown by waiting: a trap sent by mistake gets two
        // seconds to reach the log.
        QTest::qWait(2000);
        EXPECT_FALSE(FileText(TrapsLog()).contains("TRAP1"));
        Apply(*pSheet);
        EXPECT_EQ(TestAnswer(page), kSent);
        EXPECT_TRUE(WaitUntil([&] { return FileText(TrapsLog()).contains("TRAP1"); }, kWaitLimit)) << m_pDaemon->Log();
        QTest::qWait(1000);
        EXPECT_EQ(FileText(TrapsLog()).count("TRAP1"), 1) << FileText(TrapsLog()).toStdString();
    }
    {
        SCOPED_TRACE("syslog listeners");
        auto pSheet = OpenSheet(1267);
        auto& page = ShowDestinations(*pSheet);
        page.m_pAddress->SetText("127.0.0.3");
        QTest::mouseClick(page.m_pAdd, Qt::LeftButton);
        Apply(*pSheet);
        EXPECT_EQ(TestAnswer(page), kSent);
        EXPECT_TRUE(WaitUntil([&] { return FileText(Datagrams()).contains("127.0.0.1"); }, kWaitLimit))
            << m_pDaemon->Log();
        QTest::qWait(1000);
        EXPECT_EQ(FileText(Datagrams()).count('\n'), 1);
    }
    {
        SCOPED_TRACE("commands");
        auto pSheet = OpenSheet(1297);
        auto& page = ShowDestinations(*pSheet);
        QTest::keyClicks(page.m_pEdit, "record");
        // Add opens the properties dialog and the click does not return until that closes, so the
        // work on the dialog is handed to WhileModal as a second function.
        EXPECT_TRUE(WhileModal([&] { QTest::mouseClick(page.m_pAdd, Qt::LeftButton); },
                               [this](QWidget& modal) {
                                   auto& dlg = dynamic_cast<QDialog&>(modal);
                                   // The fields are told apart by their accessible names and not
                                   // by their order. Fields with other names stay empty, which is
                                   // why the saved entry ends in empty parts.
                                   auto arrFields = dlg.findChildren<QLineEdit*>();
                                   for (QLineEdit* pField : arrFields) {
                                       if (pField->accessibleName() == "Run command")
                                           pField->setText(Script());
                                       else if (pField->accessibleName() == "Parameters")
                                           pField->setText("$ip");
                                   }
                                   dlg.accept();
                               }));
        Apply(*pSheet);
        EXPECT_EQ(TestAnswer(page), kSent);
        // The whole file is compared, so a further argument or an earlier second run would show up
        // too.
        EXPECT_TRUE(WaitUntil([&] { return FileText(Ran()) == "127.0.0.1\n"; }, kWaitLimit))
            << FileText(Ran()).toStdString() << m_pDaemon->Log();
        // The service stopped: the code is not accepted.
        ASSERT_TRUE(m_pDaemon->Stop());
        // Nothing is pending after the Apply above, so the link gets past that check and reaches
        // for the stopped service.
        EXPECT_EQ(TestAnswer(page), std::vector<unsigned> {IDS_TEST_FAILED});
    }
    const CZandrelDoc saved = m_pDaemon->ServiceSettings([](const CZandrelDoc&) { return true; });
    EXPECT_EQ(saved.m_arrEmailRecipients, std::vector<std::string> {"ops@example.test"});
    EXPECT_EQ(saved.m_arrTrapManagers, std::vector<std::string> {"127.0.0.2"});
    EXPECT_EQ(saved.m_arrSyslogListeners, std::vector<std::string> {"127.0.0.3"});
    // An entry is name, command, parameters, user, domain and password, each closed by ";". With
    // the last three empty, "$ip;" is followed by three more.
    EXPECT_EQ(saved.m_arrRunCommands, std::vector<std::string> {"record;" + Script().toStdString() + ";$ip;;;;"});
    EXPECT_EQ(saved.m_strSmtpServer, "127.0.0.1");
    EXPECT_EQ(saved.m_strSmtpPort, "2820");
}

} // namespace
