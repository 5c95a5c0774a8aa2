// The scan-device dialog's reading of the device-scan file, offscreen on a
// fixture folder: the step rows and outcome of each kind of entry, a file
// that is missing or damaged, and a withdrawal that fails.
#include "common/archive/ArchiveFile.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/resources/StringTable.h"
#include "viewer/monitor/itemdialogs/ScanDeviceDlg.h"
#include "tests/support/WaitLimit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace std::chrono_literals;

constexpr const char* kAddress = "10.77.2.1";
// One letter for each row picture, so that an expected dialog reads as a strip: {P, C, I, I, I} is
// the first step passed, the second under way and three not yet reached.
constexpr int I = SCAN_STEP_IDLE, C = SCAN_STEP_CURRENT, P = SCAN_STEP_PASSED, F = SCAN_STEP_FAILED;

// The tests play both sides of the exchange: WriteScan puts an entry into the folder as the
// service would, then a direct call of OnTimer makes the dialog read it. Nothing waits for the
// real timer, so the number of calls fixes the number of dots in the summary.
class ScanDeviceFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ViewerSettingsTarget target;
        target.strServerPath = Folder();
        // Nothing listens at this path, so a request to the service fails; the short retry wait
        // below keeps such a failure quick.
        target.strControlSocket = Folder() + "/no-service";
        target.strHandOffFolder = Folder() + "/handoff";
        target.retryWait = 1ms;
        m_hub.SetServer(target);
        m_dlg.m_fnMessage = [this](QMessageBox::Icon, unsigned nId) { m_arrMessages.push_back(nId); };
        // As after a Start the service took.
        m_dlg.m_state = CScanDeviceDlg::State::Scanning;
        // Has to be the key WriteScan uses, since an entry under another address leaves the dialog
        // unchanged.
        m_dlg.m_strAddress = kAddress;
    }

    std::string Folder() const { return m_folder.path().toStdString(); }

    // Replaces the entry of kAddress and writes the whole fixture again, so changes made to
    // m_fixture beforehand, such as its request list, reach the folder in the same step.
    void WriteScan(int nStep, bool bDone, const std::string& strMac = {})
    {
        auto pItem = std::make_unique<CScanDeviceItem>();
        pItem->m_nStep = nStep;
        pItem->m_bDone = bDone ? 1 : 0;
        pItem->m_strMac = strMac;
        m_fixture.m_deviceScans.SetAt(kAddress, std::move(pItem));
        m_fixture.WriteTo(Folder());
    }

    ScanStepImages Rows() const
    {
        ScanStepImages arr {};
        for (int nRow = 0; nRow < kScanSteps; ++nRow)
            arr[size_t(nRow)] = m_dlg.RowImage(nRow);
        return arr;
    }

    QTemporaryDir m_folder;
    FixtureServer m_fixture;
    CDataHub m_hub;
    // Declared after m_hub, which it is built on, so the hub is constructed first and destroyed
    // last.
    CScanDeviceDlg m_dlg {m_hub};
    std::vector<unsigned> m_arrMessages;
};

TEST_F(ScanDeviceFile, EachEntryGivesItsRowsAndOutcome)
{
    struct Case {
        int nStep;
        bool bDone;
        ScanStepImages arrRows;
        unsigned nOutcome; // 0: still running
    };
    // nStep is the number of steps passed. While the scan runs, the row at that index is current:
    // step 1 gives P, C, I, I, I. Once it is done, the rows from that index on have failed: step 2
    // gives P, P, F, F, F.
    const Case cases[] = {
        {0, false, {C, I, I, I, I}, 0},
        {1, false, {P, C, I, I, I}, 0},
        {0, true, {F, F, F, F, F}, IDS_SCAN_NO_SNMP},
        {2, true, {P, P, F, F, F}, IDS_SCAN_EXCLUDED},
        {4, true, {P, P, P, P, F}, IDS_SCAN_NOT_IN_DATABASE},
        {5, true, {P, P, P, P, P}, IDS_SCAN_ACTIVE},
        {9, true, {P, P, P, P, P}, IDS_SCAN_ACTIVE}, // beyond the last step: all passed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.nStep) + (c.bDone ? " done" : " running"));
        // A finished case leaves the dialog idle, so each round puts it back to scanning. Stop is
        // enabled by hand further down because OnStart, which would do it, is not called here.
        m_dlg.m_state = CScanDeviceDlg::State::Scanning;
        WriteScan(c.nStep, c.bDone, "0016E3000100");
        m_dlg.m_pStop->setEnabled(true);
        m_dlg.OnTimer();
        EXPECT_EQ(Rows(), c.arrRows);
        if (c.nOutcome == 0) {
            EXPECT_TRUE(m_dlg.Summary().endsWith(" ."));
            EXPECT_EQ(m_dlg.m_state, CScanDeviceDlg::State::Scanning);
            EXPECT_TRUE(m_dlg.m_pStop->isEnabled());
        } else {
            std::string strOutcome = LoadString(c.nOutcome);
            // Only the text for an active device has its $MAC placeholder filled in. Were the
            // placeholder gone from the string table, replace would throw and the test would fail.
            if (c.nOutcome == IDS_SCAN_ACTIVE)
                strOutcome.replace(strOutcome.find("$MAC"), 4, "0016E3000100");
            EXPECT_EQ(m_dlg.Summary().toStdString(), strOutcome);
            EXPECT_EQ(m_dlg.m_state, CScanDeviceDlg::State::Idle);
            EXPECT_FALSE(m_dlg.m_pStop->isEnabled());
        }
        EXPECT_TRUE(m_arrMessages.empty()); // not listed: nothing to withdraw
    }
    EXPECT_NE(m_dlg.Summary().toStdString().find("0016E3000100"), std::string::npos);
}

// A read that yields no entry must keep the rows and the state of the last good one, as the file
// may be absent or half written at any tick.
TEST_F(ScanDeviceFile, AMissingOrDamagedFileOnlyGrowsTheDots)
{
    WriteScan(1, false);
    m_dlg.OnTimer();
    const ScanStepImages arrBefore = Rows();
    const QString strBefore = m_dlg.Summary();

    std::remove((Folder() + "/Zandrel.dsm").c_str());
    m_dlg.OnTimer();
    {
        std::ofstream out(Folder() + "/Zandrel.dsm", std::ios::binary | std::ios::trunc);
        out << "\x05\x00\x00\x00garbled";
    }
    m_dlg.OnTimer();
    // One dot for each of the two ticks, the first with no file and the second with a garbled one.
    EXPECT_EQ(m_dlg.Summary(), strBefore + " . .");
    EXPECT_EQ(Rows(), arrBefore);
    EXPECT_EQ(m_dlg.m_state, CScanDeviceDlg::State::Scanning);

    // The entry of another address changes nothing either.
    m_fixture.m_deviceScans.RemoveAll();
    // A finished entry, which would end the scan if the dialog took it for its own.
    auto pOther = std::make_unique<CScanDeviceItem>();
    pOther->m_bDone = 1;
    m_fixture.m_deviceScans.SetAt("10.77.2.2", std::move(pOther));
    m_fixture.WriteTo(Folder());
    m_dlg.OnTimer();
    EXPECT_EQ(Rows(), arrBefore);
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(ScanDeviceFile, AWithdrawalTheServiceDoesNotTakeIsReported)
{
    // Set before WriteScan, which saves it with the entry. With the address listed, the finished
    // scan makes the dialog withdraw it, and that save fails for want of a service; the outcome is
    // shown and the dialog goes idle all the same.
    m_fixture.m_settings.m_arrScanDeviceRequests = {kAddress};
    WriteScan(3, true);
    m_dlg.OnTimer();
    EXPECT_EQ(m_dlg.Summary().toStdString(), LoadString(IDS_SCAN_NOT_DISCOVERED));
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVE_FAILED});
    EXPECT_EQ(m_dlg.m_state, CScanDeviceDlg::State::Idle);
}

TEST_F(ScanDeviceFile, AStartWhileAFinishedEntryIsThereShowsNoOutcomeUntilItGoes)
{
    m_dlg.m_state = CScanDeviceDlg::State::Idle;
    WriteScan(5, true, "0016E3000100"); // the outcome of an earlier request
    m_dlg.m_pAddress->setText(kAddress);
    m_dlg.OnStart(); // not listed: nothing to withdraw, and nothing requested yet
    // Clearing holds the new request back until the old entry has left the file; otherwise the
    // earlier outcome would pass for the new one.
    EXPECT_EQ(m_dlg.m_state, CScanDeviceDlg::State::Clearing);
    EXPECT_TRUE(m_arrMessages.empty());
    EXPECT_TRUE(m_dlg.m_pStop->isEnabled());
    m_dlg.OnTimer();
    m_dlg.OnTimer();
    EXPECT_EQ(m_dlg.Summary().toStdString(), LoadString(IDS_SCAN_WAIT) + " . .");
    // The old entry stands at step 5 and would give five passed rows; the strip of a fresh scan
    // shows that it was not used.
    EXPECT_EQ(Rows(), (ScanStepImages {C, I, I, I, I}));

    // The service dropped it: now the request goes out, which this folder
    // without a service refuses.
    m_fixture.m_deviceScans.RemoveAll();
    m_fixture.WriteTo(Folder());
    m_dlg.OnTimer();
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SCAN_DEVICE_FAILED});
    EXPECT_EQ(m_dlg.m_state, CScanDeviceDlg::State::Idle);
    EXPECT_TRUE(m_dlg.m_pStart->isEnabled());
    EXPECT_FALSE(m_dlg.m_timer.isActive());
}

TEST_F(ScanDeviceFile, ShotOfAScanInProgress)
{
    // SetUp sets the dialog's address but not the input field, which would be empty in the
    // picture.
    m_dlg.m_pAddress->setText(kAddress);
    WriteScan(2, false);
    m_dlg.OnTimer();
    m_dlg.OnTimer();
    m_dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg, kWaitLimitMs));
    EXPECT_EQ(Rows(), (ScanStepImages {P, P, C, I, I}));
    KeepShot(m_dlg, "scan-device-" + QGuiApplication::platformName());
}

} // namespace
