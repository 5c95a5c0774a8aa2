// Printing a view: the page plan at the screen's physical size cut into
// pages side by side, the snapshot's title band, the pages a sink is given,
// the printers that cannot print, and a real PDF printer's page count.
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/views/ViewPrint.h"
#include "tests/support/WaitLimit.h"

#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What a printer would get.
struct RecordSink : CViewPrintSink {
    // Set to false, this makes Begin refuse, as a print job that cannot start would.
    bool bStart = true;
    int nBegins = 0;
    int nNewPages = 0;
    int nEnds = 0;
    std::vector<std::pair<QRect, QRect>> arrDraws; // destination, source
    // The comma counts the call before the answer is returned, so a refused Begin is counted too.
    bool Begin() override { return ++nBegins, bStart; }
    void NewPage() override { ++nNewPages; }
    void Draw(const QImage&, const QRect& rcDest, const QRect& rcSource) override
    {
        // The image is ignored: the tests check only which part of the snapshot goes where on the
        // page.
        arrDraws.emplace_back(rcDest, rcSource);
    }
    void End() override { ++nEnds; }
};

} // namespace

TEST(ViewPrint, PlanAtPhysicalSize)
{
    // 800 x 600 at 96 dpi onto 300 dpi, 200 mm printable.
    const int nPw = int(300 * 200 * 0.03937007874015748);
    ASSERT_EQ(nPw, 2362);
    const ViewPrintPlan plan = PlanViewPrint(800, 600, nPw, 300, 300, 96, 96);
    ASSERT_TRUE(plan.bValid);
    // Stops the test here on a wrong count, since the checks below index both pages.
    ASSERT_EQ(plan.arrPages.size(), 2u);
    // The height includes 25 rows for the title band on top of the view's 600: 625 * 300 / 96 =
    // 1953.125, cut to 1953.
    EXPECT_EQ(plan.nDestHeight, 1953);
    EXPECT_EQ(plan.arrPages[0].nSourceX, 0);
    // A page of 2362 printer pixels covers 2362 * 96 / 300 = 755.84 screen pixels, cut to 755.
    EXPECT_EQ(plan.arrPages[0].nSourceWidth, 755);
    EXPECT_EQ(plan.arrPages[0].nDestWidth, 2362);
    EXPECT_EQ(plan.arrPages[1].nSourceX, 755);
    // Of 800 screen pixels, 800 - 755.84 = 44.16 remain, cut to 44. The width on paper follows
    // from the whole number: 44 * 300 / 96 = 137.5, cut to 137.
    EXPECT_EQ(plan.arrPages[1].nSourceWidth, 44);
    EXPECT_EQ(plan.arrPages[1].nDestWidth, 137);

    // Exactly one page wide, then one screen pixel wider.
    EXPECT_EQ(PlanViewPrint(800, 600, 2500, 300, 300, 96, 96).arrPages.size(), 1u);
    // 2500 * 96 / 300 is exactly 800, so column 800, the last of 801, needs a page of its own.
    const ViewPrintPlan wider = PlanViewPrint(801, 600, 2500, 300, 300, 96, 96);
    ASSERT_EQ(wider.arrPages.size(), 2u);
    EXPECT_EQ(wider.arrPages[1].nSourceX, 800);
    EXPECT_EQ(wider.arrPages[1].nSourceWidth, 1);
    // Same resolution: pixel for pixel.
    const ViewPrintPlan same = PlanViewPrint(300, 200, 1000, 96, 96, 96, 96);
    // A single page keeps the full page width as its source, 1000, though the view is only 300
    // wide. The height is 200 rows plus the band's 25.
    EXPECT_EQ(same.arrPages[0].nSourceWidth, 1000);
    EXPECT_EQ(same.nDestHeight, 225);

    // No printable width or no scale: nothing to divide by.
    for (const ViewPrintPlan& bad :
         {PlanViewPrint(800, 600, 0, 300, 300, 96, 96), PlanViewPrint(800, 600, -5, 300, 300, 96, 96),
          PlanViewPrint(800, 600, 2362, 0, 300, 96, 96), PlanViewPrint(800, 600, 2362, 300, 300, 0, 96)}) {
        EXPECT_FALSE(bad.bValid);
        EXPECT_TRUE(bad.arrPages.empty());
    }
}

TEST(ViewPrint, SnapshotAndSink)
{
    QLabel source;
    source.setStyleSheet("background: rgb(0, 0, 255)");
    source.resize(800, 600);
    const QImage snapshot = ViewSnapshot(source, "<b>Device: x</b>");
    ASSERT_EQ(snapshot.size(), QSize(800, 625));
    // Rows 0 and 24 are the first and last of the band. Both are sampled in the last column, away
    // from the short title's text.
    EXPECT_EQ(snapshot.pixel(799, 0), qRgb(255, 255, 255)); // the title band
    EXPECT_EQ(snapshot.pixel(799, 24), qRgb(255, 255, 255));
    EXPECT_EQ(snapshot.pixel(10, 25), qRgb(0, 0, 255)); // the window from row 25
    EXPECT_EQ(snapshot.pixel(799, 624), qRgb(0, 0, 255));

    RecordSink sink;
    // The plan is given the view's 600 rows, not the snapshot's 625, because it adds the band
    // itself.
    ASSERT_EQ(PrintSnapshot(snapshot, PlanViewPrint(800, 600, 2362, 300, 300, 96, 96), sink), ViewPrintResult::Printed);
    EXPECT_EQ(sink.nBegins, 1);
    // Two pages need one NewPage: Begin already provides the first.
    EXPECT_EQ(sink.nNewPages, 1);
    EXPECT_EQ(sink.nEnds, 1);
    ASSERT_EQ(sink.arrDraws.size(), 2u);
    EXPECT_EQ(sink.arrDraws[0].first, QRect(0, 0, 2362, 1953));
    EXPECT_EQ(sink.arrDraws[0].second, QRect(0, 0, 755, 625));
    // Each page is drawn from its own left edge; only the source rectangle moves along the
    // snapshot.
    EXPECT_EQ(sink.arrDraws[1].first, QRect(0, 0, 137, 1953));
    EXPECT_EQ(sink.arrDraws[1].second, QRect(755, 0, 44, 625));

    RecordSink none;
    EXPECT_EQ(PrintSnapshot(snapshot, PlanViewPrint(800, 600, 0, 300, 300, 96, 96), none),
              ViewPrintResult::NoPrintableWidth);
    // An invalid plan is turned down before the sink is touched, so no empty job is started.
    EXPECT_EQ(none.nBegins, 0);
    RecordSink refused;
    refused.bStart = false;
    EXPECT_EQ(PrintSnapshot(snapshot, PlanViewPrint(800, 600, 2362, 300, 300, 96, 96), refused),
              ViewPrintResult::StartFailed);
    EXPECT_TRUE(refused.arrDraws.empty());
    // End pairs only with a Begin that succeeded.
    EXPECT_EQ(refused.nEnds, 0);

    // Each failure tells the user; a print says nothing.
    for (const auto& [result, pszText] :
         {std::pair {ViewPrintResult::NoPrintableWidth, "The printer has no printable width: nothing was printed."},
          std::pair {ViewPrintResult::StartFailed, "The print job could not be started."}}) {
        // Declared inside the loop, so it is empty for each result and the text check fails if no
        // box is read.
        QString strShown;
        EXPECT_TRUE(WhileModal([result = result] { ShowViewPrintResult(result, nullptr); },
                               [&](QWidget& box) { strShown = static_cast<QMessageBox&>(box).text(); }));
        EXPECT_EQ(strShown, pszText);
    }
}

TEST(ViewPrint, PdfPrinterGetsThePlannedPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString strPdf = dir.filePath("map.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(strPdf);
    // Sets the resolution that the expected page width and page count below are worked out from.
    printer.setResolution(300);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
    QImage snapshot(1900, 625, QImage::Format_RGB32);
    snapshot.fill(Qt::darkGreen);
    const ViewPrintPlan plan = PlanForPrinter(snapshot, printer, 96, 96);
    // A4 less 20 mm: 190 mm at 300 dpi.
    EXPECT_NEAR(plan.nPageWidth, 2244, 1);
    ASSERT_EQ(plan.arrPages.size(), 3u); // 1900 px = 19.8 in = 5937 printer px
    // The printer object is still alive when the file is read below, so this call itself has to
    // finish the PDF.
    ASSERT_EQ(PrintSnapshotOn(snapshot, printer, 96, 96), ViewPrintResult::Printed);

    QProcess info;
    info.start("pdfinfo", {strPdf});
    // Also fails when pdfinfo cannot be started, so the test needs that tool on the path.
    ASSERT_TRUE(info.waitForFinished(kWaitLimitMs));
    const QString strInfo = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(strInfo);
    ASSERT_TRUE(pages.hasMatch()) << strInfo.toStdString();
    // Counts the pages in the finished file, which shows that the real printer made the page
    // breaks the plan asked for.
    EXPECT_EQ(pages.captured(1).toInt(), 3);
}
