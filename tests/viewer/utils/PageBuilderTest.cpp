// The page frame of the detail pages, the help pages and the list print
// page: their text, escaping, and what a PDF printout holds.
#include "viewer/utils/DeviceActions.h"
#include "viewer/utils/PageBuilder.h"
#include "viewer/utils/PagePrinter.h"
#include "viewer/resources/StringTable.h"
#include "tests/support/WaitLimit.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The whole page is compared as one string, so a change of attribute order, spacing or line ends
// in the builder fails here too. Each special character of the input must come out as an entity,
// in the heading, the column headers and the cells alike.
TEST(PageBuilder, TheListPrintPageEscapesEveryHeadingHeaderAndCell)
{
    const std::string strPage =
        BuildListPrintPage("Zandrel - <devices>", "includes 2 results.", {{"MAC Address", 120}, {"Name & <b>", 80}},
                           {{"0050C2AABBCC", "<b>x</b>"}, {"0050C2AABBCD", ""}});
    // The numbers 120 and 80 given with the headers become the widths of the header cells only;
    // the cells below carry just their side borders. The empty second cell of the last row comes
    // out as &nbsp;, not as an empty cell.
    EXPECT_EQ(strPage,
              "<style type=\"text/css\">body{font-size:70%;font-family:tahoma;}h1{font-size:120%;font-family:tahoma;}"
              "</style>\r\n<body><h1>Zandrel - &lt;devices&gt;</h1>\r\n"
              "<div><b>includes 2 results.</b></div>\r\n"
              "<table cellspacing=\"0\" style=\"width:100%;border:2px solid black;font:normal normal normal 8pt "
              "tahoma;\"><tr><td style=\"width:120;border:1px solid black\">MAC Address</td>"
              "<td style=\"width:80;border:1px solid black\">Name &amp; &lt;b&gt;</td></tr>"
              "<tr><td style=\"border-left:1px solid black;border-right:1px solid black\">0050C2AABBCC</td>"
              "<td style=\"border-left:1px solid black;border-right:1px solid black\">&lt;b&gt;x&lt;/b&gt;</td></tr>"
              "<tr><td style=\"border-left:1px solid black;border-right:1px solid black\">0050C2AABBCD</td>"
              "<td style=\"border-left:1px solid black;border-right:1px solid black\">&nbsp;</td></tr>"
              "</table></p>");

    // A header is cut to 255 bytes, never inside a character.
    const std::string strLong = std::string(254, 'a') + "\xc3\xa9" + "tail";
    // The two bytes of the accented letter are bytes 255 and 256 of the header. A plain cut at 255
    // would keep the first and leave broken UTF-8, so the cut has to fall back to 254.
    const std::string strCut = BuildListPrintPage("h", "c", {{strLong, 10}}, {});
    // The closing tag directly after the 254 letters shows that neither half of the character nor
    // the tail got through.
    EXPECT_NE(strCut.find(std::string(254, 'a') + "</td>"), std::string::npos);
}

TEST(PageBuilder, ADetailPageWithBothTableKinds)
{
    // EscapeHtmlValue changes the string in place: it puts a backslash before the quotes and the
    // semicolon and leaves < and > as they are. Escaping to entities happens later, when the text
    // is appended to the page, so the backslashes stay visible there and \" becomes \&quot;.
    std::string strName = "core \"A\"; <lab>";
    EscapeHtmlValue(strName);
    EXPECT_EQ(strName, "core \\\"A\\\"\\; <lab>");

    std::string strPage;
    AppendReportHead(strPage, ReportHeading(strName, "10.0.0.9", "0050C2AABBCC"));
    AppendSectionCaption(strPage, "Device details");
    AppendTableStart(strPage, PageTable::Narrow);
    // The alignment picks the cell that gets vertical-align:top: the label cell by default in a
    // narrow table, the value cell with RowAlign::Value, neither with RowAlign::None or by default
    // in a wide table.
    AppendTableRow(strPage, "Name", strName, DefaultRowAlign(PageTable::Narrow));
    AppendTableRow(strPage, "Contact", "", DefaultRowAlign(PageTable::Narrow));
    AppendTableRow(strPage, "Dns name", "", RowAlign::Value);
    AppendTableEnd(strPage);
    // With true the caption opens a <p> where it otherwise writes a <br>. The true given to
    // AppendTableEnd below closes that paragraph, so the two flags belong together.
    AppendSectionCaption(strPage, "Ports & links", true);
    AppendTableStart(strPage, PageTable::Wide);
    // The last argument makes the value cell span three columns.
    AppendTableRow(strPage, "Status", "operation status is down", DefaultRowAlign(PageTable::Wide), true);
    // This variant places the value as markup, which keeps the <br> between the names. A caller
    // has to escape any plain text in it first.
    AppendTableRowHtml(strPage, "Logged users", "ann<br>bob", RowAlign::None);
    AppendColumnHeaderRow(strPage, {"Port", "Mac"});
    // The row spans five columns whatever the header row holds, here only two.
    AppendNoResultsRow(strPage);
    AppendTableEnd(strPage, true);
    AppendPageEnd(strPage);
    EXPECT_EQ(strPage,
              "<style type=\"text/css\">body{font-size:70%;font-family:tahoma;}h1{font-size:120%;font-family:tahoma;}"
              "</style>\r\n<body><h1>Zandrel - report for core \\&quot;A\\&quot;\\; &lt;lab&gt;</h1>\r\n"
              "<br><b>Device details</b><br>\r\n"
              "<table cellspacing=\"0\" width=\"400\" style=\"border:2px solid black;font:normal normal normal 8pt "
              "tahoma;\">"
              "<tr><td style=\"width:100;border:1px solid black;vertical-align:top\">Name</td>"
              "<td style=\"border:1px solid black\">core \\&quot;A\\&quot;\\; &lt;lab&gt;</td></tr>"
              "<tr><td style=\"width:100;border:1px solid black;vertical-align:top\">Contact</td>"
              "<td style=\"border:1px solid black\">&nbsp;</td></tr>"
              "<tr><td style=\"width:100;border:1px solid black\">Dns name</td>"
              "<td style=\"border:1px solid black;vertical-align:top\">&nbsp;</td></tr>"
              "</table>"
              "<p><b>Ports &amp; links</b><br>\r\n"
              "<table cellspacing=\"0\" style=\"width:594px;border:2px solid black;font:normal normal normal 8pt "
              "tahoma;\">"
              "<tr><td style=\"width:100;border:1px solid black\">Status</td>"
              "<td colspan=\"3\" style=\"border:1px solid black\">operation status is down</td></tr>"
              "<tr><td style=\"width:100;border:1px solid black\">Logged users</td>"
              "<td style=\"border:1px solid black\">ann<br>bob</td></tr>"
              "<tr><td style=\"border:1px solid black\"><b>Port</b></td><td style=\"border:1px solid black\"><b>Mac</b>"
              "</td></tr>"
              "<tr><td colspan=\"5\" style=\"border:1px solid black\">There are currently no available results.</td>"
              "</tr></table></p>"
              "\r\n</body>");
}

TEST(PageBuilder, TheReportHeadingTakesNameThenIpThenMac)
{
    EXPECT_EQ(ReportHeading("pc-7", "10.0.1.7", "00AA00000007"), "Zandrel - report for pc-7");
    EXPECT_EQ(ReportHeading("", "10.0.1.7", "00AA00000007"), "Zandrel - report for 10.0.1.7");
    EXPECT_EQ(ReportHeading("", "", "00AA00000007"), "Zandrel - report for 00AA00000007");
    EXPECT_EQ(ReportHeading("", "", ""), "");
    // Without any of the three the page has no head and no body tag.
    std::string strPage;
    // An empty heading makes AppendReportHead add nothing at all, while AppendPageEnd writes its
    // closing tag regardless.
    AppendReportHead(strPage, ReportHeading("", "", ""));
    AppendPageEnd(strPage);
    EXPECT_EQ(strPage, "\r\n</body>");
}

TEST(PageBuilder, HelpPagesAreWholePagesOfTheStringTable)
{
    EXPECT_EQ(
        LoadString(IDS_HELP_DEVICE_DISCOVER),
        "<style type='text/css'>body{font-size:70%;font-family:tahoma;}h1{font-size:120%;font-family:tahoma;}"
        "</style>\r\n<body><h1>Device Discover</h1>\r\n<p><b>What does this State Alert do?</b><br>\r\n"
        "The Device Discover Alert notifies about a new device that was discovered by the system.\r\n"
        "<p><b>What is a Device Discover Alert?</b><br>The Device Discover Alert is a notification about a device "
        "that is discovered for the first time. This alert is sent when the new device is discovered on the "
        "network.</p>\r\n</body>\n");
    // The five threshold kinds ask what a Threshold alert does.
    for (unsigned nId = IDS_HELP_DEVICE_DISCOVER; nId <= IDS_HELP_NORMAL_THRESHOLD; ++nId) {
        SCOPED_TRACE(nId);
        const std::string strPage = LoadString(nId);
        // The choice by number needs the help ids to be consecutive, with the threshold kinds
        // last. An id added inside this range must be a help page of the matching kind.
        EXPECT_NE(strPage.find(nId >= IDS_HELP_RECEIVE_THRESHOLD ? "What does this Threshold Alert do?"
                                                                 : "What does this State Alert do?"),
                  std::string::npos);
        EXPECT_TRUE(strPage.ends_with("</p>\r\n</body>\n"));
    }
    EXPECT_NE(LoadString(IDS_HELP_NORMAL_THRESHOLD).find("<h1>Normal Threshold</h1>"), std::string::npos);
}

TEST(PageBuilder, APageFileDeclaresUtf8AfterItsDoctype)
{
    // Without a doctype the charset line comes first. With one it follows the doctype's line,
    // since a doctype has to open the page to count.
    EXPECT_EQ(PageFileText("<body>x"), "<meta charset=\"utf-8\">\r\n<body>x");
    EXPECT_EQ(PageFileText("<!DOCTYPE html>\r\n<style>"), "<!DOCTYPE html>\r\n<meta charset=\"utf-8\">\r\n<style>");
}

TEST(PageBuilder, APrintoutShowsMarkupInCellsAsText)
{
    QTemporaryDir dir;
    const QString strPdf = QString::fromUtf8(ZANDREL_BINARY_DIR) + "/viewer-shots/list-print.pdf";
    QDir().mkpath(QString::fromUtf8(ZANDREL_BINARY_DIR) + "/viewer-shots");
    ASSERT_TRUE(PrintPageToPdf(
        BuildListPrintPage("Zandrel - devices list", "Report created", {{"Name", 100}}, {{"<b>x</b>"}}), strPdf));
    QProcess text;
    text.start("pdftotext", {strPdf, "-"});
    // This is also false when pdftotext can't be started, so the test needs that tool installed.
    ASSERT_TRUE(text.waitForFinished(kWaitLimitMs));
    const QString strText = QString::fromUtf8(text.readAllStandardOutput());
    // Had the cell been taken as markup, the printout would hold a bold x and the extracted text
    // no tags.
    EXPECT_TRUE(strText.contains("<b>x</b>")) << strText.toStdString();
    EXPECT_TRUE(strText.contains("Zandrel - devices list"));
    // For a person to look at: pdftoppm -png list-print.pdf in viewer-shots/.
    QProcess::execute("pdftoppm", {"-png", "-r", "60", strPdf, QString(strPdf).chopped(4)});
}

TEST(PageBuilder, DeviceActionsTakeOnlyADottedAddress)
{
    EXPECT_EQ(DeviceWebUrl("10.77.1.1").toString(), "http://10.77.1.1/");
    // An address with a command behind it, an option, and a host name: even the last, a
    // well-formed name, is refused because it isn't a numeric address.
    for (const char* pszBad : {"10.77.1.1; id", "-e", "host.example"}) {
        SCOPED_TRACE(pszBad);
        EXPECT_TRUE(DeviceWebUrl(pszBad).isEmpty());
        // Both starters report the refusal by returning false, and only refused values are passed
        // to them here.
        EXPECT_FALSE(OpenDeviceWeb(pszBad));
        EXPECT_FALSE(StartTelnet(pszBad));
    }
}

} // namespace
