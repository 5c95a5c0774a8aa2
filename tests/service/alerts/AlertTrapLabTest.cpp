// The trap channel's traps as the lab's snmptrapd logs them: SNMPv1 under
// the public experimental base and under the settings' enterprise with its
// community, and SNMPv3 from our engine id with the settings' user.
#include "service/alerts/AlertTrap.h"
#include "service/alerts/PayloadText.h"

#include "common/ZandrelDoc.h"
#include "service/core/SnmpRequester.h"
#include "tests/support/LabSession.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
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
        for (auto t0 = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - t0 < 5s;) {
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

    // One line per trap, holding each of its parts.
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
    const std::string strLog = TrapLog("Receive 91%");
    for (const auto& arrParts : kTraps) {
        bool bFound = false;
        std::istringstream lines(strLog);
        for (std::string line; !bFound && std::getline(lines, line);)
            bFound = std::all_of(arrParts.begin(), arrParts.end(),
                                 [&](const std::string& strPart) { return line.find(strPart) != std::string::npos; });
        EXPECT_TRUE(bFound) << arrParts.back() << "\n--- log:\n" << strLog;
    }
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

} // namespace
