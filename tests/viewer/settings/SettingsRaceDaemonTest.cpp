// Labels: daemon
// Two viewers, each a process with a settings sheet over the real hub, save
// different settings a hundred times each at the same moment against the
// real service in the test's own network namespace. Each sheet's page
// writes its whole list back, as the list pages do, with its own entries
// added to the list it loaded: every entry and the last number of each
// viewer end up in the service's file, and no save met another one. A
// second test shows a change that met another one told, kept, and saved
// by a second Apply. Two settings windows: an area shown again shows what
// the other saved, and a change that met another one is told naming the
// window's Save button.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/TestDaemon.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/SettingsWnd.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/settings/snmp/SettingsSnmp.h"

#include "common/records/ArchiveClasses.h"
#include "tests/support/WaitLimit.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kSaves = 100;

// A list page and a number: the list as loaded with the page's own entries
// added, and the number.
class CRacePage : public CSettingsPage {
public:
    CRacePage(std::string strName, int32_t CZandrelDoc::*pNumber)
        : m_strName(std::move(strName)),
          m_pNumber(pNumber)
    {
    }
    QString Caption() const override { return "Race"; }
    void Load(const CZandrelDoc& doc) override { m_arrList = doc.m_arrSnmpCommunities; }
    void Apply(CZandrelDoc& doc) override
    {
        doc.m_arrSnmpCommunities = m_arrList;
        doc.*m_pNumber = m_nNumber;
    }
    void Add(int n)
    {
        m_arrList.push_back(m_strName + std::to_string(n) + ";READ ONLY");
        m_nNumber = n;
        SetModified();
    }

    std::vector<std::string> m_arrList;
    int m_nNumber = 0;

private:
    std::string m_strName;
    int32_t CZandrelDoc::*m_pNumber;
};

struct Viewer {
    CDataHub hub;
    std::vector<unsigned> arrMessages;
    SettingsContext context {hub, {}, [this](QMessageBox::Icon, unsigned nText) { arrMessages.push_back(nText); }};
    CRacePage* pPage = nullptr;
    std::unique_ptr<CSettingsSheet> pSheet;

    Viewer(const ViewerSettingsTarget& target, const std::string& strName, int32_t CZandrelDoc::*pNumber)
    {
        hub.SetServer(target);
        EXPECT_TRUE(ReloadHubSettings(hub));
        std::vector<std::unique_ptr<CSettingsPage>> arrPages;
        arrPages.push_back(std::make_unique<CRacePage>(strName, pNumber));
        pPage = static_cast<CRacePage*>(arrPages.back().get());
        pSheet =
            std::make_unique<CSettingsSheet>("Race", std::move(arrPages), CSettingsSheet::Target::Document, context);
    }
};

// One of the two viewers; the test below runs it in a process of its own.
TEST(SettingsRace, DISABLED_OneViewerSaves)
{
    RegisterViewerClasses();
    const char* pszRoot = std::getenv("ZANDREL_RACE_ROOT");
    const char* pszName = std::getenv("ZANDREL_RACE_VIEWER");
    ASSERT_TRUE(pszRoot && pszName);
    ViewerSettingsTarget target;
    target.strServerPath = std::string(pszRoot) + "/state";
    target.strHandOffFolder = std::string(pszRoot) + "/handoff";
    target.strControlSocket = std::string(pszRoot) + "/run/control";
    target.strVersion = kZandrelVersion;
    target.retryWait = std::chrono::milliseconds(100);
    const bool bFirst = std::string(pszName) == "a";
    Viewer viewer(target, pszName, bFirst ? &CZandrelDoc::m_nSnmpRetries : &CZandrelDoc::m_nSnmpTimeout);
    for (int i = 1; i <= kSaves; ++i) {
        viewer.pPage->Add(i);
        ASSERT_TRUE(viewer.pSheet->ApplyShownPages()) << "save " << i;
    }
    EXPECT_EQ(viewer.arrMessages, std::vector<unsigned> {});
}

TEST(SettingsRace, TwoViewersSavingAtOnceLoseNothing)
{
    RegisterViewerClasses();
    FixtureServer fixture;
    fixture.m_settings.m_arrSnmpCommunities = {"lan;READ ONLY"};
    const auto pDaemon = CTestDaemon::StartedForTest(&fixture);
    if (!pDaemon)
        return;
    QProcess viewers[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZANDREL_RACE_ROOT", QString::fromStdString(pDaemon->Root()));
        env.insert("ZANDREL_RACE_VIEWER", i == 0 ? "a" : "b");
        viewers[i].setProcessEnvironment(env);
        viewers[i].setProcessChannelMode(QProcess::MergedChannels);
        viewers[i].start(QCoreApplication::applicationFilePath(),
                         {"--gtest_also_run_disabled_tests", "--gtest_filter=SettingsRace.DISABLED_OneViewerSaves"});
    }
    for (QProcess& viewer : viewers) {
        ASSERT_TRUE(viewer.waitForFinished(600'000));
        const QByteArray output = viewer.readAll();
        EXPECT_EQ(viewer.exitCode(), 0) << output.toStdString() << pDaemon->Log();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    }
    const CZandrelDoc saved = pDaemon->ServiceSettings(
        [](const CZandrelDoc& doc) { return doc.m_nSnmpRetries == kSaves && doc.m_nSnmpTimeout == kSaves; });
    EXPECT_EQ(saved.m_nSnmpRetries, kSaves);
    EXPECT_EQ(saved.m_nSnmpTimeout, kSaves);
    std::vector<std::string> arrExpected {"lan;READ ONLY"};
    for (const char* pszName : {"a", "b"}) {
        for (int i = 1; i <= kSaves; ++i)
            arrExpected.push_back(pszName + std::to_string(i) + ";READ ONLY");
    }
    std::vector<std::string> arrSaved = saved.m_arrSnmpCommunities;
    std::sort(arrSaved.begin(), arrSaved.end());
    std::sort(arrExpected.begin(), arrExpected.end());
    EXPECT_EQ(arrSaved, arrExpected);
}

TEST(SettingsRace, AChangeThatMetAnotherIsToldAndSavedByASecondApply)
{
    RegisterViewerClasses();
    FixtureServer fixture;
    fixture.m_settings.m_nSnmpRetries = 1;
    fixture.m_settings.m_arrSnmpCommunities = {"lan;READ ONLY"};
    const auto pDaemon = CTestDaemon::StartedForTest(&fixture);
    if (!pDaemon)
        return;
    Viewer mine(pDaemon->Target(), "mine", &CZandrelDoc::m_nSnmpRetries);
    // Another viewer changes the number and edits the entry meanwhile.
    Viewer other(pDaemon->Target(), "other", &CZandrelDoc::m_nSnmpRetries);
    other.pPage->m_arrList = {"lan;READ WRITE"};
    other.pPage->m_nNumber = 5;
    other.pPage->SetModified();
    ASSERT_TRUE(other.pSheet->ApplyShownPages());

    // Mine changes the number too and adds an entry: the entry is saved, the
    // number keeps the other change and the user is told.
    mine.pPage->Add(7);
    EXPECT_FALSE(mine.pSheet->ApplyShownPages());
    EXPECT_EQ(mine.arrMessages, std::vector<unsigned> {IDS_SETTINGS_CHANGED_MEANWHILE});
    EXPECT_TRUE(mine.pPage->IsModified());
    CZandrelDoc saved =
        pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_arrSnmpCommunities.size() == 2; });
    EXPECT_EQ(saved.m_nSnmpRetries, 5);
    EXPECT_EQ(saved.m_arrSnmpCommunities, (std::vector<std::string> {"lan;READ WRITE", "mine7;READ ONLY"}));

    // Applied again, the user's number goes over it.
    mine.arrMessages.clear();
    EXPECT_TRUE(mine.pSheet->ApplyShownPages());
    EXPECT_EQ(mine.arrMessages, std::vector<unsigned> {});
    saved = pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nSnmpRetries == 7; });
    EXPECT_EQ(saved.m_nSnmpRetries, 7);
    EXPECT_EQ(saved.m_arrSnmpCommunities, (std::vector<std::string> {"lan;READ WRITE", "mine7;READ ONLY"}));
}

// A viewer's settings window over a hub of its own.
struct SettingsViewer {
    CDataHub hub;
    std::vector<unsigned> arrMessages;
    CSettingsWnd wnd {
        SettingsContext {hub, {}, [this](QMessageBox::Icon, unsigned nText) { arrMessages.push_back(nText); }}};

    explicit SettingsViewer(const ViewerSettingsTarget& target)
    {
        hub.SetServer(target);
        EXPECT_TRUE(ReloadHubSettings(hub));
        wnd.resize(1000, 650);
        wnd.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&wnd, kWaitLimitMs));
    }
    CSettingsSnmp& ClickArea(int nArea)
    {
        QTest::mouseClick(wnd.m_arrAreaButtons[size_t(nArea)], Qt::LeftButton);
        return dynamic_cast<CSettingsSnmp&>(*wnd.m_arrPanels[2]);
    }
    void Step(QSpinBox& number, Qt::Key key)
    {
        number.setFocus();
        QTest::keyClick(&number, key);
    }
    void Save()
    {
        arrMessages.clear();
        QTest::mouseClick(&wnd.m_btnSave, Qt::LeftButton);
    }
};

TEST(SettingsRace, AnAreaShownAgainShowsTheFileAndAConflictNamesTheSaveButton)
{
    RegisterViewerClasses();
    FixtureServer fixture;
    fixture.m_settings.m_nSnmpTimeout = 2000;
    fixture.m_settings.m_nSnmpRetries = 1;
    const auto pDaemon = CTestDaemon::StartedForTest(&fixture);
    if (!pDaemon)
        return;
    SettingsViewer mine(pDaemon->Target());
    SettingsViewer other(pDaemon->Target());
    CSettingsSnmp& minePanel = mine.ClickArea(2);
    EXPECT_EQ(minePanel.m_pTimeout->value(), 2000);

    // The other viewer saves a longer wait.
    CSettingsSnmp& otherPanel = other.ClickArea(2);
    other.Step(*otherPanel.m_pTimeout, Qt::Key_Up);
    other.Save();
    ASSERT_EQ(other.arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVED});

    // Mine, back on Snmp from another area, shows it; a change of the
    // retries saves without a conflict and keeps the other's wait.
    mine.ClickArea(3);
    mine.ClickArea(2);
    EXPECT_EQ(minePanel.m_pTimeout->value(), 3000);
    mine.Step(*minePanel.m_pRetries, Qt::Key_Up);
    mine.Save();
    EXPECT_EQ(mine.arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVED});
    CZandrelDoc saved = pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nSnmpRetries == 2; });
    EXPECT_EQ(saved.m_nSnmpTimeout, 3000);
    EXPECT_EQ(saved.m_nSnmpRetries, 2);

    // Both change the wait, mine without showing the area again: the
    // message names the button mine shows, which saves it over the other's.
    other.ClickArea(3);
    CSettingsSnmp& otherAgain = other.ClickArea(2);
    other.Step(*otherAgain.m_pTimeout, Qt::Key_Up);
    other.Save();
    ASSERT_EQ(other.arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVED});
    mine.Step(*minePanel.m_pTimeout, Qt::Key_Down);
    mine.Save();
    ASSERT_EQ(mine.arrMessages, std::vector<unsigned> {IDS_SETTINGS_CHANGED_MEANWHILE_SAVE});
    const std::string strMessage = LoadString(mine.arrMessages[0]);
    EXPECT_NE(strMessage.find("Click " + mine.wnd.m_btnSave.text().toStdString() + " again"), std::string::npos)
        << strMessage;
    saved = pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nSnmpTimeout == 4000; });
    EXPECT_EQ(saved.m_nSnmpTimeout, 4000);
    EXPECT_TRUE(mine.wnd.m_btnSave.isEnabled());
    mine.Save();
    EXPECT_EQ(mine.arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVED});
    saved = pDaemon->ServiceSettings([](const CZandrelDoc& doc) { return doc.m_nSnmpTimeout == 2000; });
    EXPECT_EQ(saved.m_nSnmpTimeout, 2000);
}

} // namespace
