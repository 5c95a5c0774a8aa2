// The list print page: its text, escaping, and what a PDF printout of it
// holds.
#include "viewer/DeviceActions.h"
#include "viewer/PageBuilder.h"
#include "viewer/PagePrinter.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PageBuilder, TheListPrintPageEscapesEveryHeadingHeaderAndCell)
{
    // The title, the second header and the first name cell carry markup, and the second row's name
    // is empty, so one page covers both escaping and the filler for blank cells.
    const std::string strPage = BuildListPrintPage("Zandrel - <devices>", "includes 2 results.",
                                                   {{"MAC Address", 120}, {"Name & <b>", 80}},
                                                   {{"0050C2AABBCC", "<b>x</b>"}, {"0050C2AABBCD", ""}});
    // The whole page is compared, so a change to any style, attribute or line end fails here. The
    // widths 120 and 80 appear only in the header cells, and the empty name becomes &nbsp;.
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
    // 254 letters plus a two-byte character make 256 bytes before the tail. A plain cut at 255
    // would keep only the first byte of that character, so the cut has to fall back to 254.
    const std::string strCut = BuildListPrintPage("h", "c", {{strLong, 10}}, {});
    EXPECT_NE(strCut.find(std::string(254, 'a') + "</td>"), std::string::npos);
}

// Goes through the PDF because markup taken as HTML would print a bold x, and the literal tags
// would be missing from the extracted text.
TEST(PageBuilder, APrintoutShowsMarkupInCellsAsText)
{
    QTemporaryDir dir;
    const QString strPdf = QString::fromUtf8(ZANDREL_BINARY_DIR) + "/viewer-shots/list-print.pdf";
    QDir().mkpath(QString::fromUtf8(ZANDREL_BINARY_DIR) + "/viewer-shots");
    ASSERT_TRUE(PrintPageToPdf(BuildListPrintPage("Zandrel - devices list", "Report created", {{"Name", 100}},
                                                  {{"<b>x</b>"}}),
                               strPdf));
    QProcess text;
    text.start("pdftotext", {strPdf, "-"});
    // This is false if pdftotext cannot be started or runs past 30 seconds, so the test needs that
    // tool installed.
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString strText = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(strText.contains("<b>x</b>")) << strText.toStdString();
    EXPECT_TRUE(strText.contains("Zandrel - devices list"));
    // For a person to look at: pdftoppm -png list-print.pdf in viewer-shots/.
    QProcess::execute("pdftoppm", {"-png", "-r", "60", strPdf, QString(strPdf).chopped(4)});
}

TEST(PageBuilder, DeviceActionsTakeOnlyADottedAddress)
{
    EXPECT_EQ(DeviceWebUrl("10.77.1.1").toString(), "http://10.77.1.1/");
    // An address with trailing text, something shaped like an option, and a host name.
    for (const char* pszBad : {"10.77.1.1; id", "-e", "host.example"}) {
        SCOPED_TRACE(pszBad);
        EXPECT_TRUE(DeviceWebUrl(pszBad).isEmpty());
        EXPECT_FALSE(OpenDeviceWeb(pszBad));
        EXPECT_FALSE(StartTelnet(pszBad));
    }
}

} // namespace
