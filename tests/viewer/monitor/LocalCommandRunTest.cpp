// Local commands of the monitor's row menus: a fixture script started from
// a device row records its arguments.
#include "tests/viewer/support/MonitorFixture.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/resources/CommandIds.h"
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

// Runs a real script from the right-click menu of a device row and reads back the arguments it
// received. SetUp lists a single device, writes the script into a temporary folder and makes that
// folder the current directory. RightClickRow opens the menu and answers it, and Recorded reads
// the script's output file, which the test has to wait for because the script runs in a process of
// its own.
const char* const kDevice = "00AA00000001";

class LocalCommandRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_work.isValid());
        auto p = std::make_unique<CDbItem>();
        p->m_strMac = kDevice;
        p->m_strIpList = "10.0.0.5";
        // The name holds blanks and a semicolon. It has to arrive as one argument; a shell reading
        // it would run the touch and create a file named x.
        p->m_strName = "a b; touch x";
        p->m_bActive = true;
        p->m_bSwitch = 1;
        m_server.m_database.m_mapDevices.SetAt(kDevice, std::move(p));
        LoadThroughHub(m_server, m_folder.path().toStdString(), m_hub);
        // The fixture script writes each argument on a line of its own.
        m_strScript = m_work.filePath("record.sh");
        m_strOutput = m_work.filePath("argv.txt");
        QFile script(m_strScript);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The quoted "$@" keeps an argument with blanks whole, so "a b; touch x" takes one line of
        // the output.
        script.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + m_strOutput + "'\n").toUtf8());
        // Closing writes the buffered text out before the script can be started.
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_strPreviousDir = QDir::currentPath();
        QDir::setCurrent(m_work.path()); // where a "touch x" would land
        m_wnd.m_pViewerSettings = &m_settings;
        m_wnd.resize(1100, 640);
        m_wnd.m_nPageMode = ID_DEVICES_MONITOR;
        m_wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_wnd, kWaitLimitMs));
        QTRY_COMPARE_WITH_TIMEOUT(m_wnd.m_wndDevicesList.List().GetItemCount(), 1, kWaitLimitMs);
    }

    // The current directory belongs to the whole process. It is put back before the members are
    // destroyed, and so before the temporary folder is deleted.
    void TearDown() override { QDir::setCurrent(m_strPreviousDir); }

    // Right-clicks the row and answers the menu with item nItem (-1:
    // dismiss); whether a menu showed.
    bool RightClickRow(int nItem)
    {
        bool bMenu = false;
        QTimer timer;
        timer.setInterval(5);
        // The timer is started before the click, so it can answer the menu even if the click does
        // not return until the menu has closed.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // After the first answer bMenu turns the later ticks into no-ops, so the menu gets one
            // key.
            if (!pMenu || bMenu)
                return;
            bMenu = true;
            if (nItem >= 0)
                pMenu->setActiveAction(pMenu->actions().at(nItem));
            QTest::keyClick(pMenu, nItem >= 0 ? Qt::Key_Return : Qt::Key_Escape);
        });
        timer.start();
        CCustomDrawListCtrl& list = m_wnd.m_wndDevicesList;
        const QRect cell = list.visualRect(list.model()->index(0, 2));
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, cell.center());
        // Leaves time for a few ticks of 5 ms in case the menu opens after the click has returned.
        QTest::qWait(20);
        timer.stop();
        return bMenu;
    }

    QStringList Recorded() const
    {
        QFile file(m_strOutput);
        if (!file.open(QIODevice::ReadOnly))
            return {"(not run)"};
        QStringList arrLines = QString::fromUtf8(file.readAll()).split('\n');
        // The script ends each line with a line break, so the split leaves one empty entry at the
        // end.
        arrLines.removeLast();
        return arrLines;
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_work;
    QString m_strScript;
    QString m_strOutput;
    QString m_strPreviousDir;
    FixtureServer m_server;
    CDataHub m_hub;
    CViewerSettings m_settings;
    CMonitorWnd m_wnd {m_hub};
};

TEST_F(LocalCommandRun, ScriptGetsTheRowsValuesAsSeparateArguments)
{
    // No commands: no menu.
    EXPECT_FALSE(RightClickRow(0));

    // An entry is a caption, a semicolon and the command line. Item 0 names a program that does
    // not exist, item 1 the script.
    m_settings.m_arrDeviceCommands = {"Missing;" + m_work.filePath("no-such-program").toStdString() + " $ip",
                                      "Ping;" + m_strScript.toStdString() + " -c $ip $name $ip"};
    EXPECT_TRUE(RightClickRow(-1)); // dismissed
    EXPECT_TRUE(RightClickRow(0));  // cannot start: nothing happens
    // That nothing starts cannot be polled for, so the test waits a fixed time before looking.
    QTest::qWait(200);
    EXPECT_EQ(Recorded(), QStringList {"(not run)"});

    EXPECT_TRUE(RightClickRow(1));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_strOutput), kWaitLimitMs);
    // The shell creates the output file before the loop writes to it, so its existence is not
    // enough and the four lines are waited for.
    QTRY_COMPARE_WITH_TIMEOUT(Recorded().size(), 4, kWaitLimitMs);
    // The first $ip is replaced and the second one is passed on as it stands.
    EXPECT_EQ(Recorded(), (QStringList {"-c", "10.0.0.5", "a b; touch x", "$ip"}));
    EXPECT_FALSE(QFile::exists(m_work.filePath("x")));
}

} // namespace
