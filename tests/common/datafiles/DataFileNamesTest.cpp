// Content selection by file name, alert key order and the decimal reading
// that times and keys use.
#include "common/records/AlertKey.h"
#include "common/datafiles/DataFiles.h"
#include "common/text/DecimalText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

TEST(DataFileNames, ContentIsChosenByTheLastPathComponent)
{
    using C = DataContent;
    struct Case {
        const char* pszPath;
        std::vector<DataContent> content;
    };
    // The expected order is that of the contents, not of the endings in the name:
    // "all.hps.stf.log.db" gives the database first and the port history last. Endings count
    // anywhere in the last component, so ".tmp" after them does no harm, and their case matters.
    const Case cases[] = {
        {"Zandrel.db", {C::Database}},
        {"Zandrel.db.tmp", {C::Database}},
        {"/var/lib/zandrel/Zandrel.log", {C::Alerts}},
        {"20261214_AutoArchive.log", {C::Alerts}},
        {"Zandrel.eml", {C::ReportAlerts}},
        {"Zandrel.sdl", {C::SwitchScans}},
        {"Zandrel.dsm", {C::DeviceScans}},
        {"Zandrel.stf", {C::ScanStatus}},
        {"Zandrel.hps", {C::PortHistory}},
        {"all.hps.stf.log.db", {C::Database, C::Alerts, C::ScanStatus, C::PortHistory}},
        {"/data.db/Zandrel.log", {C::Alerts}},
        {"ZANDREL.DB", {}},
        {"Zandrel.ini", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectDataContent(c.pszPath), c.content) << c.pszPath;
}

TEST(DataFileNames, DailyArchiveIsNamedByTheLocalDate)
{
    // The value is copied because setenv may invalidate the pointer getenv returned; afterwards
    // pszOld only tells an unset variable from an empty one.
    const char* pszOld = std::getenv("TZ");
    const std::string strOld = pszOld ? pszOld : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(AutoArchiveFileName(1765756799), "20251214_AutoArchive.log"); // 23:59:59
    EXPECT_EQ(AutoArchiveFileName(1765756800), "20251215_AutoArchive.log");
    ::setenv("TZ", "ABC1", 1); // one hour behind UTC
    ::tzset();
    // The same second is 23:00 on the 14th in this zone.
    EXPECT_EQ(AutoArchiveFileName(1765756800), "20251214_AutoArchive.log");
    // The time zone belongs to the whole process, so it is put back for the tests that run later.
    if (pszOld)
        ::setenv("TZ", strOld.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(DataFileNames, AlertKeysOrderByTheirNumbers)
{
    EXPECT_EQ(MakeAlertKey("1765700000", 12), "1765700000.12");
    EXPECT_EQ(AlertKeySeconds("1765700000.12"), 1765700000);
    // As texts these would order the other way, since '9' sorts after '1'.
    EXPECT_TRUE(AlertKeyLess("999.0", "1000.0"));
    // The part after the dot is a whole number, not a fraction: 9 comes before 10.
    EXPECT_TRUE(AlertKeyLess("1000.9", "1000.10"));
    // Equal keys are not less than each other, as a strict ordering requires.
    EXPECT_FALSE(AlertKeyLess("1000.10", "1000.10"));
    EXPECT_FALSE(AlertKeyLess("1001.0", "1000.99"));
}

TEST(DataFileNames, DecimalTextsReadAsTheCLibraryReadsThem)
{
    struct Case {
        const char* psz;
        int64_t n;
    };
    // Leading spaces are skipped and reading stops at the first character that is no digit, so an
    // alert key reads as its seconds. No digits give 0, and a number out of range gives the
    // nearest limit.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"  42", 42},
        {"17x", 17},
        {"-5", -5},
        {"+7", 7},
        {"1765700000.3", 1765700000},
        {"99999999999999999999", INT64_MAX},
        {"-99999999999999999999", INT64_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadDecimal(c.psz), c.n) << '"' << c.psz << '"';
    EXPECT_EQ(FormatDecimal(-1765700000), "-1765700000");
    EXPECT_EQ(FormatFixed(200.0 / 3.0, 3), "66.667");
    EXPECT_EQ(FormatFixed(50, 3), "50.000");
}
