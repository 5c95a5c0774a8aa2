// The scan status page from status files the fixture writer makes, in UTC
// with the plain C date and time formats.
#include "tests/viewer/support/FixtureServer.h"
#include "viewer/monitor/summary/ScanStatusPage.h"

#include "common/datafiles/DataFiles.h"
#include "platform/Paths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

// Before any date is formatted: the formats are taken once per process.
const bool s_bZone = [] {
    ::setenv("TZ", "UTC", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_TIME");
    ::tzset();
    // The value itself says nothing. Returning it lets the lambda initialize a constant, so the
    // environment is set during static initialization, and the tests assert that constant before
    // they format a date.
    return true;
}();

// Byte for byte what the page must open with, including the \r\n after the style block and after
// the heading, since the tests compare whole pages as strings.
const std::string kHead =
    "<style type=\"text/css\">body{font-size:70%;font-family:tahoma;}h1{font-size:120%;font-family:"
    "tahoma;}</style>\r\n<body><h1>Zandrel - scan status report</h1>\r\n";
const std::string kTable = "<table cellspacing=\"0\" width=\"400\" style=\"border:2px solid black;font:normal normal "
                           "normal 8pt tahoma;\">";
const std::string kNotYet = "Not available yet.";

// RowA and RowB differ only in which cell carries vertical-align:top: the key cell here, the value
// cell in RowB. The expected pages use RowB just for a "Last end" that has no time, and RowA for
// every other row.
std::string RowA(const std::string& strKey, const std::string& strValue)
{
    return "<tr><td style=\"width:100;border:1px solid black;vertical-align:top\">" + strKey
        + "</td><td style=\"border:1px solid black\">" + strValue + "</td></tr>";
}

std::string RowB(const std::string& strKey, const std::string& strValue)
{
    return "<tr><td style=\"width:100;border:1px solid black\">" + strKey
        + "</td><td style=\"border:1px solid black;vertical-align:top\">" + strValue + "</td></tr>";
}

// Rows are passed already joined. The group closes its table but not the paragraph, and no text
// follows the last group, so a page is the head plus its groups.
std::string Group(const std::string& strHeading, const std::string& strRows)
{
    return "<p><b>" + strHeading + "</b><br>\r\n" + kTable + strRows + "</table>";
}

// A group that was never set.
std::string EmptyGroup(const std::string& strHeading)
{
    return Group(strHeading, RowA("Current status", kNotYet) + RowA("Last start", kNotYet) + RowB("Last end", kNotYet));
}

class ScanStatusPage : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so no page is compared under
    // another time zone or without a folder.
    void SetUp() override
    {
        ASSERT_TRUE(s_bZone);
        ASSERT_TRUE(m_folder.isValid());
        // File order: IP, MAC, names, ports, types, VLANs, users, devices.
        m_server.m_status = {{
            {"Stopped", "86400", "1700000000", ""},                // IP: since is local midnight, no last end
            {"Running", "", "", ""},                               // MAC: running since an empty text
            {"", "", "", ""},                                      // names: never set
            {"running", "1700000000", "1699999000", "1699999500"}, // ports: not one of the words
            {"Running", " 1700000000xyz", "", ""},                 // types: atol's reading
            {"Waiting", "-5", "", ""},                             // VLANs: no local time
            {"Stopped", "abc", "1699999000", "1699999500"},        // users: not a number
            {"Waiting", "1700000000", "1699999000", "1699999500"}, // devices
        }};
    }

    std::string Folder() const { return m_folder.path().toStdString(); }

    QTemporaryDir m_folder;
    // Holds the texts in memory only; a test gets a status file when it calls WriteTo itself.
    FixtureServer m_server;
};

TEST_F(ScanStatusPage, GoldenPageOfEveryCase)
{
    m_server.WriteTo(Folder());
    ScanStatusGroups groups {};
    ASSERT_TRUE(ReadScanStatusInto(Folder(), groups));

    // The page order is not the file order: devices, last in the file, come first here. A time at
    // exact midnight shows its date alone, so 86400 gives 1970-01-02 while 1700000000 gives
    // 2023-11-14 22:13:20. "abc" counts as 0 and gives 1970-01-01; -5 gives no text, which leaves
    // "Waiting from " with its trailing space. Lower-case "running" makes the status unavailable
    // although its time is valid, and the group's other two rows still show.
    const std::string strExpected = kHead
        + Group("Devices scan",
                RowA("Current status", "Waiting from 2023-11-14 22:13:20") + RowA("Last start", "2023-11-14 21:56:40")
                    + RowA("Last end", "2023-11-14 22:05:00"))
        + Group("Ports scan",
                RowA("Current status", kNotYet) + RowA("Last start", "2023-11-14 21:56:40")
                    + RowA("Last end", "2023-11-14 22:05:00"))
        + Group("Mac scan",
                RowA("Current status", "Running from 1970-01-01") + RowA("Last start", kNotYet)
                    + RowB("Last end", kNotYet))
        + Group("Ip scan",
                RowA("Current status", "Stopped from 1970-01-02") + RowA("Last start", "2023-11-14 22:13:20")
                    + RowB("Last end", kNotYet))
        + EmptyGroup("Names scan")
        + Group("Types scan",
                RowA("Current status", "Running from 2023-11-14 22:13:20") + RowA("Last start", kNotYet)
                    + RowB("Last end", kNotYet))
        + Group("Vlans scan",
                RowA("Current status", "Waiting from ") + RowA("Last start", kNotYet) + RowB("Last end", kNotYet))
        + Group("Users scan",
                RowA("Current status", "Stopped from 1970-01-01") + RowA("Last start", "2023-11-14 21:56:40")
                    + RowA("Last end", "2023-11-14 22:05:00"));
    EXPECT_EQ(BuildScanStatusPage(groups), strExpected);
}

TEST_F(ScanStatusPage, NoFileGivesNotAvailableEverywhere)
{
    // Value-initialized, so the failed read leaves empty texts and each row falls back to the
    // not-available wording.
    ScanStatusGroups groups {};
    EXPECT_FALSE(ReadScanStatusInto(Folder(), groups));
    std::string strExpected = kHead;
    for (const char* pszHeading :
         {"Devices scan", "Ports scan", "Mac scan", "Ip scan", "Names scan", "Types scan", "Vlans scan", "Users scan"})
        strExpected += EmptyGroup(pszHeading);
    EXPECT_EQ(BuildScanStatusPage(groups), strExpected);
}

// A file the service is replacing, cut short, or gone: the texts of the
// last whole read stay, all 32 of them.
TEST_F(ScanStatusPage, FailedReadsKeepTheLastWholeRead)
{
    m_server.WriteTo(Folder());
    ScanStatusGroups groups {};
    ASSERT_TRUE(ReadScanStatusInto(Folder(), groups));
    const std::string strGood = BuildScanStatusPage(groups);

    const std::filesystem::path file = zpath::Join(Folder(), SCAN_STATUS_FILE_NAME);
    const auto nSize = std::filesystem::file_size(file);
    // Both ends of the file get new texts, so a reader that stored groups while still parsing
    // would change the page compared below.
    m_server.m_status[7] = {"Running", "1", "2", "3"}; // devices, the first group the page shows
    m_server.m_status[0] = {"Running", "1", "2", "3"};
    m_server.WriteTo(Folder());
    // resize_file would lengthen a shorter file with zeros. The new texts are shorter than the
    // old, so this makes sure that half the old size really cuts the file.
    ASSERT_GT(std::filesystem::file_size(file), nSize / 2);
    std::filesystem::resize_file(file, nSize / 2);
    EXPECT_FALSE(ReadScanStatusInto(Folder(), groups));
    EXPECT_EQ(BuildScanStatusPage(groups), strGood);

    std::filesystem::remove(file);
    EXPECT_FALSE(ReadScanStatusInto(Folder(), groups));
    EXPECT_EQ(BuildScanStatusPage(groups), strGood);
}

TEST(ScanStatusTime, ReadLikeAtolAndNegativeGivesNothing)
{
    // A plain TEST has no SetUp, so the zone is checked here.
    ASSERT_TRUE(s_bZone);
    const struct {
        const char* pszText;
        const char* pszShown;
    } kCases[] = {
        {"", "1970-01-01"},
        {"0", "1970-01-01"},
        {"  86399", "1970-01-01 23:59:59"},
        {"+60", "1970-01-01 00:01:00"},
        {"172800.9", "1970-01-03"},
        {"-1", ""},
        {"1700000000", "2023-11-14 22:13:20"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ScanStatusTimeText(c.pszText), c.pszShown) << c.pszText;
}

} // namespace
