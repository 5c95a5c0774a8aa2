// The "View Options" pages over the viewer's settings file in a temporary
// folder: what each page shows of the stored values and what OK stores, the
// command editor's refusals, the sheet built from the page table, and a
// command saved here run from the devices monitor's row menu.
#include "tests/viewer/support/FixtureServer.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/hub/ReloadThreads.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/settings/local/AddonCommandDlg.h"
#include "viewer/settings/local/SettingsLocalCommands.h"
#include "viewer/settings/local/SettingsLocalHistory.h"
#include "viewer/settings/local/SettingsLocalPopup.h"
#include "viewer/settings/local/SettingsLocalViews.h"
#include "viewer/settings/kit/SettingsSheet.h"
#include "viewer/settings/kit/SettingsSheets.h"
#include "viewer/settings/SettingsPageTable.h"

#include "common/records/ArchiveClasses.h"
#include "common/settings/ZandrelDoc.h"
#include "tests/support/WaitLimit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives a test its own folder, settings file, hub and message list. Pages take m_context and so
// work on m_pStore, while the checks go through Stored(), which reads the file; a value that
// changed in memory but was not written makes a check fail.
class LocalPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_pStore = std::make_unique<CViewerSettingsStore>(SettingsFile(), "/var/lib/zandrel");
        // m_context is built before SetUp runs, when no store exists yet, so its pointer is filled
        // in here, ahead of the first page a test creates. The pointer does not own the store;
        // m_pStore does.
        m_context.pViewerSettings = m_pStore.get();
    }

    QString SettingsFile() const { return m_dir.path() + "/Zandrel.conf"; }
    // Opens a second store on the same file, so the result comes from disk and not from what
    // m_pStore holds. It returns by value because the store is a temporary that ends with the
    // statement.
    CViewerSettings Stored() const { return CViewerSettingsStore(SettingsFile(), "/var/lib/zandrel").Settings(); }
    // Puts starting values in memory and in the file alike. A failed assertion in here leaves this
    // helper but not the calling test, which goes on to its next line.
    void Store(const std::function<void(CViewerSettings&)>& fnChange)
    {
        fnChange(m_pStore->Edit());
        ASSERT_TRUE(m_pStore->SaveLocalSettings());
    }

    QTemporaryDir m_dir;
    CDataHub m_hub;
    CZandrelDoc m_doc;
    std::unique_ptr<CViewerSettingsStore> m_pStore;
    std::vector<unsigned> m_arrMessages;
    // Message ids land in m_arrMessages in the order reported, so no message box waits for an
    // answer and a test can compare the exact list.
    SettingsContext m_context {
        m_hub, {}, [this](QMessageBox::Icon, unsigned nText) { m_arrMessages.push_back(nText); }};
};

TEST_F(LocalPages, PopupTimeoutStepsOfTenAndSwitchingOffClearsAll)
{
    Store([](CViewerSettings& s) {
        s.m_bViewPopupAlerts = 1;
        // 35 lies between two slider steps. One step is ten seconds and the remainder is dropped,
        // so the slider shows 3 and the label "30".
        s.m_nViewPopupTimeout = 35;
        s.m_strViewPopupSound = "/usr/share/sounds/ding.wav";
    });
    {
        CSettingsLocalPopup page(m_context);
        page.Load(m_doc);
        EXPECT_TRUE(page.m_boxTimeout->isChecked());
        EXPECT_EQ(page.m_sldTimeout->value(), 3);
        EXPECT_EQ(page.m_lblSeconds->text(), "30");
        EXPECT_EQ(page.m_editSound->text(), "/usr/share/sounds/ding.wav");
        EXPECT_TRUE(page.m_btnBrowse->isEnabled());
        page.m_sldTimeout->setValue(7);
        EXPECT_EQ(page.m_lblSeconds->text(), "70");
        EXPECT_TRUE(page.IsModified());
        // Back on the loaded step, yet the file gets 30 and not the original 35: what is stored is
        // the step times ten, so OK rounds an odd value down.
        page.m_sldTimeout->setValue(3);
        ASSERT_TRUE(page.ApplyOwn());
        EXPECT_EQ(Stored().m_nViewPopupTimeout, 30);
        EXPECT_EQ(Stored().m_strViewPopupSound, "/usr/share/sounds/ding.wav");
    }
    {
        // Off: timeout 0 and no sound, whatever was set; on again: the
        // least timeout and no sound.
        CSettingsLocalPopup page(m_context);
        page.Load(m_doc);
        // The first block left popups on, so the box starts ticked and one click switches it off.
        QTest::mouseClick(page.m_boxPopups, Qt::LeftButton);
        EXPECT_FALSE(page.m_boxTimeout->isEnabled());
        EXPECT_EQ(page.m_lblSeconds->text(), "0");
        ASSERT_TRUE(page.ApplyOwn());
        const CViewerSettings stored = Stored();
        EXPECT_EQ(stored.m_bViewPopupAlerts, 0);
        EXPECT_EQ(stored.m_nViewPopupTimeout, 0);
        EXPECT_EQ(stored.m_strViewPopupSound, "");
        // Same page, now going from off to on. The 30 seconds and the sound from before do not
        // return: the timeout starts at its least step, 10, and the sound box is clear.
        QTest::mouseClick(page.m_boxPopups, Qt::LeftButton);
        EXPECT_TRUE(page.m_boxTimeout->isChecked());
        EXPECT_EQ(page.m_lblSeconds->text(), "10");
        EXPECT_FALSE(page.m_boxSound->isChecked());
        // Replaces the file chooser with a fixed answer, so the Browse click below gets a path
        // without a dialog opening.
        page.m_fnBrowseSound = [] { return QString("/tmp/chime.wav"); };
        QTest::mouseClick(page.m_boxSound, Qt::LeftButton);
        QTest::mouseClick(page.m_btnBrowse, Qt::LeftButton);
        ASSERT_TRUE(page.ApplyOwn());
        EXPECT_EQ(Stored().m_nViewPopupTimeout, 10);
        EXPECT_EQ(Stored().m_strViewPopupSound, "/tmp/chime.wav");
    }
}

TEST_F(LocalPages, ViewUpdatesShowAtMostTenMinutes)
{
    Store([](CViewerSettings& s) {
        // 15 is above the slider's end at 10. Loading shows 10, and applying the untouched page
        // writes 10 over the 15.
        s.m_nViewAutoUpdateNetworks = 15;
        // Zero means no automatic update: it loads as a clear box, a disabled slider and the text
        // "0", and clearing a box stores zero again, as the network pair shows below.
        s.m_nViewAutoUpdatePerformance = 0;
    });
    CSettingsLocalViews page(m_context);
    page.Load(m_doc);
    // Binds by reference to the page's own two control groups, the network pair first; the binding
    // compiles only while there are exactly two.
    auto& [network, performance] = page.m_arrPairs;
    EXPECT_TRUE(network.pBox->isChecked());
    EXPECT_EQ(network.pSlider->value(), 10);
    EXPECT_EQ(network.pValue->text(), "10");
    EXPECT_FALSE(performance.pBox->isChecked());
    EXPECT_FALSE(performance.pSlider->isEnabled());
    EXPECT_EQ(performance.pValue->text(), "0");
    ASSERT_TRUE(page.ApplyOwn());
    EXPECT_EQ(Stored().m_nViewAutoUpdateNetworks, 10);
    EXPECT_EQ(Stored().m_nViewAutoUpdatePerformance, 0);

    // Ticking a box whose value was 0 starts it at 1, the least interval, since 0 would mean off.
    QTest::mouseClick(performance.pBox, Qt::LeftButton);
    EXPECT_EQ(performance.pValue->text(), "1");
    performance.pSlider->setValue(4);
    QTest::mouseClick(network.pBox, Qt::LeftButton);
    ASSERT_TRUE(page.ApplyOwn());
    EXPECT_EQ(Stored().m_nViewAutoUpdateNetworks, 0);
    EXPECT_EQ(Stored().m_nViewAutoUpdatePerformance, 4);
}

TEST_F(LocalPages, HistorySwitchesStoreWithoutMarkingThePage)
{
    // Opposite starting values let one click on each box test both directions, 1 to 0 and 0 to 1.
    Store([](CViewerSettings& s) {
        s.m_bViewHistoryPorts = 1;
        s.m_bViewHistoryNodes = 0;
    });
    CSettingsLocalHistory page(m_context);
    page.Load(m_doc);
    EXPECT_TRUE(page.m_boxPorts->isChecked());
    EXPECT_FALSE(page.m_boxNodes->isChecked());
    QTest::mouseClick(page.m_boxPorts, Qt::LeftButton);
    QTest::mouseClick(page.m_boxNodes, Qt::LeftButton);
    // These switches leave the page unmarked, but ApplyOwn still stores them. Code that skipped
    // ApplyOwn on an unmodified page would lose the change.
    EXPECT_FALSE(page.IsModified());
    ASSERT_TRUE(page.ApplyOwn());
    EXPECT_EQ(Stored().m_bViewHistoryPorts, 0);
    EXPECT_EQ(Stored().m_bViewHistoryNodes, 1);
}

TEST_F(LocalPages, CommandEditorRefusesNamesThatWouldNotReadBack)
{
    // A command is stored as one string, name and command joined by a semicolon. "Ping;fast" with
    // its command would read back as the name "Ping" if the name ends at the first semicolon; an
    // empty name leaves nothing to show or look up.
    for (const char* pszName : {"", "Ping;fast"}) {
        SCOPED_TRACE(pszName);
        CAddonCommandDlg dlg({}, {});
        QStringList arrRefusals;
        dlg.m_fnRefuse = [&](const QString& strText) { arrRefusals << strText; };
        dlg.m_editName->setText(pszName);
        dlg.m_editCommand->setText("ping -c 3 $ip");
        dlg.accept();
        // Rejected is also the result of a dialog that has not been closed, so this shows just
        // that accept() did not go through. The count below shows that the user was told, once.
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(arrRefusals.size(), 1);
    }
    CAddonCommandDlg dlg({}, {});
    dlg.m_editName->setText("Ping");
    // A semicolon is allowed here, because one that follows the name's separator can stay part of
    // the command.
    dlg.m_editCommand->setText("ping -c 3 $ip; echo $name");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strCommand, "ping -c 3 $ip; echo $name"); // as typed

    // Editing keeps the name.
    CAddonCommandDlg edit("Ping", "ping $ip");
    EXPECT_FALSE(edit.m_editName->isEnabled());
    EXPECT_EQ(edit.m_editName->text(), "Ping");
    EXPECT_EQ(edit.m_editCommand->text(), "ping $ip");
}

TEST_F(LocalPages, CommandsKeepNameOrderAndRefuseADuplicateInAnyCase)
{
    Store([](CViewerSettings& s) {
        // Stored out of order on purpose: the page sorts on load, so "Telnet" comes up in row 0
        // ahead of "web".
        s.m_arrDeviceCommands = {"web;xdg-open http://$ip/", "Telnet;telnet $ip"};
        s.m_arrNodeCommands = {"Ping;ping $ip"};
    });
    CSettingsLocalCommands page(m_context);
    // One answer for each of the three Add clicks. "ping" goes in, "PING" is refused as the same
    // name in other letters, "Arp" goes in: two rows plus two makes four, with a single message.
    std::vector<std::pair<QString, QString>> arrAnswers {
        {"ping", "ping -c 3 $ip"}, {"PING", "ping $ip"}, {"Arp", "arp -n $ip"}};
    // Takes the place of the command editor. Add passes an empty name and uses up the next answer,
    // so a further Add click needs a further entry in arrAnswers; Edit passes the row's name,
    // which is handed back with a new command.
    page.m_fnEditCommand = [&](const QString& strName, const QString&) -> std::optional<std::pair<QString, QString>> {
        if (!strName.isEmpty())
            return std::pair {strName, QString("telnet -l admin $ip")};
        auto answer = arrAnswers.front();
        arrAnswers.erase(arrAnswers.begin());
        return answer;
    };
    page.Load(m_doc);
    auto& [devices, nodes] = page.m_arrLists;
    EXPECT_EQ(devices.pList->topLevelItem(0)->text(0), "Telnet");
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(devices.pAdd, Qt::LeftButton);
    EXPECT_EQ(m_arrMessages, std::vector<unsigned> {IDS_ITEM_EXISTS});
    ASSERT_EQ(devices.pList->topLevelItemCount(), 4);
    // Adding rows leaves none of them current, so Edit stays off until the line below picks one.
    EXPECT_FALSE(devices.pEdit->isEnabled());
    // The rows are now Arp, ping, Telnet, web. Ordering by letter code would put the capital T
    // ahead of the small p and make this row "ping".
    devices.pList->setCurrentItem(devices.pList->topLevelItem(2)); // Telnet
    EXPECT_TRUE(devices.pEdit->isEnabled());
    QTest::mouseClick(devices.pEdit, Qt::LeftButton);
    nodes.pList->setCurrentItem(nodes.pList->topLevelItem(0));
    QTest::mouseClick(nodes.pRemove, Qt::LeftButton);
    EXPECT_FALSE(nodes.pRemove->isEnabled());
    EXPECT_TRUE(page.IsModified());
    ASSERT_TRUE(page.ApplyOwn());
    const CViewerSettings stored = Stored();
    EXPECT_EQ(stored.m_arrDeviceCommands,
              (std::vector<std::string> {"Arp;arp -n $ip", "ping;ping -c 3 $ip", "Telnet;telnet -l admin $ip",
                                         "web;xdg-open http://$ip/"}));
    EXPECT_TRUE(stored.m_arrNodeCommands.empty());
}

TEST_F(LocalPages, TheSheetHasTheFourPagesAndSavesTheShownOnes)
{
    Store([](CViewerSettings& s) { s.m_bViewHistoryNodes = 1; });
    const SheetSpec* pSheet = FindSheet(SettingsArea::Local, 1166);
    ASSERT_TRUE(pSheet);
    std::vector<std::unique_ptr<CSettingsPage>> arrPages;
    // The table's page list can hold null entries, which are skipped. Each name is looked up
    // first, so a missing page fails with its class name before anything tries to make it.
    for (const char* pszClass : pSheet->arrPages) {
        if (pszClass) {
            ASSERT_TRUE(FindSettingsPage(pszClass)) << pszClass;
            arrPages.push_back(MakeSettingsPage(pszClass, m_context));
        }
    }
    // The pages move into the sheet, so arrPages must not be used afterwards; the test reaches
    // them through sheet.Page().
    CSettingsSheet sheet(QString::fromStdString(LoadString(pSheet->nCaption)), std::move(arrPages), pSheet->target,
                         m_context);
    QStringList arrTabs;
    for (int i = 0; i < sheet.m_pTabs->count(); ++i)
        arrTabs << sheet.m_pTabs->tabText(i);
    EXPECT_EQ(arrTabs, (QStringList {"Popup Alerts", "Views Update", "Addon Commands", "History"}));
    EXPECT_EQ(sheet.windowTitle(), "View Options");
    sheet.m_pTabs->setCurrentIndex(3);
    // The cast is unchecked and rests on the tab order compared above, where "History" is index 3.
    auto* pHistory = static_cast<CSettingsLocalHistory*>(sheet.Page(3));
    pHistory->m_boxNodes->setChecked(false);
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(Stored().m_bViewHistoryNodes, 0);
    EXPECT_TRUE(m_arrMessages.empty());
}

// A command saved on the page is offered by the devices monitor's row menu
// and starts with the row's address as one argument.
TEST_F(LocalPages, ASavedCommandRunsFromTheDevicesMonitor)
{
    QTemporaryDir server;
    QTemporaryDir work;
    ASSERT_TRUE(server.isValid() && work.isValid());
    const QString strScript = work.filePath("record.sh");
    const QString strOutput = work.filePath("argv.txt");
    QFile script(strScript);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes every argument on a line of its own. The quoted "$@" keeps arguments apart as they
    // were passed, so a wrongly split or joined command line shows in the output.
    script.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + strOutput + "'\n").toUtf8());
    // Closing flushes the text to disk before anything runs the script; the execute permission
    // below lets it start as a program by its path.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    {
        CSettingsLocalCommands page(m_context);
        page.m_fnEditCommand = [&](const QString&, const QString&) -> std::optional<std::pair<QString, QString>> {
            return std::pair {QString("Record"), strScript + " --to $ip"};
        };
        page.Load(m_doc);
        QTest::mouseClick(page.m_arrLists[0].pAdd, Qt::LeftButton);
        ASSERT_TRUE(page.ApplyOwn());
    }

    RegisterViewerClasses();
    FixtureServer fixture;
    fixture.BuildSmallNetwork();
    fixture.WriteTo(server.path().toStdString());
    CDataHub hub;
    hub.SetServer(FixtureServer::OfflineTarget(server.path().toStdString()));
    ASSERT_TRUE(ReloadHubSettings(hub));
    ASSERT_TRUE(hub.LoadDatabase({1, std::chrono::milliseconds(1)}).bLoaded);
    // Declared before wnd because the window keeps a plain pointer to these settings: locals are
    // destroyed in reverse order, so the store outlives it.
    const CViewerSettingsStore read(SettingsFile(), "/var/lib/zandrel"); // as the next start reads it
    CMonitorWnd wnd(hub);
    wnd.m_pViewerSettings = &read.Settings();
    wnd.m_nPageMode = ID_DEVICES_MONITOR;
    wnd.resize(1100, 640);
    wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wnd, kWaitLimitMs));
    QTRY_VERIFY_WITH_TIMEOUT(wnd.m_wndDevicesList.List().GetItemCount() > 0, kWaitLimitMs);
    // Column 1 holds the address that should take the place of $ip; it is kept for the comparison
    // at the end.
    const QString strAddress = QString::fromStdString(wnd.m_wndDevicesList.List().GetItemText(0, 1));
    ASSERT_FALSE(strAddress.isEmpty());

    QStringList arrOffered;
    QTimer timer;
    timer.setInterval(5);
    // The menu runs inside the right click further down, which does not return until the menu
    // closes, so this timer has to read and answer it from within. Ticks before the menu is up, or
    // after its entries were read, do nothing, so the first entry is started once.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu || !arrOffered.isEmpty())
            return;
        for (QAction* pAction : pMenu->actions())
            arrOffered << pAction->text();
        pMenu->setActiveAction(pMenu->actions().at(0));
        QTest::keyClick(pMenu, Qt::Key_Return);
    });
    timer.start();
    CCustomDrawListCtrl& list = wnd.m_wndDevicesList;
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
    // widget.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.visualRect(list.model()->index(0, 2)).center());
    timer.stop();
    EXPECT_EQ(arrOffered, QStringList {"Record"});
    // The command runs as a separate process. The shell creates the file before the loop prints
    // into it, hence one wait for the file and another for content.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(strOutput), kWaitLimitMs);
    QFile output(strOutput);
    QTRY_VERIFY_WITH_TIMEOUT(output.size() > 0, kWaitLimitMs);
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(output.readAll()), "--to\n" + strAddress + "\n");
}

} // namespace
