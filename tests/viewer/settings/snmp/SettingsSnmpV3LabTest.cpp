// Labels: lab daemon
// SNMPv3 set up through the Snmp area as a user sets it up, against
// ZandrelSrv in the lab: the "SNMPv3 Options" pages (the SNMPv3-only
// switch of the discovery lab extras at 10.77.5.20, user "zandrel", SHA,
// AES128, the switch's network) and the area's Save with SNMPv3 on and
// public and communities off. With a wrong privacy password the next
// discovery pass does not find the switch; with the right one it does. The
// daemon's log never holds a password.
#include "tests/viewer/support/LabServer.h"
#include "tests/support/WaitLimit.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/SettingsPageTable.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/settings/kit/SettingsSheets.h"
#include "viewer/settings/snmp/SettingsSnmp.h"
#include "viewer/settings/snmp/SettingsSnmpNetworks.h"
#include "viewer/settings/snmp/SettingsSnmpVersion3.h"
#include "viewer/settings/SettingsWnd.h"
#include "viewer/widgets/IpAddressEdit.h"

#include "common/datafiles/ScanGroups.h"
#include "common/text/DecimalText.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

std::unique_ptr<CLabServer> g_pServer;
std::string g_strWhyNot;

constexpr const char* kAgent = "10.77.5.20"; // the SNMPv3-only switch

class SnmpV3Lab : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_pServer = CLabServer::Start(g_strWhyNot, [](FixtureServer& fixture) {
            CZandrelDoc& doc = fixture.m_settings;
            doc.m_arrDiscoveryNetworks = {std::string(kAgent) + "/255.255.255.255"};
            doc.m_nDevicesScanMinutes = 1;
            doc.m_bSnmpV3 = 0;
        });
        if (!g_pServer)
            return;
        const std::string strExtras = "bash '" + std::string(ZANDREL_SOURCE_DIR)
            + "/tests/service/scan/discovery/discovery_lab.sh' extras " + g_pServer->Lab().Id() + " >/dev/null 2>&1";
        if (std::system(strExtras.c_str()) != 0) {
            g_strWhyNot = "the discovery lab's SNMPv3 agents did not start";
            g_pServer.reset();
        }
    }
    static void TearDownTestSuite() { g_pServer.reset(); }

    void SetUp() override
    {
        ZANDREL_REQUIRE_LAB(g_pServer, g_strWhyNot);
        m_hub.SetServer(g_pServer->Target());
        ASSERT_TRUE(ReloadHubSettings(m_hub));
    }

    // "SNMPv3 Options" worked as a user works it, then OK.
    void SetVersion3(const char* pszPrivPassword)
    {
        const SheetSpec* pSpec = FindSheet(SettingsArea::Snmp, 1243);
        ASSERT_NE(pSpec, nullptr);
        std::vector<std::unique_ptr<CSettingsPage>> arrPages;
        for (const char* pszClass : pSpec->arrPages) {
            if (pszClass)
                arrPages.push_back(MakeSettingsPage(pszClass, m_context));
        }
        CSettingsSheet sheet("SNMPv3 Options", std::move(arrPages), pSpec->target, m_context);
        sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet, kWaitLimitMs));
        auto& params = dynamic_cast<CSettingsSnmpVersion3&>(*sheet.Page(0));
        for (const auto& [pField, pszText] :
             {std::pair {params.m_pUser, "zandrel"}, std::pair {params.m_pAuthPassword, "zandrel-auth"},
              std::pair {params.m_pPrivPassword, pszPrivPassword}}) {
            pField->selectAll();
            QTest::keyClicks(pField, pszText);
        }
        params.m_pAuthProtocol->setCurrentIndex(2);
        params.m_pPrivProtocol->setCurrentIndex(3);
        sheet.m_pTabs->setCurrentIndex(1);
        auto& networks = dynamic_cast<CSettingsSnmpNetworks&>(*sheet.Page(1));
        if (networks.m_pList->topLevelItemCount() == 0) {
            QTest::mouseClick(networks.m_pSpecific, Qt::LeftButton, {}, QPoint(6, networks.m_pSpecific->height() / 2));
            networks.m_pAddress->SetText("10.77.5.0");
            networks.m_pMask->SetText("255.255.255.0");
            QTest::mouseClick(networks.m_pAdd, Qt::LeftButton);
        }
        QTest::mouseClick(sheet.m_btnOk, Qt::LeftButton);
        EXPECT_FALSE(sheet.isVisible()) << "the sheet's save failed";
    }

    // The Snmp area: SNMPv3 on, public and communities off, Save.
    void SaveArea()
    {
        CSettingsWnd wnd(m_context);
        wnd.resize(1000, 650);
        wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd, kWaitLimitMs));
        QTest::mouseClick(wnd.m_arrAreaButtons[2], Qt::LeftButton);
        auto& snmp = dynamic_cast<CSettingsSnmp&>(*wnd.ShownPanel());
        for (const auto& [nBox, bOn] : {std::pair {1001, false}, std::pair {1002, false}, std::pair {1004, true}}) {
            if (snmp.Box(nBox)->isChecked() != bOn)
                QTest::mouseClick(snmp.Box(nBox), Qt::LeftButton, {}, QPoint(6, snmp.Box(nBox)->height() / 2));
        }
        m_arrMessages.clear();
        QTest::mouseClick(&wnd.m_btnSave, Qt::LeftButton);
        EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVED});
    }

    // Waits for a discovery pass that started after tAfter to end.
    bool WaitForPass(int64_t tAfter)
    {
        return QTest::qWaitFor(
            [&] {
                m_hub.LoadScanStatus();
                const ScannerStatus status = m_hub.ScanStatus()[size_t(ScanGroup::Devices)];
                return !status[2].empty() && ReadDecimal(status[2]) > tAfter;
            },
            kWaitLimitMs);
    }

    // What the database lists, for a failure's message.
    std::string Listed()
    {
        std::string strListed;
        for (const auto& [strKey, pDevice] : m_hub.CopyDevices()->m_map)
            strListed += std::string(strKey) + " " + pDevice->m_strIpList + " " + pDevice->m_strCommunity + "\n";
        return strListed;
    }

    bool DatabaseListsAgent()
    {
        if (!m_hub.LoadDatabase().bLoaded)
            return false;
        for (const auto& [strKey, pDevice] : m_hub.CopyDevices()->m_map) {
            if (pDevice->m_strIpList.find(kAgent) != std::string::npos && pDevice->m_strCommunity == "SNMP/V3")
                return true;
        }
        return false;
    }

    CDataHub m_hub;
    std::vector<unsigned> m_arrMessages;
    SettingsContext m_context {
        m_hub, {}, [this](QMessageBox::Icon, unsigned nText) { m_arrMessages.push_back(nText); }};
};

TEST_F(SnmpV3Lab, DiscoveryFindsTheAgentOnlyWithTheRightPasswords)
{
    SetVersion3("wrong-priv-1");
    SaveArea();
    const CZandrelDoc doc = g_pServer->Settings();
    EXPECT_EQ(doc.m_nSnmpV3AuthProtocol, 3);
    EXPECT_EQ(doc.m_nSnmpV3PrivProtocol, 4);
    EXPECT_EQ(doc.m_nSnmpV3Level, 3);
    EXPECT_EQ(doc.m_arrSnmpV3Networks, std::vector<std::string> {"10.77.5.0/255.255.255.0"});
    EXPECT_EQ(doc.m_bSnmpV3, 1);
    EXPECT_EQ(doc.m_bSnmpPublic, 0);
    // Wait out a whole pass with the wrong password (and the database
    // saves after it).
    ASSERT_TRUE(WaitForPass(int64_t(std::time(nullptr)) + 1));
    QTest::qWait(12000);
    EXPECT_FALSE(DatabaseListsAgent());

    ASSERT_TRUE(ReloadHubSettings(m_hub));
    SetVersion3("zandrel-priv");
    const int64_t tSaved = std::time(nullptr);
    ASSERT_TRUE(WaitForPass(tSaved));
    EXPECT_TRUE(QTest::qWaitFor([&] { return DatabaseListsAgent(); }, kWaitLimitMs))
        << Listed() << g_pServer->Daemon().Log();
    for (const char* pszSecret : {"zandrel-auth", "zandrel-priv", "wrong-priv-1"})
        EXPECT_EQ(g_pServer->Daemon().CountInLog(pszSecret), 0) << pszSecret;
}

} // namespace
