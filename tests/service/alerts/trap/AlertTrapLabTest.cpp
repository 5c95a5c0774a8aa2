// The trap channel's traps as the lab's snmptrapd logs them: SNMPv1 under
// the public experimental base and under the settings' enterprise with its
// community, and SNMPv3 from our engine id with the settings' user.
#include "service/alerts/trap/AlertTrap.h"
#include "service/alerts/common/PayloadText.h"
#include "service/alerts/trap/ScanAlertsSnmp.h"

#include "common/settings/ZandrelDoc.h"
#include "platform/EventLog.h"
#include "service/snmp/SnmpRequester.h"
#include "tests/support/LabSession.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorker.h"
#include "tests/support/WaitLimit.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <mutex>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class AlertTrapLab : public testing::Test {
protected:
    static void SetUpTestSuite() { s_pLab = CLabSession::Start("trapd", s_strWhyNot); }
    static void TearDownTestSuite() { s_pLab.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(s_pLab, s_strWhyNot);
        m_pSnmp = std::make_unique<CSnmpRequester>([this] { return std::atomic_load(&m_pDoc); }, m_state.Str());
    }

    // Sends the alert's trap with the settings, as the channel does.
    bool Send(const CZandrelDoc& doc, const CAlertItem& alert, const std::string& strDescription)
    {
        std::atomic_store(&m_pDoc, std::make_shared<const CZandrelDoc>(doc));
        return SendAlertTrap(*m_pSnmp, doc, s_pLab->Var("LAB_TRAPD"), TrapSuffix(alert),
                             AlertPayloadText(alert.m_strIp, strDescription));
    }

    // The trap log once it holds strText (or after a bound).
    static std::string TrapLog(const std::string& strText)
    {
        std::string text;
        for (auto t0 = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - t0 < kWaitLimit;) {
            std::ifstream in(s_pLab->Var("LAB_TRAP_LOG"));
            std::stringstream s;
            s << in.rdbuf();
            text = s.str();
            if (text.find(strText) != std::string::npos)
                break;
            std::this_thread::sleep_for(100ms);
        }
        return text;
    }

    static std::unique_ptr<CLabSession> s_pLab;
    static std::string s_strWhyNot;
    ztest::CTempFolder m_state {"zandrel-trap"};
    std::shared_ptr<const CZandrelDoc> m_pDoc = std::make_shared<const CZandrelDoc>();
    std::unique_ptr<CSnmpRequester> m_pSnmp;
};

// Each trap is one line of the log, holding each of its parts.
void ExpectTraps(const std::string& strLog, const std::vector<std::vector<std::string>>& arrTraps)
{
    for (const auto& arrParts : arrTraps) {
        bool bFound = false;
        std::istringstream lines(strLog);
        for (std::string line; !bFound && std::getline(lines, line);)
            bFound = std::all_of(arrParts.begin(), arrParts.end(),
                                 [&](const std::string& strPart) { return line.find(strPart) != std::string::npos; });
        EXPECT_TRUE(bFound) << arrParts.back() << "\n--- log:\n" << strLog;
    }
}

std::unique_ptr<CLabSession> AlertTrapLab::s_pLab;
std::string AlertTrapLab::s_strWhyNot;

CAlertItem Alert(const char* pszKind, const char* pszType, const char* pszSource, const char* pszIp)
{
    CAlertItem alert;
    alert.m_strKind = pszKind;
    alert.m_strType = pszType;
    alert.m_strSource = pszSource;
    alert.m_strIp = pszIp;
    return alert;
}

TEST_F(AlertTrapLab, TrapsCarryTheIdentifierAndTheAddressAndDescription)
{
    CZandrelDoc doc;
    doc.m_nSnmpTimeout = 1000;
    doc.m_nSnmpRetries = 0;
    // The first-run settings: the public experimental base, community public,
    // whatever the version switches say.
    doc.m_bTrapV3 = 1;
    doc.m_strTrapCommunity = "unused";
    ASSERT_TRUE(Send(doc, Alert("State", "Port State", "00AABB001122/12", "10.0.0.5"), "Port 12 is down"));
    ASSERT_TRUE(Send(doc, Alert("Test Alert", "Test Message", "", "127.0.0.1"), "A test\r\nmessage"));

    // SNMPv1 under the settings' enterprise with its community.
    doc.m_bTrapEnterprise = 1;
    doc.m_bTrapV1 = 1;
    doc.m_bTrapV3 = 0;
    doc.m_strTrapCommunity = "alerts";
    doc.m_strTrapEnterpriseOid = ".1.3.6.1.4.1.99999";
    ASSERT_TRUE(Send(doc, Alert("State", "Device State", "00AABB001122", "10.0.0.6"), "Switch is down"));

    // SNMPv3 with the settings' user; the receiver knows it only under our engine id.
    doc.m_bTrapV3 = 1;
    doc.m_strSnmpV3User = "shaaes";
    doc.m_nSnmpV3Model = 3;
    doc.m_nSnmpV3Level = 3;
    doc.m_nSnmpV3AuthProtocol = 3;
    doc.m_nSnmpV3PrivProtocol = 4;
    doc.m_strSnmpV3AuthPassword = "shaaes-auth";
    doc.m_strSnmpV3PrivPassword = "shaaes-priv";
    ASSERT_TRUE(Send(doc, Alert("Threshold", "Receive Threshold", "00AABB001122/3", "10.0.0.7"), "Receive 91%"));

    const std::vector<std::vector<std::string>> kTraps = {
        {"TRAP1 TRAP, SNMP v1, community public from UDP: [10.77.0.1]",
         "enterprise .1.3.6.1.3 specific .12: .1.3.6.1.3.1.12 = STRING: \"10.0.0.5: Port 12 is down\""},
        {"SNMP v1, community public", ": .1.3.6.1.3 = STRING: \"127.0.0.1: A test  message\""},
        {"TRAP1 TRAP, SNMP v1, community alerts from UDP: [10.77.0.1]",
         "enterprise .1.3.6.1.4.1.99999 specific .0: .1.3.6.1.4.1.99999.1.0 = STRING: \"10.0.0.6: Switch is down\""},
        {"TRAP2, SNMP v3, user shaaes", ".1.3.6.1.6.3.1.1.4.1.0 = OID: .1.3.6.1.4.1.99999.2.3",
         ".1.3.6.1.4.1.99999.2.3 = STRING: \"10.0.0.7: Receive 91%\"",
         ".1.3.6.1.6.3.1.1.4.3.0 = OID: .1.3.6.1.4.1.99999"},
    };
    ExpectTraps(TrapLog("Receive 91%"), kTraps);
}

// A value longer than the field is cut between two characters.
TEST_F(AlertTrapLab, LongValueIsCutOnACharacterBoundary)
{
    CZandrelDoc doc;
    doc.m_nSnmpTimeout = 1000;
    doc.m_nSnmpRetries = 0;
    std::string strLong = "long";
    while (strLong.size() < 70000)
        strLong += "x\xC3\xA9\xE2\x82\xAC";
    // "10.0.0.104: long" is 16 bytes: 1,407 falls inside a character.
    ASSERT_TRUE(Send(doc, Alert("State", "Port State", "00AABB001122/4", "10.0.0.104"), strLong));
    const std::string strLog = TrapLog(".1.3.6.1.3.1.4 = ");
    // snmptrapd writes a value with bytes above 127 in hexadecimal.
    const std::string strMark = ".1.3.6.1.3.1.4 = Hex-STRING: ";
    const size_t nStart = strLog.find(strMark);
    ASSERT_NE(nStart, std::string::npos) << strLog.substr(0, 2000);
    std::istringstream in(strLog.substr(nStart + strMark.size()));
    std::string strValue;
    for (std::string strByte;
         in >> strByte && strByte.size() == 2 && std::isxdigit(strByte[0]) && std::isxdigit(strByte[1]);)
        strValue += static_cast<char>(std::stoi(strByte, nullptr, 16));
    const std::string strSent = "10.0.0.104: " + strLong;
    EXPECT_EQ(strValue.size(), 1405u);
    EXPECT_EQ(strValue, strSent.substr(0, 1405));
}

TEST_F(AlertTrapLab, AnIdentifierTooLongForTheFieldIsNotSent)
{
    CZandrelDoc doc;
    doc.m_bTrapEnterprise = 1;
    doc.m_strTrapEnterpriseOid = "1.3.6.1.4.1";
    for (int i = 0; i < 400; ++i)
        doc.m_strTrapEnterpriseOid += ".7";
    EXPECT_FALSE(Send(doc, Alert("State", "Device State", "00AABB001122", "10.0.0.8"), "too long"));
}

// The channel's passes: each alert to the managers whose filters accept it,
// and a test alert while the channel is switched off.
TEST_F(AlertTrapLab, ChannelSendsEachAlertToItsManagers)
{
    ztest::CTestWorker worker(1000, 0);
    CZandrelDoc& doc = worker.m_doc;
    doc.m_bTrapAlerts = 1;
    doc.m_bTrapEnterprise = 1;
    doc.m_bTrapV1 = 1;
    doc.m_strTrapCommunity = "channel";
    doc.m_strTrapEnterpriseOid = "1.3.6.1.4.1.4343";
    doc.m_arrTrapManagers = {s_pLab->Var("LAB_TRAPD") + "|3/Port*;3/Test*", "10.77.9.9|3/Device*", "trapd.example"};
    doc.m_arrSeverityNames = {"Normal", "Low"};
    doc.m_arrAlertDescriptions.assign(15, "$severity: $port $before to $current");
    worker.ApplyDoc();
    CAlertLog& log = worker.m_frm.Alerts();
    const auto queue = [&](const char* pszKey, const char* pszType, const char* pszSource) {
        auto p = Alert("State", pszType, pszSource, "10.0.0.9");
        p.m_nSeverity = 1;
        p.m_strPort = "uplink\n7";
        p.m_strBefore = "up";
        p.m_strCurrent = "down";
        std::lock_guard lock(log.m_csAlerts);
        log.Queue(AlertChannel::Trap).SetAt(pszKey, std::make_unique<CAlertItem>(p));
    };
    queue("100.0", "Port State", "00AABB001122/7");
    queue("100.1", "Device State", "00AABB001122"); // only for the dead manager
    CScanAlertsSnmp channel;
    channel.m_ctx = {&worker.m_frm, worker.m_pSnmp.get()};
    SetEventLogStdout(true);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(channel.RunPass()); // a datagram channel's pass takes both
    EXPECT_FALSE(channel.RunPass());
    doc.m_bTrapAlerts = 0;
    worker.ApplyDoc();
    worker.m_frm.TestTrapAlert();
    EXPECT_TRUE(channel.RunPass());
    // The manager that is no address fails three times: one line.
    const std::string strLogged = testing::internal::GetCapturedStdout();
    EXPECT_NE(strLogged.find("Alert trap not delivered (State) to trapd.example: the trap 1.3.6.1.4.1.4343.1.7 could "
                             "not be sent (SNMPv1)\n"),
              std::string::npos)
        << strLogged;
    EXPECT_EQ(strLogged.find("to trapd.example"), strLogged.rfind("to trapd.example")) << strLogged;
    const std::string strLog = TrapLog("127.0.0.1: Normal");
    ExpectTraps(strLog,
                {
                    {"community channel",
                     "enterprise .1.3.6.1.4.1.4343 specific .7: .1.3.6.1.4.1.4343.1.7 = STRING: "
                     "\"10.0.0.9: Low: uplink 7 up to down\""},
                    {"community channel", ": .1.3.6.1.4.1.4343 = STRING: \"127.0.0.1: Normal: "},
                });
    EXPECT_EQ(strLog.find(".1.3.6.1.4.1.4343.1.0"), std::string::npos) << strLog;
}

} // namespace
