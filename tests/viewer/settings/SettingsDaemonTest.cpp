// Labels: daemon
// The settings window and a settings sheet against the real service,
// started by the test in its own network namespace on a fixture folder:
// the alert texts' upkeep hands settings over only when an entry differs,
// Save writes the shown panel's fields into the settings as read now, a
// failed save tells the user and changes nothing, and a sheet writes only
// the pages that were shown, in one hand-over.
#include "tests/viewer/settings/SettingsTestPage.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/alerts/SettingsAlertsCount.h"
#include "viewer/settings/alerts/SettingsAlertsState.h"
#include "viewer/settings/alerts/SettingsAlertsThreshold.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/widgets/LinkLabel.h"
#include "viewer/settings/SettingsWnd.h"

#include "common/records/ArchiveClasses.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <utility>

namespace {

using Change = CDataHub::SettingsChange;
using Message = std::pair<QMessageBox::Icon, unsigned>;

// Reads nCount strings with consecutive ids from nFirst on, so Defaults(IDS_SEVERITY_FIRST, 6)
// covers that id and the five after it. The tables must keep such a run without gaps.
std::vector<std::string> Defaults(unsigned nFirst, unsigned nCount)
{
    std::vector<std::string> arr;
    for (unsigned i = 0; i < nCount; ++i)
        arr.push_back(LoadString(nFirst + i));
    return arr;
}

// The order is scan, bars, email, trap, syslog, run. AlertSwitches below reads the fields back in
// the same order, so a change to one must be made in both, or the arrays the tests compare no
// longer match.
void SetAlertSwitches(CZandrelDoc& doc, const std::array<int32_t, 6>& arrOn)
{
    doc.m_bAlertsScan = arrOn[0];
    doc.m_bAlertBars = arrOn[1];
    doc.m_bEmailAlerts = arrOn[2];
    doc.m_bTrapAlerts = arrOn[3];
    doc.m_bSyslogAlerts = arrOn[4];
    doc.m_bRunAlerts = arrOn[5];
}

std::array<int32_t, 6> AlertSwitches(const CZandrelDoc& doc)
{
    return {doc.m_bAlertsScan, doc.m_bAlertBars,    doc.m_bEmailAlerts,
            doc.m_bTrapAlerts, doc.m_bSyslogAlerts, doc.m_bRunAlerts};
}

// Each test works with its own service, a hub that talks to it and a settings window on that hub.
// Messages are recorded as pairs of icon and text id in place of being shown, so a test can
// compare exactly what the user would have been told.
class SettingsDaemon : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterViewerClasses();
        FixtureServer fixture;
        // A mixture of on and off, so that both directions of a switch can be seen. The numbers
        // below are starting values that later tests check against: 30 minutes is a ticked box and
        // 0 days a clear one.
        SetAlertSwitches(fixture.m_settings, {1, 0, 0, 1, 0, 0});
        fixture.m_settings.m_nDevicesScanMinutes = 30;
        fixture.m_settings.m_nDevicesKeepDays = 0;
        fixture.m_settings.m_nSnmpTimeout = 2000;
        // Without a service the setup ends here, before the hub is given a server and before the
        // window is made.
        if (!(m_pDaemon = CTestDaemon::StartedForTest(&fixture)))
            return;
        m_hub.SetServer(m_pDaemon->Target());
        ASSERT_TRUE(ReloadHubSettings(m_hub));
        m_pWnd = std::make_unique<CSettingsWnd>(SettingsContext {
            m_hub, {}, [this](QMessageBox::Icon icon, unsigned nText) { m_arrMessages.emplace_back(icon, nText); }});
        m_pWnd->resize(1000, 650);
    }

    // Hides first, so that each call is a new show. The window checks the alert texts when it is
    // shown, which lets one test run that check several times on the same window.
    void ShowWindow()
    {
        m_pWnd->hide();
        m_pWnd->show();
    }

    // Clicks the area's button as a user would and returns the panel this brought up; the tests
    // use 3 for devices and 5 for alerts. The panel belongs to the window.
    CSettingsAreaPanel& ShowArea(int nArea)
    {
        QTest::mouseClick(m_pWnd->m_arrAreaButtons[size_t(nArea)], Qt::LeftButton);
        return *m_pWnd->ShownPanel();
    }

    // The service's own settings file as it is now.
    QByteArray ServiceFile() const
    {
        // Gives an empty array if the file cannot be opened. It goes through m_pDaemon, so it must
        // not be called once that has been reset.
        QFile file(QString::fromStdString(m_pDaemon->State() + "/Zandrel.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Which file that is: a hand-over the service took puts a new one in
    // its place, even with the same bytes.
    ino_t ServiceFileId() const
    {
        // The word struct is needed, because a function of the same name hides the type. If the
        // file cannot be looked up the id is 0.
        struct stat st { };
        return ::stat((m_pDaemon->State() + "/Zandrel.ini").c_str(), &st) == 0 ? st.st_ino : 0;
    }

    // For sheets a test opens without the window. Their messages go into the same m_arrMessages.
    SettingsContext Context()
    {
        return {m_hub, {}, [this](QMessageBox::Icon icon, unsigned nText) { m_arrMessages.emplace_back(icon, nText); }};
    }

    // Declared first and so destroyed last: the window and the hub are gone before the service
    // they talk to.
    std::unique_ptr<CTestDaemon> m_pDaemon;
    CDataHub m_hub;
    std::unique_ptr<CSettingsWnd> m_pWnd;
    std::vector<Message> m_arrMessages;
};

TEST_F(SettingsDaemon, AlertTextsAreBroughtInLineWithOneHandOverOnlyWhenAnEntryDiffers)
{
    const std::vector<std::string> arrSeverities = Defaults(IDS_SEVERITY_FIRST, 6);
    const std::vector<std::string> arrTitles = Defaults(IDS_ALERT_TITLE_FIRST, 15);
    const std::vector<std::string> arrDescriptions = Defaults(IDS_ALERT_DESCRIPTION_FIRST, 15);
    // Fifteen defaults and five entries of the user's own. The upkeep looks after the first 15 and
    // has to leave whatever follows them alone.
    std::vector<std::string> arrTwenty = arrTitles;
    for (int i = 0; i < 5; ++i)
        arrTwenty.push_back("extra " + std::to_string(i));
    std::vector<std::string> arrSixteen = arrTitles;
    // Entry 0 differs from its default and a 16th title is added. Expected afterwards: entry 0 is
    // the default again and "My own title" is still the last one.
    arrSixteen[0] = "Device seen";
    arrSixteen.push_back("My own title");
    std::vector<std::string> arrExpectedSixteen = arrTitles;
    arrExpectedSixteen.push_back("My own title");
    std::vector<std::string> arrPortChanged = arrTwenty;
    arrPortChanged[3] = "x";

    const struct {
        const char* pszCase;
        std::vector<std::string> arrSeverities, arrTitles, arrDescriptions;
        Change expected;
        std::vector<std::string> arrTitlesAfter;
    } kCases[] = {
        {"20 titles, the first 15 the defaults", arrSeverities, arrTwenty, arrDescriptions, Change::NoChange,
         arrTwenty},
        {"entry 3 holds x", arrSeverities, arrPortChanged, arrDescriptions, Change::Saved, arrTwenty},
        {"empty lists", {}, {}, {}, Change::Saved, arrTitles},
        {"a 16th title", arrSeverities, arrSixteen, arrDescriptions, Change::Saved, arrExpectedSixteen},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        // Puts the case's lists into the service first, so that the show further down finds them
        // as if they had been stored long ago.
        ASSERT_TRUE(m_hub.ChangeSettings([&](CZandrelDoc& doc) {
            doc.m_arrSeverityNames = c.arrSeverities;
            doc.m_arrAlertTitles = c.arrTitles;
            doc.m_arrAlertDescriptions = c.arrDescriptions;
        }));
        // The function given here describes the state to look for. The titles are still asserted
        // on the result, since a service that did not get there would make the rest of the case
        // pointless.
        const CZandrelDoc prepared =
            m_pDaemon->ServiceSettings([&](const CZandrelDoc& doc) { return doc.m_arrAlertTitles == c.arrTitles; });
        ASSERT_EQ(prepared.m_arrAlertTitles, c.arrTitles);
        const QByteArray before = ServiceFile();
        // Both are taken after the prepared lists have arrived. Taken earlier, the preparing
        // hand-over itself would change the file and look like one made by the upkeep.
        const ino_t nBefore = ServiceFileId();

        ShowWindow();
        // Empty until an upkeep has run, so this is asserted before the value is used.
        ASSERT_TRUE(m_pWnd->LastUpkeep());
        EXPECT_EQ(*m_pWnd->LastUpkeep(), c.expected);
        const CZandrelDoc after = m_pDaemon->ServiceSettings(
            [&](const CZandrelDoc& doc) { return doc.m_arrAlertTitles == c.arrTitlesAfter; });
        EXPECT_EQ(after.m_arrAlertTitles, c.arrTitlesAfter);
        // In all four cases these two lists end as the defaults, also where they started empty.
        EXPECT_EQ(after.m_arrSeverityNames, arrSeverities);
        EXPECT_EQ(after.m_arrAlertDescriptions, arrDescriptions);
        if (c.expected == Change::NoChange) {
            EXPECT_EQ(ServiceFile(), before);
            // Equal bytes alone would not do, since a needless hand-over writes the same content
            // again. The unchanged file id shows that there was none.
            EXPECT_EQ(ServiceFileId(), nBefore);
        } else {
            EXPECT_NE(ServiceFileId(), nBefore);
        }
        // What the panels show is what the service holds now.
        EXPECT_EQ(m_hub.CopySettings()->m_arrAlertTitles, c.arrTitlesAfter);
    }
    // The upkeep works silently, whether it saved or not.
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(SettingsDaemon, SaveWithAlertsShownWritesTheSixSwitchesIntoTheSettingsAsReadNow)
{
    ShowWindow();
    CSettingsAreaPanel& alerts = ShowArea(5);
    EXPECT_EQ(alerts.Area(), SettingsArea::Alerts);
    EXPECT_FALSE(m_pWnd->m_btnSave.isEnabled());
    // Each of the six boxes is clicked once, so {1, 0, 0, 1, 0, 0} becomes {0, 1, 1, 0, 1, 1}. The
    // expected array below is the exact opposite of the fixture's.
    for (int nBox : {1001, 1002, 1004, 1014, 1144, 1143})
        QTest::mouseClick(alerts.Box(nBox), Qt::LeftButton);
    EXPECT_TRUE(m_pWnd->m_btnSave.isEnabled());

    // Another viewer changes the SNMP time-out meanwhile.
    CDataHub other;
    other.SetServer(m_pDaemon->Target());
    ASSERT_TRUE(other.ChangeSettings([](CZandrelDoc& doc) { doc.m_nSnmpTimeout = 4321; }));
    // Waits until the service has the new value. Otherwise the Save below could read the settings
    // before the other viewer's change is in them.
    m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nSnmpTimeout == 4321; });

    QTest::mouseClick(&m_pWnd->m_btnSave, Qt::LeftButton);
    EXPECT_EQ(m_arrMessages, (std::vector<Message> {{QMessageBox::Information, IDS_SETTINGS_SAVED}}));
    EXPECT_FALSE(m_pWnd->m_btnSave.isEnabled());
    const std::array<int32_t, 6> arrExpected {0, 1, 1, 0, 1, 1};
    const CZandrelDoc saved =
        m_pDaemon->ServiceSettings([&](const CZandrelDoc& doc) { return AlertSwitches(doc) == arrExpected; });
    EXPECT_EQ(AlertSwitches(saved), arrExpected);
    // The window's hub was loaded when the time-out was 2000. Saving that copy as a whole would
    // bring 2000 back; 4321 survives because Save puts the panel's fields into freshly read
    // settings.
    EXPECT_EQ(saved.m_nSnmpTimeout, 4321);
    EXPECT_EQ(saved.m_nDevicesScanMinutes, 30);
}

TEST_F(SettingsDaemon, SaveWithDevicesShownStoresZeroMinutesForAClearBox)
{
    ShowWindow();
    CSettingsAreaPanel& devices = ShowArea(3);
    // The boxes are derived from the numbers: 30 minutes ticks the first one, 0 days leaves the
    // second clear and its number disabled.
    ASSERT_TRUE(devices.Box(1001)->isChecked());
    EXPECT_EQ(devices.Number(1035)->value(), 30);
    EXPECT_FALSE(devices.Box(1002)->isChecked());
    EXPECT_FALSE(devices.Number(1036)->isEnabled());

    QTest::mouseClick(devices.Box(1001), Qt::LeftButton); // clear: no minutes
    EXPECT_FALSE(devices.Number(1035)->isEnabled());
    QTest::mouseClick(devices.Box(1002), Qt::LeftButton); // ticked: 10 days
    // The stored value is 0, which a ticked box cannot stand for, so ticking offers 10.
    EXPECT_EQ(devices.Number(1036)->value(), 10);
    QTest::mouseClick(&m_pWnd->m_btnSave, Qt::LeftButton);
    EXPECT_EQ(m_arrMessages, (std::vector<Message> {{QMessageBox::Information, IDS_SETTINGS_SAVED}}));
    EXPECT_FALSE(m_pWnd->m_btnSave.isEnabled());
    const CZandrelDoc saved =
        m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nDevicesKeepDays == 10; });
    // A clear box is stored as 0 minutes, whatever its disabled number was.
    EXPECT_EQ(saved.m_nDevicesScanMinutes, 0);
    EXPECT_EQ(saved.m_nDevicesKeepDays, 10);
    // The switches belong to another area's panel, and saving this one leaves them as the fixture
    // set them.
    EXPECT_EQ(AlertSwitches(saved), (std::array<int32_t, 6> {1, 0, 0, 1, 0, 0}));
}

TEST_F(SettingsDaemon, SaveWithTheServiceStoppedTellsAndLeavesItsFileAlone)
{
    ShowWindow();
    CSettingsAreaPanel& alerts = ShowArea(5);
    QTest::mouseClick(alerts.Box(1002), Qt::LeftButton);
    // Stopped after the edit and before the click, so the save is what fails. The file is read
    // only after the stop, when the service can no longer write to it.
    ASSERT_TRUE(m_pDaemon->Stop());
    const QByteArray before = ServiceFile();
    const auto pHeld = m_hub.CopySettings();

    QTest::mouseClick(&m_pWnd->m_btnSave, Qt::LeftButton);
    EXPECT_EQ(m_arrMessages, (std::vector<Message> {{QMessageBox::Critical, IDS_SETTINGS_SAVE_SERVICE_STOPPED}}));
    EXPECT_TRUE(m_pWnd->m_btnSave.isEnabled()); // ready for another try
    EXPECT_EQ(ServiceFile(), before);
    // Compares the pointers, not the contents: the hub still holds the very same settings object,
    // so the failed save did not put the edited one in its place.
    EXPECT_EQ(m_hub.CopySettings(), pHeld);
    EXPECT_TRUE(alerts.Box(1002)->isChecked()); // the edit stays on the panel
}

TEST_F(SettingsDaemon, ASheetWritesOnlyThePagesShownInOneHandOver)
{
    const SettingsContext context = Context();
    // Builds a sheet of two pages, each tied to one field, and gives back plain pointers to them.
    // These are taken before the vector is moved; the move hands over ownership but leaves the
    // pages where they are, so the pointers last as long as the sheet.
    auto MakeSheet = [&context](CSettingsTestPage*& pFirst, CSettingsTestPage*& pSecond) {
        std::vector<std::unique_ptr<CSettingsPage>> arrPages;
        arrPages.push_back(std::make_unique<CSettingsTestPage>("Retries", &CZandrelDoc::m_nSnmpRetries));
        arrPages.push_back(std::make_unique<CSettingsTestPage>("Time-out", &CZandrelDoc::m_nSnmpTimeout));
        pFirst = static_cast<CSettingsTestPage*>(arrPages[0].get());
        pSecond = static_cast<CSettingsTestPage*>(arrPages[1].get());
        return std::make_unique<CSettingsSheet>("Two Pages", std::move(arrPages), CSettingsSheet::Target::Document,
                                                context);
    };

    // Page 1 only: page 2 is neither loaded nor applied, and its field keeps
    // the value another viewer saved after the sheet opened.
    CSettingsTestPage* pFirst = nullptr;
    CSettingsTestPage* pSecond = nullptr;
    auto pSheet = MakeSheet(pFirst, pSecond);
    pSheet->show();
    // A page is loaded when it is first shown, and the sheet opens on the first tab.
    EXPECT_EQ(pFirst->m_nLoads, 1);
    EXPECT_EQ(pSecond->m_nLoads, 0);
    EXPECT_FALSE(pSheet->m_btnApply->isEnabled());
    pFirst->m_pValue->setValue(7);
    EXPECT_TRUE(pSheet->m_btnApply->isEnabled());
    CDataHub other;
    other.SetServer(m_pDaemon->Target());
    ASSERT_TRUE(other.ChangeSettings([](CZandrelDoc& doc) { doc.m_nSnmpTimeout = 3333; }));
    QTest::mouseClick(pSheet->m_btnOk, Qt::LeftButton);
    EXPECT_EQ(pSheet->result(), QDialog::Accepted);
    EXPECT_EQ(pFirst->m_nApplies, 1);
    EXPECT_EQ(pSecond->m_nApplies, 0);
    CZandrelDoc saved = m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nSnmpRetries == 7; });
    EXPECT_EQ(saved.m_nSnmpRetries, 7);
    // The second page was not shown, so its field comes from the settings as read at OK: 3333 from
    // the other viewer, not the 2000 known when the sheet opened.
    EXPECT_EQ(saved.m_nSnmpTimeout, 3333);

    // A page that refuses to be left keeps its tab; both pages shown: Apply
    // writes both, then is disabled until the next change.
    pSheet = MakeSheet(pFirst, pSecond);
    pSheet->show();
    EXPECT_EQ(pFirst->m_pValue->value(), 7);
    pFirst->m_bMayLeave = false;
    pSheet->m_pTabs->setCurrentIndex(1);
    // The tab change is taken back when the page refuses, and the second page is not loaded by the
    // attempt.
    EXPECT_EQ(pSheet->m_pTabs->currentIndex(), 0);
    EXPECT_EQ(pSecond->m_nLoads, 0);
    pFirst->m_bMayLeave = true;
    pSheet->m_pTabs->setCurrentIndex(1);
    EXPECT_EQ(pSecond->m_nLoads, 1);
    EXPECT_EQ(pSecond->m_pValue->value(), 3333);
    pSecond->m_pValue->setValue(1500);
    // Unlike OK, Apply leaves the sheet open. Page 1 is written as well, with its unchanged 7.
    QTest::mouseClick(pSheet->m_btnApply, Qt::LeftButton);
    EXPECT_FALSE(pSheet->m_btnApply->isEnabled());
    EXPECT_TRUE(pSheet->isVisible());
    saved = m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nSnmpTimeout == 1500; });
    EXPECT_EQ(saved.m_nSnmpRetries, 7);
    EXPECT_EQ(saved.m_nSnmpTimeout, 1500);
    EXPECT_TRUE(m_arrMessages.empty());
}

TEST_F(SettingsDaemon, AFailedSheetSaveTellsAndKeepsTheSheetOpenWithItsEdits)
{
    const SettingsContext context = Context();
    std::vector<std::unique_ptr<CSettingsPage>> arrPages;
    arrPages.push_back(std::make_unique<CSettingsTestPage>("Retries", &CZandrelDoc::m_nSnmpRetries));
    auto* pPage = static_cast<CSettingsTestPage*>(arrPages[0].get());
    CSettingsSheet sheet("One Page", std::move(arrPages), CSettingsSheet::Target::Document, context);
    sheet.show();
    pPage->m_pValue->setValue(9);
    // The edit is made while the service still runs, so the failure comes from the save alone. The
    // sheet then has to stay open with its 9 and with Apply enabled, or the user would lose the
    // edit.
    ASSERT_TRUE(m_pDaemon->Stop());
    const QByteArray before = ServiceFile();
    QTest::mouseClick(sheet.m_btnOk, Qt::LeftButton);
    EXPECT_EQ(m_arrMessages, (std::vector<Message> {{QMessageBox::Critical, IDS_SETTINGS_SAVE_SERVICE_STOPPED}}));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(pPage->m_pValue->value(), 9);
    EXPECT_TRUE(sheet.m_btnApply->isEnabled());
    EXPECT_EQ(ServiceFile(), before);

    // The folder gone as well: the fresh read fails, nothing is written.
    m_pDaemon.reset();
    QTest::mouseClick(sheet.m_btnOk, Qt::LeftButton);
    // The count alone is checked: this second failure is told as well, after the one above.
    EXPECT_EQ(m_arrMessages.size(), 2u);
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(SettingsDaemon, AlertsOptionsWithItsThreePagesVisitedIsOneHandOver)
{
    // Gives each field checked at the end a value that differs from the one the sheet will write,
    // so a page that was not saved cannot go unnoticed.
    ASSERT_TRUE(m_hub.ChangeSettings([](CZandrelDoc& doc) {
        doc.m_nAlertsKeepDays = 0;
        doc.m_bAlertDeviceDiscover = 0;
        doc.m_nReceiveThreshold = doc.m_nTransmitThreshold = doc.m_nErrorsThreshold = doc.m_nBroadcastsThreshold = -1;
        doc.m_bThresholdOtherPorts = 0;
    }));
    // Waiting for one of the fields is enough, as they were changed together. It has to come
    // before the file id is taken below, or this preparing hand-over would count as the sheet's.
    m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nBroadcastsThreshold == -1; });
    ShowWindow();
    CSettingsAreaPanel& alerts = ShowArea(5);
    ASSERT_TRUE(alerts.IsLive(1050));
    const ino_t nBefore = ServiceFileId();
    // An ASSERT inside the function below leaves just that function, and the test would go on. The
    // flag is set after the last of them, so it proves that the whole sheet was worked through.
    bool bSeen = false;
    // The click does not come back until the sheet is closed. The second function therefore works
    // on the open sheet in the meantime and has to close it itself.
    ASSERT_TRUE(WhileModal([&] { QTest::mouseClick(alerts.Link(1050), Qt::LeftButton); },
                           [&](QWidget& window) {
                               auto* pSheet = qobject_cast<CSettingsSheet*>(&window);
                               ASSERT_TRUE(pSheet);
                               EXPECT_EQ(pSheet->windowTitle(), "Alerts Options");
                               ASSERT_EQ(pSheet->PageCount(), 3);
                               auto* pCount = dynamic_cast<CSettingsAlertsCount*>(pSheet->Page(0));
                               ASSERT_TRUE(pCount);
                               pCount->m_pKeep->click(); // on: 30 days
                               // Changing the tab is what shows a page, and a sheet writes only
                               // pages that were shown. All three must be visited for their fields
                               // to be saved.
                               pSheet->m_pTabs->setCurrentIndex(1);
                               auto* pState = dynamic_cast<CSettingsAlertsState*>(pSheet->Page(1));
                               ASSERT_TRUE(pState);
                               // The first box stands for m_bAlertDeviceDiscover, which goes from
                               // 0 to 1.
                               pState->m_arrBoxes[0]->click();
                               pSheet->m_pTabs->setCurrentIndex(2);
                               auto* pThreshold = dynamic_cast<CSettingsAlertsThreshold*>(pSheet->Page(2));
                               ASSERT_TRUE(pThreshold);
                               // Replaces the four -1 thresholds and ticks the box for other
                               // ports; the checks below expect 90 for receive, 10 for errors and
                               // 500 for broadcasts.
                               pThreshold->SetDefault();
                               bSeen = true;
                               pSheet->m_btnOk->click();
                           }));
    ASSERT_TRUE(bSeen);
    const CZandrelDoc saved =
        m_pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nAlertsKeepDays == 30; });
    EXPECT_EQ(saved.m_nAlertsKeepDays, 30);
    EXPECT_EQ(saved.m_nBroadcastsThreshold, 500);
    EXPECT_EQ(saved.m_bAlertDeviceDiscover, 1);
    EXPECT_EQ(saved.m_nReceiveThreshold, 90);
    EXPECT_EQ(saved.m_nErrorsThreshold, 10);
    EXPECT_EQ(saved.m_bThresholdOtherPorts, 1);
    // The sheet was opened from the alerts panel, but the panel's own switches are not among its
    // fields and stay as they were.
    EXPECT_EQ(AlertSwitches(saved), (std::array<int32_t, 6> {1, 0, 0, 1, 0, 0}));
    EXPECT_NE(ServiceFileId(), nBefore);
    EXPECT_TRUE(m_arrMessages.empty());
}

} // namespace
