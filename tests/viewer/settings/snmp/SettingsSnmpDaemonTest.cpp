// Labels: daemon
// The Snmp area's timing numbers against the real service in its own
// network namespace: stepped by their arrows and saved; typed digits taken,
// a typed number outside the range brought to its end and the user told
// at the field; a stored value
// outside its range shown and saved at its nearest end; a save with the
// service stopped reported. A settings file holding community entries the
// service cannot read (as an older viewer wrote them from a community with
// ";" or "|"): skipped and logged, the file left as it is, and a save from
// the Communities page that refuses such a community.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/support/WaitLimit.h"
#include "tests/viewer/support/TestDaemon.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/SettingsPageTable.h"
#include "viewer/settings/kit/SettingsNumberBox.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/settings/snmp/SettingsSnmp.h"
#include "viewer/settings/snmp/SettingsSnmpCommunities.h"
#include "viewer/settings/SettingsWnd.h"

#include "common/records/ArchiveClasses.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SettingsSnmpDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        FixtureServer fixture;
        fixture.m_settings.m_nSnmpTimeout = 2000;
        fixture.m_settings.m_nSnmpRetries = 1;
        fixture.m_settings.m_bSnmpPublic = 1;
        if (!(m_pDaemon = CTestDaemon::StartedForTest(&fixture)))
            return;
        m_hub.SetServer(m_pDaemon->Target());
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        m_pWnd = std::make_unique<CSettingsWnd>(
            SettingsContext {m_hub, {}, [this](QMessageBox::Icon, unsigned nText) { m_arrMessages.push_back(nText); }});
        m_pWnd->resize(1000, 650);
    }

    CSettingsSnmp& ShowSnmp()
    {
        m_pWnd->hide();
        m_pWnd->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pWnd.get(), kWaitLimitMs));
        QTest::mouseClick(m_pWnd->m_arrAreaButtons[2], Qt::LeftButton);
        return dynamic_cast<CSettingsSnmp&>(*m_pWnd->ShownPanel());
    }

    static void Step(QSpinBox& number, Qt::Key key, int nTimes)
    {
        number.setFocus();
        for (int i = 0; i < nTimes; ++i)
            QTest::keyClick(&number, key);
    }

    std::unique_ptr<CTestDaemon> m_pDaemon;
    CDataHub m_hub;
    std::unique_ptr<CSettingsWnd> m_pWnd;
    std::vector<unsigned> m_arrMessages;
};

TEST_F(SettingsSnmpDaemon, TypedDigitsAreTakenAndBroughtIntoRange)
{
    if (!m_pDaemon)
        return;
    CSettingsSnmp& snmp = ShowSnmp();
    ASSERT_EQ(snmp.m_pTimeout->value(), 2000);
    // As the user does it: click into the field, select all, type, Tab on.
    const auto typeInto = [](QSpinBox& number, const char* pszDigits) {
        QTest::mouseClick(number.findChild<QLineEdit*>(), Qt::LeftButton);
        QTest::keyClick(&number, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&number, pszDigits);
    };
    typeInto(*snmp.m_pTimeout, "1500");
    EXPECT_EQ(snmp.m_pTimeout->value(), 1500);
    EXPECT_TRUE(m_pWnd->m_btnSave.isEnabled());
    QTest::keyClick(snmp.m_pTimeout, Qt::Key_Tab);
    EXPECT_EQ(snmp.m_pTimeout->value(), 1500);
    EXPECT_EQ(dynamic_cast<CSettingsNumberBox&>(*snmp.m_pTimeout).Note(), "");

    // Beyond the range: the end of the range, and the field says so.
    typeInto(*snmp.m_pRetries, "500");
    QTest::keyClick(snmp.m_pRetries, Qt::Key_Return);
    EXPECT_EQ(snmp.m_pRetries->value(), 100);
    EXPECT_EQ(snmp.m_pRetries->text(), "100");
    const QString strNote = dynamic_cast<CSettingsNumberBox&>(*snmp.m_pRetries).Note();
    EXPECT_TRUE(strNote.contains("500") && strNote.contains("100")) << strNote.toStdString();
    EXPECT_EQ(snmp.m_pRetries->accessibleDescription(), strNote);
    typeInto(*snmp.m_pTimeout, "20");
    QTest::keyClick(snmp.m_pTimeout, Qt::Key_Tab);
    EXPECT_EQ(snmp.m_pTimeout->value(), 1000);

    QTest::mouseClick(&m_pWnd->m_btnSave, Qt::LeftButton);
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVED});
    const CZandrelDoc saved =
        m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nSnmpRetries == 100; });
    EXPECT_EQ(saved.m_nSnmpTimeout, 1000);
    EXPECT_EQ(saved.m_nSnmpRetries, 100);

    // The Devices area's minutes take typed digits too.
    QTest::mouseClick(m_pWnd->m_arrAreaButtons[3], Qt::LeftButton);
    CSettingsAreaPanel& devices = *m_pWnd->ShownPanel();
    QSpinBox* pMinutes = devices.Number(1035);
    ASSERT_NE(pMinutes, nullptr);
    if (!pMinutes->isEnabled())
        QTest::mouseClick(devices.Box(1001), Qt::LeftButton);
    ASSERT_TRUE(pMinutes->isEnabled());
    typeInto(*pMinutes, "45");
    QTest::keyClick(pMinutes, Qt::Key_Tab);
    EXPECT_EQ(pMinutes->value(), 45);
    EXPECT_TRUE(m_pWnd->m_btnSave.isEnabled());
}

TEST_F(SettingsSnmpDaemon, TimingNumbersAreSteppedSavedAndKeptInRange)
{
    {
        CSettingsSnmp& snmp = ShowSnmp();
        EXPECT_EQ(snmp.m_pTimeout->value(), 2000);
        EXPECT_EQ(snmp.m_pRetries->value(), 1);
        EXPECT_FALSE(m_pWnd->m_btnSave.isEnabled());
        Step(*snmp.m_pTimeout, Qt::Key_Up, 1);
        Step(*snmp.m_pRetries, Qt::Key_Up, 1);
        EXPECT_EQ(snmp.m_pTimeout->value(), 3000);
        EXPECT_EQ(snmp.m_pRetries->value(), 2);
        EXPECT_TRUE(m_pWnd->m_btnSave.isEnabled());
        QTest::mouseClick(&m_pWnd->m_btnSave, Qt::LeftButton);
        EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVED});
        const CZandrelDoc saved =
            m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nSnmpTimeout == 3000; });
        EXPECT_EQ(saved.m_nSnmpTimeout, 3000);
        EXPECT_EQ(saved.m_nSnmpRetries, 2);
        EXPECT_EQ(saved.m_bSnmpPublic, 1);
    }
    {
        // Stored outside the ranges: shown at the ends, stored so by Save.
        CDataHub other;
        other.SetServer(m_pDaemon->Target());
        ASSERT_TRUE(other.ChangeSettings([](CZandrelDoc& doc) {
            doc.m_nSnmpTimeout = 20000;
            doc.m_nSnmpRetries = 0;
        }));
        m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nSnmpTimeout == 20000; });
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        CSettingsSnmp& snmp = ShowSnmp();
        EXPECT_EQ(snmp.m_pTimeout->value(), 10000);
        EXPECT_EQ(snmp.m_pRetries->value(), 1);
        QTest::mouseClick(snmp.Box(1001), Qt::LeftButton);
        QTest::mouseClick(snmp.Box(1001), Qt::LeftButton);
        m_arrMessages.clear();
        QTest::mouseClick(&m_pWnd->m_btnSave, Qt::LeftButton);
        EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVED});
        const CZandrelDoc saved =
            m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nSnmpTimeout == 10000; });
        EXPECT_EQ(saved.m_nSnmpTimeout, 10000);
        EXPECT_EQ(saved.m_nSnmpRetries, 1);
    }
    {
        // The service stopped: the save fails and says so.
        ASSERT_TRUE(m_pDaemon->Stop());
        CSettingsSnmp& snmp = ShowSnmp();
        Step(*snmp.m_pTimeout, Qt::Key_Down, 2);
        m_arrMessages.clear();
        QTest::mouseClick(&m_pWnd->m_btnSave, Qt::LeftButton);
        EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVE_SERVICE_STOPPED});
        EXPECT_EQ(m_pDaemon->ServiceSettings([](const CZandrelDoc&) { return true; }).m_nSnmpTimeout, 10000);
    }
}

TEST(SettingsSnmpCommunitiesDaemon, EntriesItCannotReadAreSkippedLoggedAndKept)
{
    RegisterViewerClasses();
    const std::vector<std::string> kStored = {
        "lan;READ ONLY|127.0.0.0/255.0.0.0;", // good
        "pub|lic;READ ONLY",                  // the community "pub|lic"
        "a;READ WRITE;READ ONLY",             // the community "a;READ WRITE"
        "wan;READ WRITE",                     // good
    };
    FixtureServer fixture;
    fixture.m_settings.m_bSnmpCommunities = 1;
    fixture.m_settings.m_arrSnmpCommunities = kStored;
    auto pDaemon = CTestDaemon::StartedForTest(&fixture);
    if (!pDaemon)
        return;
    const auto kSkipped = [](int nEntry) {
        return "SNMP community entry " + std::to_string(nEntry) + " of the settings cannot be read and is skipped";
    };
    EXPECT_TRUE(pDaemon->WaitForLog(kSkipped(2), 1, kWaitLimit)) << pDaemon->Log();
    EXPECT_TRUE(pDaemon->WaitForLog(kSkipped(3), 1, kWaitLimit)) << pDaemon->Log();
    EXPECT_EQ(pDaemon->CountInLog(kSkipped(1)) + pDaemon->CountInLog(kSkipped(4)), 0);
    // The log names the entry, never the community.
    EXPECT_EQ(pDaemon->CountInLog("pub|lic"), 0);
    // The file read back: every entry as it was stored.
    EXPECT_EQ(pDaemon->ServiceSettings([](const CZandrelDoc&) { return true; }).m_arrSnmpCommunities, kStored);

    // The page over the service: a community with "|" is refused, one with
    // blanks around it is added without them; OK hands the list over.
    CDataHub hub;
    hub.SetServer(pDaemon->Target());
    ASSERT_TRUE(ReloadHubSettings(hub));
    std::vector<unsigned> arrMessages;
    const SettingsContext context {
        hub, {}, [&arrMessages](QMessageBox::Icon, unsigned nText) { arrMessages.push_back(nText); }};
    std::vector<std::unique_ptr<CSettingsPage>> arrPages;
    arrPages.push_back(MakeSettingsPage("CSettingsSnmpCommunities", context));
    auto* pPage = dynamic_cast<CSettingsSnmpCommunities*>(arrPages[0].get());
    ASSERT_TRUE(pPage);
    CSettingsSheet sheet("SNMP Communities", std::move(arrPages), CSettingsSheet::Target::Document, context);
    sheet.show();
    ASSERT_EQ(pPage->m_pList->topLevelItemCount(), 4);
    for (const char* pszTyped : {"pub|lic", "  private "}) {
        pPage->m_pCommunity->setText(pszTyped);
        QTest::mouseClick(pPage->m_pAdd, Qt::LeftButton);
    }
    EXPECT_EQ(arrMessages, std::vector<unsigned> {IDS_ENTRY_SEPARATORS});
    QTest::mouseClick(sheet.m_btnOk, Qt::LeftButton);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    const CZandrelDoc saved =
        pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_arrSnmpCommunities.size() == 5; });
    // The entry without ";" comes back with one in front, as the page
    // shows it: no community, its text as the rights; never a query.
    EXPECT_EQ(saved.m_arrSnmpCommunities,
              (std::vector<std::string> {"lan;READ ONLY|127.0.0.0/255.0.0.0;", ";pub|lic;READ ONLY",
                                         "a;READ WRITE;READ ONLY", "wan;READ WRITE", "private;READ ONLY"}));
    // The new list is read: its unreadable entry is told of again.
    EXPECT_TRUE(pDaemon->WaitForLog(kSkipped(3), 2, kWaitLimit)) << pDaemon->Log();
}

} // namespace
