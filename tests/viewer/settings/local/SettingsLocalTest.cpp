// The Local area: the autostart entry under a temporary XDG_CONFIG_HOME, the
// servers list over the viewer's settings file in a temporary folder, Save
// with and without servers, and Connect's host from a mount table; then
// Connect in the running viewer, which loads the row's server.
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/MainFrame.h"
#include "viewer/ZandrelApp.h"
#include "viewer/core/config/Autostart.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/local/SettingsLocal.h"
#include "viewer/settings/SettingsWnd.h"
#include "viewer/widgets/LinkLabel.h"
#include "tests/support/WaitLimit.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One call of the context's connect callback. The defaulted comparison covers all three strings,
// so a test can compare the whole list of calls, order included; an empty strHost stands for a
// folder on this machine.
struct Connected {
    std::string strName, strPath, strHost;
    bool operator==(const Connected&) const = default;
};

// Runs the panel without the settings window around it. The panel reads from m_pStore and the
// autostart entry, and reports through the callbacks in m_context and its saveEnabled signal;
// tests act on its widgets and then check the file, the recorded calls or the rows.
class SettingsLocal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        // Must come before the panel's first Refresh, which looks for the autostart entry. The
        // variable belongs to the whole process, so without this the tests would touch the real
        // user's autostart folder.
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toUtf8());
        m_pStore = std::make_unique<CViewerSettingsStore>(SettingsFile(), "/var/lib/zandrel");
        m_pStore->Edit().m_arrServers = {{"Alpha", "/srv/alpha", true}, {"Beta", "/srv/beta"}, {"Gamma", "/srv/gamma"}};
        ASSERT_TRUE(m_pStore->SaveLocalSettings());
        m_context.pViewerSettings = m_pStore.get();
        m_pPanel = std::make_unique<CSettingsLocal>(m_context);
        // A fixed path in place of the running test program's, so the entry's content is known in
        // advance.
        m_pPanel->m_strProgram = "/opt/zandrel/bin/Zandrel";
        m_pPanel->resize(800, 500);
        // Connected ahead of the first Refresh, so m_bSaveEnabled follows the signal from the
        // start.
        QObject::connect(m_pPanel.get(), &CSettingsAreaPanel::saveEnabled, [this](bool b) { m_bSaveEnabled = b; });
        m_pPanel->Refresh();
    }
    // A variable that was unset before comes back empty, which the XDG base directory rules treat
    // as unset.
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_previousConfig); }

    QString SettingsFile() const { return m_dir.path() + "/Zandrel.conf"; }
    // The settings as the file holds them now.
    CViewerSettings Stored() const { return CViewerSettingsStore(SettingsFile(), "/var/lib/zandrel").Settings(); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> arr;
        for (int i = 0; i < m_pPanel->m_ctlServers->topLevelItemCount(); ++i)
            arr.push_back(m_pPanel->m_ctlServers->topLevelItem(i)->text(0).toStdString());
        return arr;
    }
    // Goes through the rows in the same order as Names(), so the two results can be read side by
    // side.
    std::vector<bool> Defaults() const
    {
        std::vector<bool> arr;
        for (int i = 0; i < m_pPanel->m_ctlServers->topLevelItemCount(); ++i)
            arr.push_back(m_pPanel->IsDefaultRow(i));
        return arr;
    }
    // Takes the row as shown, top first, which is the reverse of the order loaded from the store.
    void Select(int nRow) { m_pPanel->m_ctlServers->setCurrentItem(m_pPanel->m_ctlServers->topLevelItem(nRow)); }

    QTemporaryDir m_dir;
    QByteArray m_previousConfig;
    CDataHub m_hub;
    std::unique_ptr<CViewerSettingsStore> m_pStore;
    std::vector<unsigned> m_arrMessages;
    std::vector<Connected> m_arrConnected;
    // Filled by position: the null is the place of the store pointer, which SetUp sets once the
    // store exists, and the last entry records connect requests instead of opening a server.
    SettingsContext m_context {m_hub,
                               {},
                               [this](QMessageBox::Icon, unsigned nText) { m_arrMessages.push_back(nText); },
                               nullptr,
                               [this](const std::string& n, const std::string& p, const std::string& h) {
                                   m_arrConnected.push_back({n, p, h});
                               }};
    // Declared after the store and the context, so it is destroyed before them and does not
    // outlive what it points to.
    std::unique_ptr<CSettingsLocal> m_pPanel;
    bool m_bSaveEnabled = false;
};

TEST_F(SettingsLocal, AutostartIsTheDesktopEntryOfThisProgram)
{
    const QString strEntry = m_dir.path() + "/config/autostart/zandrel.desktop";
    QCheckBox& box = *m_pPanel->Box(1001);
    EXPECT_FALSE(box.isChecked());
    // Spaces and double quotes need quoting in a desktop entry's Exec line. The expected text is
    // built with DesktopExecLine as well, so the test shows that the entry uses that form, not
    // that the form itself is right.
    const char* kOdd = "/opt/my \"odd\" viewer/Zandrel";
    // Each round ticks, saves, unticks and saves, so the next one starts again with a clear box
    // and no entry.
    for (const char* pszProgram : {"/opt/zandrel/bin/Zandrel", kOdd}) {
        SCOPED_TRACE(pszProgram);
        m_pPanel->m_strProgram = pszProgram;
        QTest::mouseClick(&box, Qt::LeftButton);
        EXPECT_TRUE(m_bSaveEnabled);
        m_pPanel->SaveOwn();
        ASSERT_TRUE(QFile::exists(strEntry));
        QFile file(strEntry);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString strText = QString::fromUtf8(file.readAll());
        // The line breaks on both sides make the match cover the whole line, so extra arguments or
        // a prefix before Exec would fail.
        EXPECT_TRUE(strText.contains(QString::fromStdString("\nExec=" + DesktopExecLine({pszProgram}) + " /autoRun\n")))
            << strText.toStdString();
        // Reads the state anew, so the tick now comes from the entry on disk and not from the
        // click; it also turns Save off again.
        m_pPanel->Refresh();
        EXPECT_TRUE(box.isChecked());
        EXPECT_FALSE(m_bSaveEnabled);

        QTest::mouseClick(&box, Qt::LeftButton); // untick
        m_pPanel->SaveOwn();
        // Switching off removes the entry instead of leaving one marked as disabled.
        EXPECT_FALSE(QFile::exists(strEntry));
        m_pPanel->Refresh();
        EXPECT_FALSE(box.isChecked());
    }
    EXPECT_TRUE(QFile::exists(SettingsFile()));

    // An entry of a viewer in another folder, or of this path in other
    // letters, reads as off.
    m_pPanel->m_strProgram = "/opt/zandrel/bin/Zandrel";
    for (const char* pszOther : {"/usr/bin/Zandrel", "/opt/Zandrel/bin/Zandrel", "/opt/zandrel/bin/zandrel"}) {
        SCOPED_TRACE(pszOther);
        // Writes the entry directly, past the panel, as another copy of the viewer would;
        // m_strProgram stays the same, so the paths differ and the box must stay clear.
        ASSERT_TRUE(SetAutostart(true, pszOther));
        m_pPanel->Refresh();
        EXPECT_FALSE(box.isChecked());
    }
}

TEST_F(SettingsLocal, ServersShowReversedAndKeepOneDefault)
{
    EXPECT_EQ(Names(), (std::vector<std::string> {"Gamma", "Beta", "Alpha"}));
    // Alpha is first in the file and therefore last in the list; its default mark moves with it to
    // row 2.
    EXPECT_EQ(Defaults(), (std::vector<bool> {false, false, true}));
    EXPECT_EQ(m_pPanel->m_ctlServers->topLevelItem(2)->text(1), "/srv/alpha");
    EXPECT_FALSE(m_pPanel->m_btnDelete->isEnabled());
    EXPECT_FALSE(m_pPanel->m_btnConnect->isEnabled());

    // Deleting the default passes it to row 0; deleting another promotes
    // none.
    Select(2);
    EXPECT_TRUE(m_pPanel->m_btnDelete->isEnabled());
    EXPECT_TRUE(m_pPanel->m_btnConnect->isEnabled());
    QTest::mouseClick(m_pPanel->m_btnDelete, Qt::LeftButton);
    EXPECT_EQ(Names(), (std::vector<std::string> {"Gamma", "Beta"}));
    EXPECT_EQ(Defaults(), (std::vector<bool> {true, false}));
    EXPECT_FALSE(m_pPanel->m_btnDelete->isEnabled());
    EXPECT_TRUE(m_bSaveEnabled);
    // The deletion was not saved, so Refresh brings back all three rows, with Alpha as default.
    // Row 1 is then Beta, and deleting it leaves the mark where it is.
    m_pPanel->Refresh();
    Select(1);
    m_pPanel->OnDeleteServer();
    EXPECT_EQ(Names(), (std::vector<std::string> {"Gamma", "Alpha"}));
    EXPECT_EQ(Defaults(), (std::vector<bool> {false, true}));
    Select(0);
    // Marking row 0 clears the mark on row 1, so one default remains.
    m_pPanel->OnSetDefaultServer();
    EXPECT_EQ(Defaults(), (std::vector<bool> {true, false}));

    // The first server added to an empty list becomes the default; later
    // ones do not; a cancelled choice adds nothing.
    m_pPanel->m_ctlServers->clear();
    // One entry for each click: a folder, a cancelled choice, a folder. Three clicks therefore
    // give two rows, and "/srv/two" lands below the first. Both get the same name, so names need
    // not be unique here.
    std::vector<QString> arrFolders {"/srv/one", "", "/srv/two"};
    m_pPanel->m_fnBrowseFolder = [&] { return arrFolders.empty() ? QString() : arrFolders.front(); };
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(m_pPanel->m_btnAdd, Qt::LeftButton);
        arrFolders.erase(arrFolders.begin());
    }
    EXPECT_EQ(Names(), (std::vector<std::string> {"New Server", "New Server"}));
    EXPECT_EQ(Defaults(), (std::vector<bool> {true, false}));
    EXPECT_EQ(m_pPanel->m_ctlServers->topLevelItem(1)->text(1), "/srv/two");
}

TEST_F(SettingsLocal, RenameInPlaceKeepsTheNameWhenLeftEmpty)
{
    // The rename editor opens inside the list and takes key presses, so the panel has to be on
    // screen first.
    m_pPanel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPanel.get(), kWaitLimitMs));
    for (const char* pszTyped : {"", "Main Office"}) {
        SCOPED_TRACE(pszTyped);
        Select(0);
        // Cleared in each round so that the check below proves that starting the rename turns Save
        // on, before any text is typed.
        m_bSaveEnabled = false;
        m_pPanel->OnRenameServer();
        EXPECT_TRUE(m_bSaveEnabled);
        // The list creates this line edit as a child while a row is being edited, so it has to be
        // looked up again in each round.
        auto* pEdit = m_pPanel->m_ctlServers->findChild<QLineEdit*>();
        ASSERT_TRUE(pEdit);
        pEdit->setText(pszTyped);
        QTest::keyClick(pEdit, Qt::Key_Return);
        // Qt deletes a closed editor from the event loop. Without this pause the next round's
        // findChild could return the old one.
        QTest::qWait(10);
    }
    EXPECT_EQ(Names(), (std::vector<std::string> {"Main Office", "Beta", "Alpha"}));
    m_pPanel->SaveOwn();
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVED});
    // Saved in list order, the default kept.
    EXPECT_EQ(Stored().m_arrServers,
              (std::vector<ViewerServer> {
                  {"Main Office", "/srv/gamma", false}, {"Beta", "/srv/beta", false}, {"Alpha", "/srv/alpha", true}}));
}

TEST_F(SettingsLocal, SaveWithoutServersWritesOnlyTheAutostartEntry)
{
    QTest::mouseClick(m_pPanel->Box(1002), Qt::LeftButton); // advanced off
    // The link follows the advanced box at once, before anything is saved.
    EXPECT_FALSE(m_pPanel->IsLive(1166));
    QTest::mouseClick(m_pPanel->Box(1001), Qt::LeftButton); // autostart on
    m_pPanel->m_ctlServers->clear();
    // With no rows the save stops short of the settings file: the message is IDS_NO_SERVER and the
    // file keeps its three servers and the advanced value 1, although that box was cleared. The
    // autostart entry is written all the same.
    m_pPanel->SaveOwn();
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_NO_SERVER});
    EXPECT_TRUE(IsAutostartOn("/opt/zandrel/bin/Zandrel"));
    const CViewerSettings stored = Stored();
    EXPECT_EQ(stored.m_arrServers.size(), 3u);
    EXPECT_EQ(stored.m_bViewAdvanced, 1);

    // With servers the advanced switch is stored too.
    m_arrMessages.clear();
    // Takes back the unsaved changes: the rows and the ticked advanced box return from the store,
    // so the next click clears the box again.
    m_pPanel->Refresh();
    EXPECT_TRUE(m_pPanel->IsLive(1166));
    QTest::mouseClick(m_pPanel->Box(1002), Qt::LeftButton);
    m_pPanel->SaveOwn();
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_SETTINGS_SAVED});
    EXPECT_EQ(Stored().m_bViewAdvanced, 0);
    // The store in memory has to agree with the file, since others holding the same store would
    // otherwise go on with the old value.
    EXPECT_EQ(m_pStore->Settings().m_bViewAdvanced, 0);
}

TEST_F(SettingsLocal, ConnectNamesTheHostServingTheRowsFolder)
{
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    // A made-up mount table, so no network share is needed. The host comes from the mount that
    // holds the folder: "//fileserver/share" gives "fileserver", "host:/export" gives "host", and
    // a folder found just under "/" on a local disk gives an empty name.
    m_pPanel->m_fnMounts = [] {
        return std::vector<MountEntry> {
            {"/", "ext4", "/dev/sda1"}, {"/mnt/x", "cifs", "//fileserver/share"}, {"/mnt/n", "nfs", "host:/export"}};
    };
    // Changed in memory and not saved; Refresh still shows these rows, so the panel reads the
    // store it was given and not the file.
    m_pStore->Edit().m_arrServers = {{"Local", local.path().toStdString(), true},
                                     {"Share", "/mnt/x/zandrel/data", false},
                                     {"Export", "/mnt/n", false}};
    m_pPanel->Refresh();
    // Rows: Export, Share, Local. The button, the menu and a double-click.
    Select(0);
    QTest::mouseClick(m_pPanel->m_btnConnect, Qt::LeftButton);
    Select(1);
    // The menu is built but not opened, so its default action can be triggered without a popup
    // waiting for input.
    std::unique_ptr<QMenu> pMenu = m_pPanel->ServersMenu();
    ASSERT_TRUE(pMenu->defaultAction());
    EXPECT_EQ(pMenu->defaultAction()->text(), "Connect");
    pMenu->defaultAction()->trigger();
    m_pPanel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPanel.get(), kWaitLimitMs));
    QTreeWidget& list = *m_pPanel->m_ctlServers;
    const QPoint at = list.visualItemRect(list.topLevelItem(2)).center();
    // A real double-click starts with a single click. That click must not connect by itself, or
    // the list below would hold a fourth entry.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(m_arrConnected,
              (std::vector<Connected> {{"Export", "/mnt/n", "host"},
                                       {"Share", "/mnt/x/zandrel/data", "fileserver"},
                                       {"Local", local.path().toStdString(), ""}}));

    // A click beside the rows leaves nothing to connect.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, list.viewport()->height() - 5));
    EXPECT_FALSE(m_pPanel->m_btnConnect->isEnabled());
    m_pPanel->OnConnectServer();
    EXPECT_EQ(m_arrConnected.size(), 3u);
    EXPECT_TRUE(m_arrMessages.empty());
}

// Connect in the running viewer: the row's name and folder become the
// selected server, saved or not, and Connect Server loads it.
TEST(SettingsLocalInViewer, ConnectLoadsTheRowsServer)
{
    CViewerFolders folders;
    ASSERT_TRUE(folders.IsValid());
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", folders.Path("config").toUtf8());
    FixtureServer other;
    other.BuildSmallNetwork();
    ASSERT_TRUE(QDir().mkpath(folders.Path("other")));
    other.WriteTo(folders.Path("other").toStdString());
    folders.WriteServers(folders.Path("other"));
    {
        CZandrelApp app;
        ASSERT_TRUE(app.Construct(folders.AppOptions()));
        ASSERT_TRUE(app.InitInstance({"Zandrel", "/autoRun"}));
        CMainFrame& frame = *app.Frame();
        // Answers every message at once, so none can hold up the test. The view has a hook of its
        // own and gets the same answer.
        frame.m_fnMessage = [](QMessageBox::Icon, unsigned, QMessageBox::StandardButtons) { return QMessageBox::Ok; };
        frame.m_wndView.m_fnMessage = frame.m_fnMessage;
        std::vector<unsigned> arrRouted;
        ASSERT_EQ(app.Router().Route(ID_SETTINGS), CCommandRouter::Result::Done);
        auto* pSettings = dynamic_cast<CSettingsWnd*>(frame.m_wndView.m_pSettings.get());
        ASSERT_TRUE(pSettings);
        auto* pLocal = dynamic_cast<CSettingsLocal*>(pSettings->ShownPanel());
        ASSERT_TRUE(pLocal);
        // Rows: Other, Local. Renamed but not saved.
        QTreeWidgetItem* pRow = pLocal->m_ctlServers->topLevelItem(0);
        ASSERT_TRUE(pRow);
        ASSERT_EQ(pRow->text(0), "Other");
        pRow->setText(0, "Branch");
        pLocal->m_ctlServers->setCurrentItem(pRow);
        // Must exist before the click, because the signal may already come during it. wait() looks
        // for a new signal and would miss that one, hence the count is tested first.
        QSignalSpy connected(&frame, &CMainFrame::connected);
        QTest::mouseClick(pLocal->m_btnConnect, Qt::LeftButton);
        ASSERT_TRUE(connected.count() == 1 || connected.wait(kWaitLimitMs));
        EXPECT_TRUE(connected.at(0).at(0).toBool());
        // The new name was typed into the row and not saved, so "Branch" here shows that Connect
        // takes the row's text and not the stored "Other".
        EXPECT_EQ(app.m_strServerName, "Branch");
        EXPECT_EQ(app.m_strServerPath, folders.Path("other").toStdString());
        EXPECT_EQ(app.m_strServerHost, "");
        EXPECT_EQ(app.Hub().ServerPath(), folders.Path("other").toStdString());
        // Three devices is the content of the small network written to the "other" folder, so the
        // data was loaded and not just the path changed.
        EXPECT_EQ(app.Hub().Counters().nTotalDevices, 3u);
        EXPECT_EQ(app.DocumentTitle(), "Branch");
    }
    qputenv("XDG_CONFIG_HOME", previous);
}

// Pictures as a new user sees them: the settings window on Local with two
// servers, then "View Options" opened from its link on "Popup Alerts".
TEST(SettingsLocalShots, LocalAreaWithTwoServersAndViewOptions)
{
    CViewerFolders folders;
    ASSERT_TRUE(folders.IsValid());
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", folders.Path("config").toUtf8());
    folders.WriteServers(folders.Path("branch"));
    {
        CViewerSettingsStore store(folders.SettingsFile(), folders.Path("state").toStdString());
        CDataHub hub;
        std::vector<unsigned> arrMessages;
        // The store goes in fourth, the place the fixture above leaves null; the connect callback
        // is left out, as this test does not connect. Hub, store and message list are declared
        // before the window and so outlive it.
        CSettingsWnd wnd(SettingsContext {
            hub, {}, [&](QMessageBox::Icon, unsigned nText) { arrMessages.push_back(nText); }, &store});
        wnd.resize(1000, 650);
        wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd, kWaitLimitMs));
        QTest::mouseClick(wnd.m_arrAreaButtons[0], Qt::LeftButton);
        auto* pLocal = dynamic_cast<CSettingsLocal*>(wnd.ShownPanel());
        ASSERT_TRUE(pLocal);
        ASSERT_EQ(pLocal->m_ctlServers->topLevelItemCount(), 2);
        QTreeWidget& list = *pLocal->m_ctlServers;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(1)).center());
        // Lets the event loop repaint with the row selected before the picture is taken.
        QTest::qWait(50);
        // The platform's name is part of the file name, so pictures from different Qt platforms do
        // not replace one another.
        EXPECT_FALSE(
            KeepShot(wnd, QString("settings-local-servers-%1").arg(QGuiApplication::platformName())).isEmpty());

        ASSERT_TRUE(pLocal->IsLive(1166));
        QString strSheet;
        QString strTab;
        // The click does not return while the sheet is open, so the second function works on the
        // sheet in the meantime. Title and tab are copied out as text because the sheet is gone by
        // the time they are checked.
        EXPECT_TRUE(WhileModal([&] { QTest::mouseClick(pLocal->Link(1166), Qt::LeftButton); },
                               [&](QWidget& sheet) {
                                   strSheet = sheet.windowTitle();
                                   // Without a tab widget strTab stays empty and the comparison
                                   // below fails, instead of a null pointer being used.
                                   if (auto* pTabs = sheet.findChild<QTabWidget*>())
                                       strTab = pTabs->tabText(pTabs->currentIndex());
                                   sheet.resize(520, 520);
                                   QTest::qWait(100);
                                   KeepShot(sheet,
                                            QString("view-options-popup-%1").arg(QGuiApplication::platformName()));
                               }));
        EXPECT_EQ(strSheet, "View Options");
        EXPECT_EQ(strTab, "Popup Alerts");
        EXPECT_TRUE(arrMessages.empty());
    }
    qputenv("XDG_CONFIG_HOME", previous);
}

} // namespace
