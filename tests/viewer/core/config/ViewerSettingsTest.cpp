// The viewer's own settings file: first run, round trips of what users name
// and order, texts missing from an existing file, refused command entries,
// and saves kept on the GUI thread.
#include "viewer/core/config/ViewerSettings.h"
#include "tests/support/WaitLimit.h"
#include "viewer/core/config/ViewerSettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// GoogleTest builds a new fixture object for each test, so a test starts with an empty directory
// and cannot see another test's file.
class ViewerSettingsFileOnDisk : public ::testing::Test {
protected:
    QString File() const { return m_dir.path() + "/Quorvex/Zandrel.conf"; }

    // Goes through a new QSettings and a new CViewerSettings, so the result owes nothing to the
    // store's own object in memory. The tests expect "/unused" nowhere, so a server built from it
    // would show up as a difference.
    CViewerSettings ReadBack() const
    {
        QSettings store(File(), QSettings::IniFormat);
        CViewerSettings settings;
        ReadViewerSettings(store, settings, "/unused");
        return settings;
    }
    // Reads the file itself, because QSettings objects on one path in a process also see each
    // other's unwritten changes. A file that cannot be opened gives an empty array, the same as an
    // empty file.
    QByteArray Bytes() const
    {
        QFile file(File());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(ViewerSettingsFileOnDisk, FirstRunWritesTheLocalServerAndTheViewDefaults)
{
    // No file exists yet and no save is called: constructing the store must be enough to write it.
    CViewerSettingsStore store(File(), "/var/lib/zandrel-test");
    const CViewerSettings defaults;
    EXPECT_EQ(store.Settings().m_arrServers, (std::vector<ViewerServer> {{"Local", "/var/lib/zandrel-test", true}}));

    QSettings file(File(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Servers/Default").toString(), "Local");
    // QSettings numbers array entries from 1 in the file, so entry 1 is m_arrServers[0].
    EXPECT_EQ(file.value("Servers/Server/1/Name").toString(), "Local");
    EXPECT_EQ(file.value("Servers/Server/1/Path").toString(), "/var/lib/zandrel-test");
    EXPECT_EQ(file.value("Views/View Popup Timeout").toInt(), 10);
    EXPECT_EQ(file.value("Views/View Auto Update Networks").toInt(), 0);
    EXPECT_EQ(file.value("Views/View Names").toInt(), 1);
    EXPECT_EQ(file.value("Views/View Network Layers").toString(), "1;2;");
    EXPECT_EQ(file.value("Views/View Network Layers1").toString(), "3;4;");
    EXPECT_EQ(file.value("Views/View Network Layers2").toString(), "3;4;");
    EXPECT_EQ(file.value("Views/View Network Layers3").toString(), "4;");
    EXPECT_TRUE(file.contains("Views/View Popup Sound"));
    // The first layers key carries no digit and the others carry 1 to 3; a key ending in 0 would
    // mean the list was written under a wrong name.
    EXPECT_FALSE(file.contains("Views/View Network Layers0"));

    // Read again, the file gives what the first run put in memory.
    EXPECT_EQ(ReadBack(), store.Settings());
    // The comparison above would also hold if memory and file shared a wrong text; this ties it to
    // the default of the class.
    EXPECT_EQ(ReadBack().m_strViewNetworkLayers, defaults.m_strViewNetworkLayers);
}

TEST_F(ViewerSettingsFileOnDisk, WhatUsersNameAndOrderComesBackAsItWas)
{
    CViewerSettingsStore store(File(), "/var/lib/zandrel");
    CViewerSettings& s = store.Edit();
    // The names hold characters with a meaning in INI files or in QSettings keys: slash,
    // backslash, quote, semicolon, equals sign and comma. The default moves to the second server,
    // so its awkward name must also survive as the value that marks the default.
    s.m_arrServers = {{"Local", "/var/lib/zandrel", false},
                      {"site/north, \"main\"; =x", "/mnt/north/zandrel", true},
                      {"backup\\office", "/srv/office", false}};
    // Zero must come back as zero; taken for a missing number, it would turn into the default of
    // 10.
    s.m_nViewPopupTimeout = 0;
    s.m_strViewPopupSound = "/usr/share/sounds/alert; one.wav";
    s.m_bViewItemsUntrunking = 0;
    s.m_arrIgnoredDevices = {"0050C2AABBCC", "with/slash"};
    // The first semicolon ends the name. In the second entry the later one belongs to the command,
    // and "Empty;" is accepted with no command at all.
    s.m_arrDeviceCommands = {"Telnet;telnet %ip%", "Ping /t;ping -c 3 %ip%;echo done", "Empty;"};
    s.m_arrNodeCommands = {"Web;xdg-open http://%ip%/"};
    ASSERT_TRUE(store.SaveLocalSettings());

    std::vector<CReportItem> reports(2);
    reports[0].m_strName = "Ports/errors";
    reports[0].m_strDescription = "by switch";
    // A hundred columns show that entries return in number order. Sorted as text, 10 and 100 would
    // come before 2, and index 9 would no longer hold "column 10".
    for (int c = 0; c < 100; ++c)
        reports[0].m_arrProperties.push_back({c % 2, 50 + c, c % 5, c, c % 3, "column " + std::to_string(c + 1)});
    reports[1].m_strName = "Empty";
    ASSERT_TRUE(store.SaveReports(reports));

    const CViewerSettings back = ReadBack();
    EXPECT_EQ(back, store.Settings());
    ASSERT_EQ(back.m_arrReports.size(), 2u);
    ASSERT_EQ(back.m_arrReports[0].m_arrProperties.size(), 100u);
    EXPECT_EQ(back.m_arrReports[0].m_arrProperties[9].m_strValue, "column 10");
    EXPECT_EQ(back.m_arrReports[0].m_arrProperties[10].m_strValue, "column 11");
    EXPECT_EQ(back.m_arrReports[0].m_arrProperties[99].m_strValue, "column 100");
    EXPECT_EQ(back.m_arrServers[1].m_strName, "site/north, \"main\"; =x");
    EXPECT_TRUE(back.m_arrServers[1].m_bDefault);
}

TEST_F(ViewerSettingsFileOnDisk, AnExistingViewsGroupGivesItsNumbersAndItsTextsAsStored)
{
    {
        // The inner block destroys this QSettings, which writes its values out before the store
        // opens the file.
        QSettings file(File(), QSettings::IniFormat);
        file.setValue("Views/View Popup Timeout", 30);
        file.setValue("Views/View Names", "not a number");
        file.setValue("Views/View Network Layers1", "5;");
    }
    CViewerSettingsStore store(File(), "/var/lib/zandrel");
    const CViewerSettings& s = store.Settings();
    EXPECT_EQ(s.m_nViewPopupTimeout, 30);
    EXPECT_EQ(s.m_bViewNames, 1);            // unreadable: the default stays
    EXPECT_EQ(s.m_bViewAdvanced, 1);         // missing number: its default
    EXPECT_EQ(s.m_strViewNetworkLayers, ""); // missing text: empty, not "1;2;"
    EXPECT_EQ(s.m_strViewNetworkLayers1, "5;");
    EXPECT_EQ(s.m_strViewNetworkLayers2, "");
}

TEST_F(ViewerSettingsFileOnDisk, ACommandEntryWithoutItsSeparatorIsRefusedAndSkipped)
{
    CViewerSettingsStore store(File(), "/var/lib/zandrel");
    store.Edit().m_arrDeviceCommands = {"Telnet;telnet %ip%"};
    ASSERT_TRUE(store.SaveLocalSettings());
    const QByteArray saved = Bytes();

    // The first bad entry has no semicolon, the second has one but nothing before it.
    for (const char* pszBad : {"no separator", ";no name"}) {
        SCOPED_TRACE(pszBad);
        // The valid entry in front shows that one bad entry refuses the whole save, not just
        // itself.
        store.Edit().m_arrNodeCommands = {"Web;xdg-open http://%ip%/", pszBad};
        EXPECT_FALSE(store.SaveLocalSettings());
        EXPECT_EQ(Bytes(), saved); // nothing written
    }

    // Entries that cannot come back as written are skipped on reading.
    {
        // Written directly, since the store would refuse such entries. A name "a;b" joined to its
        // command gives "a;b;run", which would split again as name "a" and command "b;run".
        QSettings file(File(), QSettings::IniFormat);
        file.beginWriteArray("Commands/Node", 3);
        const char* kNames[] = {"", "a;b", "Ok"};
        for (int i = 0; i < 3; ++i) {
            file.setArrayIndex(i);
            file.setValue("Name", kNames[i]);
            file.setValue("Command", "run");
        }
        file.endArray();
    }
    EXPECT_EQ(ReadBack().m_arrNodeCommands, std::vector<std::string> {"Ok;run"});
}

TEST_F(ViewerSettingsFileOnDisk, OnlyTheGuiThreadSavesAndOtherThreadsPostTheirChange)
{
    CViewerSettingsStore store(File(), "/var/lib/zandrel");
    // Starts as true so that the check fails unless the thread really stores a refusal. The second
    // save is tried only after the first returns false, so a final false covers both.
    bool bSavedElsewhere = true;
    std::thread([&] { bSavedElsewhere = store.SaveLocalSettings() || store.SaveReports({}); }).join();
    EXPECT_FALSE(bSavedElsewhere);

    // Two threads post at once: both lists end up saved.
    std::atomic<int> nDone {0};
    // The change is handed over as a function on the settings, not as a finished copy, so neither
    // thread can overwrite the other's list with an old one. The lambdas hold references to
    // locals, which must outlive both callbacks.
    std::thread a([&] {
        store.PostChange([](CViewerSettings& s) { s.m_arrIgnoredDevices.push_back("AAAAAAAAAAAA"); },
                         [&](bool bSaved) { nDone += bSaved ? 1 : 100; });
    });
    std::thread b([&] {
        store.PostChange([](CViewerSettings& s) { s.m_arrDeviceCommands.push_back("Ping;ping %ip%"); },
                         [&](bool bSaved) { nDone += bSaved ? 1 : 100; });
    });
    a.join();
    b.join();
    // qWaitFor processes events while it waits, which lets work posted to this thread run. A
    // failed save adds 100, so it ends the wait too but misses the exact 2 below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nDone.load() >= 2; }, kWaitLimitMs));
    EXPECT_EQ(nDone.load(), 2);
    const CViewerSettings back = ReadBack();
    EXPECT_EQ(back.m_arrIgnoredDevices, std::vector<std::string> {"AAAAAAAAAAAA"});
    EXPECT_EQ(back.m_arrDeviceCommands, std::vector<std::string> {"Ping;ping %ip%"});
}

} // namespace
