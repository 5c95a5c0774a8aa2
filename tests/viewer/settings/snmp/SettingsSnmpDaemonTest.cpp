// Labels: daemon
// The Snmp area's timing numbers against the real service in its own
// network namespace: stepped by their arrows and saved; a stored value
// outside its range shown and saved at its nearest end; a save with the
// service stopped reported.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/snmp/SettingsSnmp.h"
#include "viewer/settings/SettingsWnd.h"

#include "common/records/ArchiveClasses.h"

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
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pWnd.get()));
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

TEST_F(SettingsSnmpDaemon, TimingNumbersAreSteppedSavedAndKeptInRange)
{
    {
        CSettingsSnmp& snmp = ShowSnmp();
        EXPECT_EQ(snmp.m_pTimeout->value(), 2000);
        EXPECT_EQ(snmp.m_pRetries->value(), 1);
        EXPECT_FALSE(m_pWnd->m_btnSave.isEnabled());
        // Typed digits do not change them; the arrows do.
        QTest::keyClicks(snmp.m_pTimeout, "5");
        EXPECT_EQ(snmp.m_pTimeout->value(), 2000);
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
        EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
        EXPECT_EQ(m_pDaemon->ServiceSettings([](const CZandrelDoc&) { return true; }).m_nSnmpTimeout, 10000);
    }
}

} // namespace
