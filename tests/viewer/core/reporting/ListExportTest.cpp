// Lists exported as CSV or TSV: separators, quoting, spreadsheet formulas
// kept inert, and the file written.
#include "viewer/core/reporting/ListExport.h"

#include "platform/AtomicFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kDeviceHeader {"MAC Address", "IP Address", "Name", "Usage %", "Errors /s"};

// A chosen filter outranks the path. Without one, the last extension decides regardless of case,
// so "a.txt.csv" gets commas, and a path with no extension falls back to commas as well.
TEST(ListExport, TheSeparatorFollowsTheChosenFilterElseTheExtension)
{
    const struct {
        const char* pszFilter;
        const char* pszPath;
        char chSeparator;
    } kCases[] = {
        {"CSV (Comma delimited) (*.csv)", "/home/u/report.csv", ','},
        {"Text (Tab delimited) (*.txt)", "/home/u/report.txt", '\t'},
        {"Text (Tab delimited) (*.txt)", "/home/u/report.csv.txt", '\t'},
        {"", "/home/u/Report.CSV", ','},
        {"", "/home/u/Report.TXT", '\t'},
        {"", "/home/u/a.txt.csv", ','},
        {"", "/home/u/noextension", ','},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszPath);
        EXPECT_EQ(ExportSeparator(c.pszFilter, c.pszPath), c.chSeparator);
    }
}

// CSV keeps line breaks and tabs inside the quotes and doubles inner quotes. TSV has nothing to
// enclose them, so each such character becomes one space, which is why "\r\n" leaves two. The
// formula test sees the cell before that replacement: "\tx" gets its apostrophe although it ends
// up starting with a space.
TEST(ListExport, EveryCsvCellIsQuotedAndFormulasStayText)
{
    const struct {
        const char* pszCell;
        const char* pszCsv;
        const char* pszTsv;
    } kCases[] = {
        {"switch-1", "\"switch-1\"", "switch-1"},
        {"a,b", "\"a,b\"", "a,b"},
        {"a\"b", "\"a\"\"b\"", "a\"b"},
        {"a,\"b\"", "\"a,\"\"b\"\"\"", "a,\"b\""},
        {"two\r\nlines", "\"two\r\nlines\"", "two  lines"},
        {"tab\there", "\"tab\there\"", "tab here"},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\"", "'=HYPERLINK(\"x\")"},
        {"+cmd", "\"'+cmd\"", "'+cmd"},
        {"@x", "\"'@x\"", "'@x"},
        {"\tx", "\"'\tx\"", "' x"},
        {"\rx", "\"'\rx\"", "' x"},
        // A number as a whole stays a number.
        {"+1", "\"+1\"", "+1"},
        {"-1", "\"-1\"", "-1"},
        {"+3.25", "\"+3.25\"", "+3.25"},
        {"-", "\"'-\"", "'-"},
        {"", "\"\"", ""},
        {"-0.5", "\"-0.5\"", "-0.5"},
        {"-.5", "\"-.5\"", "-.5"},
        // Only plain decimal numbers count as numbers.
        {"-inf", "\"'-inf\"", "'-inf"},
        {"+inf", "\"'+inf\"", "'+inf"},
        {"-nan(x)", "\"'-nan(x)\"", "'-nan(x)"},
        {"-1e3", "\"'-1e3\"", "'-1e3"},
        {"-1.2.3", "\"'-1.2.3\"", "'-1.2.3"},
        // A tab-separated cell has no quoting: a spreadsheet takes the leading
        // quotes as its own and runs what follows.
        {"\"=cmd\"", "\"\"\"=cmd\"\"\"", "'\"=cmd\""},
        {"\"\"@x", "\"\"\"\"\"@x\"", "'\"\"@x"},
        {"\"quoted\"", "\"\"\"quoted\"\"\"", "\"quoted\""},
        {"\"-5\"", "\"\"\"-5\"\"\"", "'\"-5\""},
    };
    // Each cell is checked in both formats because the guard differs between them: "\"-5\"" gets
    // an apostrophe in TSV, where its quotes may be stripped, but none in CSV, where the doubled
    // quotes keep it text.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCell);
        EXPECT_EQ(ExportCell(c.pszCell, ','), c.pszCsv);
        EXPECT_EQ(ExportCell(c.pszCell, '\t'), c.pszTsv);
    }
}

// Cells are split at tabs or at "[sep]" and lines end in "\r\n". Backslashes are removed before
// the formula guard runs, so \"=cmd\" is seen as a quoted formula and gets its apostrophe in TSV.
// A backslash before any other character stays, as in C:\dir\n. A no-break space is dropped where
// it is the whole cell, not where it is part of one.
TEST(ListExport, APageExportsTheValuesItShows)
{
    // The page shows an empty value as a no-break space and puts a backslash
    // before quotes and ";" of some values.
    const struct {
        const char* pszPage;
        const char* pszCsv;
        const char* pszTsv;
    } kCases[] = {
        {"Sys contact\t\u00a0", "\"Sys contact\",\"\"\r\n", "Sys contact\t\r\n"},
        {"Sys name\tsw \\\"core\\\"", "\"Sys name\",\"sw \"\"core\"\"\"\r\n", "Sys name\tsw \"core\"\r\n"},
        {"Sys location\ta\\;b\\'c", "\"Sys location\",\"a;b'c\"\r\n", "Sys location\ta;b'c\r\n"},
        {"Sys descr\t\\\"=cmd\\\"", "\"Sys descr\",\"\"\"=cmd\"\"\"\r\n", "Sys descr\t'\"=cmd\"\r\n"},
        {"Path\tC:\\dir\\n", "\"Path\",\"C:\\dir\\n\"\r\n", "Path\tC:\\dir\\n\r\n"},
        {"a[sep]\u00a0x[sep]-inf[sep]-7", "\"a\",\"\u00a0x\",\"'-inf\",\"-7\"\r\n", "a\t\u00a0x\t'-inf\t-7\r\n"},
        {"\r\nDevice", "\r\n\"Device\"\r\n", "\r\nDevice\r\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszPage);
        EXPECT_EQ(BuildTextExport(c.pszPage, ','), c.pszCsv);
        EXPECT_EQ(BuildTextExport(c.pszPage, '\t'), c.pszTsv);
    }
}

TEST(ListExport, TheDevicesListReportWritesANewFile)
{
    // The second row holds a formula and a negative number side by side: the first gets an
    // apostrophe, while "-5" must stay a number.
    const std::vector<std::vector<std::string>> arrRows {
        {"0050C2AABBCC", "10.77.1.1", "a,\"b\"", "12", "0"},
        {"0050C2AABBCD", "10.77.1.2", "=HYPERLINK(\"x\")", "-5", "1"},
    };
    const std::string strCsv = BuildListExport(kDeviceHeader, arrRows, ',');
    EXPECT_EQ(strCsv,
              "\"MAC Address\",\"IP Address\",\"Name\",\"Usage %\",\"Errors /s\"\r\n"
              "\"0050C2AABBCC\",\"10.77.1.1\",\"a,\"\"b\"\"\",\"12\",\"0\"\r\n"
              "\"0050C2AABBCD\",\"10.77.1.2\",\"'=HYPERLINK(\"\"x\"\")\",\"-5\",\"1\"\r\n");
    // No rows still gives the header line.
    EXPECT_EQ(BuildListExport(kDeviceHeader, {}, '\t'), "MAC Address\tIP Address\tName\tUsage %\tErrors /s\r\n");

    // The directory and what was written into it are removed when this object goes out of scope,
    // so the file must be read back before the test ends.
    QTemporaryDir dir;
    const std::string strPath = dir.path().toStdString() + "/new report.csv";
    ASSERT_EQ(WriteListExport(strPath, strCsv), 0);
    std::string strBack;
    ASSERT_EQ(zfile::ReadWhole(strPath, strBack), 0);
    EXPECT_EQ(strBack, strCsv); // no byte-order mark
    // The write creates no missing directory; it returns a non-zero error instead.
    EXPECT_NE(WriteListExport(dir.path().toStdString() + "/missing/x.csv", strCsv), 0);
}

} // namespace
