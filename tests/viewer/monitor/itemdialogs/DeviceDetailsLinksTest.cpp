// The device details dialog's Device Web and Device Telnet: the web page
// goes to the desktop's URL handler as an http URL of the address, telnet
// runs the terminal with an argument vector; an address that is not one
// (a user name, an option) opens nothing and says so.
#include "tests/viewer/support/UrlCatcher.h"
#include "tests/support/WaitLimit.h"
#include "viewer/core/config/ViewerSettings.h"
#include "viewer/monitor/itemdialogs/DeviceDetailsDlg.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

struct Opened {
    CDataHub hub;
    std::vector<std::string> arrMessages;
    std::unique_ptr<CDeviceDetailsDlg> Open(const std::string& strAddress)
    {
        auto pDlg = std::make_unique<CDeviceDetailsDlg>(hub, nullptr, "0016E3000100", strAddress, "");
        pDlg->m_fnMessage = [this](QMessageBox::Icon, const QString& strText) {
            arrMessages.push_back(strText.toStdString());
        };
        return pDlg;
    }
};

TEST(DeviceDetailsLinks, DeviceWebOpensTheAddressOnly)
{
    CUrlCatcher catcher;
    Opened opened;
    opened.Open("10.0.0.1")->OnDeviceWeb();
    ASSERT_EQ(catcher.m_arrUrls.size(), 1);
    EXPECT_EQ(catcher.m_arrUrls[0].scheme(), "http");
    EXPECT_EQ(catcher.m_arrUrls[0].host(), "10.0.0.1");
    EXPECT_TRUE(catcher.m_arrUrls[0].toString().startsWith("http://10.0.0.1"));
    EXPECT_TRUE(opened.arrMessages.empty());

    for (const char* pszAddress : {"a@b", "10.0.0.1/x", "-l root x", ""}) {
        opened.Open(pszAddress)->OnDeviceWeb();
        EXPECT_EQ(catcher.m_arrUrls.size(), 1) << pszAddress;
    }
    EXPECT_EQ(opened.arrMessages.size(), 4u);
}

std::vector<std::string> ReadLines(const std::string& strFile)
{
    std::ifstream in(strFile);
    std::string strLine;
    std::vector<std::string> arrLines;
    while (std::getline(in, strLine))
        arrLines.push_back(strLine);
    return arrLines;
}

TEST(DeviceDetailsLinks, DeviceTelnetRunsTheTerminalWithAnArgumentVector)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // The terminal comes from the viewer's settings file: a private one.
    qputenv("XDG_CONFIG_HOME", bin.filePath("config").toUtf8());
    const std::string strArgv = bin.filePath("argv").toStdString();
    const std::string strStub = bin.filePath("x-terminal-emulator").toStdString();
    {
        std::ofstream stub(strStub);
        stub << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << strArgv << ".tmp\nmv " << strArgv
             << ".tmp " << strArgv << "\n";
    }
    ASSERT_EQ(::chmod(strStub.c_str(), 0755), 0);
    const std::string strPath = bin.path().toStdString() + ":" + std::getenv("PATH");
    ::setenv("PATH", strPath.c_str(), 1);

    Opened opened;
    for (const char* pszAddress : {"-l root x", "a@b", "10.0.0.1; rm -rf /"})
        opened.Open(pszAddress)->OnDeviceTelnet();
    EXPECT_EQ(opened.arrMessages.size(), 3u);
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(strArgv)));

    opened.Open("10.77.1.1")->OnDeviceTelnet();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(QString::fromStdString(strArgv)); }, kWaitLimitMs));
    EXPECT_EQ(ReadLines(strArgv), (std::vector<std::string> {"-e", "telnet", "10.77.1.1"}));
    EXPECT_EQ(opened.arrMessages.size(), 3u);

    // A terminal named in the settings, with options of its own; the
    // command line is split, never given to a shell.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(strArgv)));
    {
        QSettings store(ViewerSettingsPath(), QSettings::IniFormat);
        store.setValue("Views/Terminal", QString::fromStdString(strStub) + R"( --title "a b;" -e)");
    }
    opened.Open("10.77.1.2")->OnDeviceTelnet();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(QString::fromStdString(strArgv)); }, kWaitLimitMs));
    EXPECT_EQ(ReadLines(strArgv), (std::vector<std::string> {"--title", "a b;", "-e", "telnet", "10.77.1.2"}));
    qunsetenv("XDG_CONFIG_HOME");
}

} // namespace
