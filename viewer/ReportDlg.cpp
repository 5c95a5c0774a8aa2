/*
 * Shows a list of results in a sortable table, with links to print it, export it and reach the
 * device. The rows stay in m_results in their own order, and m_sorted lies between them and the
 * view and carries the sorting. Print and export both read the rows through ShownRows, so they
 * follow the order on screen. Showing the dialog fills in the count line, and showing and resizing
 * both place the child widgets through LayOut, whose position for the Close button paintEvent also
 * uses.
 */
#include "viewer/ReportDlg.h"

#include "viewer/DeviceActions.h"
#include "viewer/LookKit.h"
#include "viewer/PageBuilder.h"
#include "viewer/PagePrinter.h"
#include "viewer/core/ListExport.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

// The sort choice is static, so it is shared by all report dialogs and outlives each of them. A
// column of -1 stands for none.
int CReportDlg::s_nSortColumn = -1;
bool CReportDlg::s_bSortAscending = true;

namespace {

QPushButton* Link(const QString& strText, QWidget* pParent)
{
    auto* pLink = new QPushButton(strText, pParent);
    pLink->setFlat(true);
    pLink->setCursor(Qt::PointingHandCursor);
    pLink->setStyleSheet("QPushButton{color:white;border:none;text-decoration:underline;"
                         "font-family:Tahoma;font-size:13px;background:transparent;}");
    // LayOut places the links by their widths, so the size must fit the text from the start.
    pLink->adjustSize();
    return pLink;
}

} // namespace

CReportDlg::CReportDlg(const QString& strTitle, const QString& strHeading, const std::string& strWebAddress,
                       const std::string& strTelnetAddress, QWidget* pParent)
    : QDialog(pParent), m_strWebAddress(strWebAddress), m_strTelnetAddress(strTelnetAddress)
{
    setWindowTitle("Zandrel Report");
    // The dialog deletes itself when closed, so it must be created with new, and a pointer to it
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(true);
    resize(640, 480);

    m_sorted.setSourceModel(&m_results);
    m_pView = new QTableView(this);
    m_pView->setModel(&m_sorted);
    m_pView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pView->verticalHeader()->hide();
    m_pView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pView->setShowGrid(false);
    m_pView->setWordWrap(false);
    // The view's own sorting is not switched on; a header click goes to SortByColumn, which sorts
    // the proxy.
    connect(m_pView->horizontalHeader(), &QHeaderView::sectionClicked, this, &CReportDlg::SortByColumn);

    m_pTitle = new QLabel(strTitle, this);
    m_pTitle->setStyleSheet("color:white;font-family:Tahoma;font-size:13px;font-weight:bold;");
    m_pHeading = new QLabel(strHeading, this);
    m_pHeading->setStyleSheet("font-family:Tahoma;font-size:16px;font-weight:bold;");
    m_pCount = new QLabel(this);
    m_pCount->setStyleSheet("font-family:Tahoma;font-size:13px;font-weight:bold;");
    m_pPrint = Link("Print", this);
    m_pExport = Link("Export", this);
    m_pWeb = Link("Device Web", this);
    m_pTelnet = Link("Telnet Device", this);
    // Without an address the link is hidden, but LayOut still keeps its place in the row.
    m_pWeb->setVisible(!m_strWebAddress.empty());
    m_pTelnet->setVisible(!m_strTelnetAddress.empty());
    m_pClose = new QPushButton("Close", this);
    m_pClose->adjustSize();

    connect(m_pPrint, &QPushButton::clicked, this, &CReportDlg::OnPrint);
    connect(m_pExport, &QPushButton::clicked, this, &CReportDlg::OnExport);
    connect(m_pWeb, &QPushButton::clicked, this, [this] { OpenDeviceWeb(m_strWebAddress); });
    connect(m_pTelnet, &QPushButton::clicked, this, [this] { StartTelnet(m_strTelnetAddress); });
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::close);
}

// The time is taken when the line is built, which showEvent does, so it tells when the report was
// shown.
QString CReportDlg::CountLine() const
{
    const int nCount = m_results.GetItemCount();
    if (nCount <= 0)
        return "There are currently no available results.";
    return "Report created at " + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) +
           " includes " + QString::number(nCount) + " results.";
}

void CReportDlg::SortByColumn(int nColumn)
{
    s_nSortColumn = nColumn;
    // Each click turns the direction round, whichever column it hits. From the starting value of
    // true, the first click sorts descending and the second ascending.
    s_bSortAscending = !s_bSortAscending;
    const Qt::SortOrder order = s_bSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    m_sorted.sort(nColumn, order);
    m_pView->horizontalHeader()->setSortIndicatorShown(true);
    // Set by hand so that the arrow agrees with the order just given to the proxy.
    m_pView->horizontalHeader()->setSortIndicator(nColumn, order);
}

std::vector<std::vector<std::string>> CReportDlg::ShownRows() const
{
    std::vector<std::vector<std::string>> arrRows;
    for (int r = 0; r < m_sorted.rowCount(); ++r) {
        // Row r on screen is mapped back to its row in m_results. If the results hold B, A and are
        // sorted ascending, r = 0 gives source row 1, which is A.
        const int nSource = m_sorted.mapToSource(m_sorted.index(r, 0)).row();
        std::vector<std::string> arrRow;
        for (int c = 0; c < m_results.GetColumnCount(); ++c)
            arrRow.push_back(m_results.GetItemText(nSource, c));
        arrRows.push_back(std::move(arrRow));
    }
    return arrRows;
}

// The separator depends on both the chosen filter and the path, and the result is the one
// WriteListExport returns.
int CReportDlg::ExportTo(const QString& strPath, const QString& strChosenFilter) const
{
    std::vector<std::string> arrHeader;
    for (int c = 0; c < m_results.GetColumnCount(); ++c)
        arrHeader.push_back(m_results.GetHeaderText(c));
    const std::string strPath8 = strPath.toStdString();
    const char chSeparator = ExportSeparator(strChosenFilter.toStdString(), strPath8);
    return WriteListExport(strPath8, BuildListExport(arrHeader, ShownRows(), chSeparator));
}

// Heading and count come from the labels, so the paper repeats what the screen says. The count
// label is empty until showEvent has run. The column widths are the current ones, including
// changes made by the user.
std::string CReportDlg::PrintPage() const
{
    std::vector<PrintColumn> arrColumns;
    for (int c = 0; c < m_results.GetColumnCount(); ++c)
        arrColumns.push_back({m_results.GetHeaderText(c), m_pView->columnWidth(c)});
    return BuildListPrintPage(m_pHeading->text().toStdString(), m_pCount->text().toStdString(), arrColumns,
                              ShownRows());
}

void CReportDlg::OnPrint()
{
    PrintPageWithDialog(PrintPage(), this);
}

void CReportDlg::OnExport()
{
    QString strFilter;
    QFileDialog dialog(this, QString(), QString(), "CSV (Comma delimited) (*.csv);;Text (Tab delimited) (*.txt)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix becomes a .csv file.
    dialog.setDefaultSuffix("csv");
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false); // ask before replacing a file
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ExportTo(dialog.selectedFiles().front(), dialog.selectedNameFilter());
}

void CReportDlg::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // The text goes in before adjustSize, which measures it.
    m_pCount->setText(CountLine());
    m_pCount->adjustSize();
    m_pHeading->adjustSize();
    m_pTitle->adjustSize();
    setMinimumSize(size()); // never smaller than first shown
    LayOut();
}

void CReportDlg::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    LayOut();
}

// The order matters: each link is placed from the left edge of the one to its right, starting with
// Print, and the table's height needs the final place of the Close button.
void CReportDlg::LayOut()
{
    const int cx = width();
    const int cy = height();
    m_pTitle->move(6, 3);
    m_pPrint->move(cx - 10 - m_pPrint->width(), 1);
    m_pExport->move(m_pPrint->x() - 20 - m_pExport->width(), 1);
    m_pWeb->move(m_pExport->x() - 20 - m_pWeb->width(), 1);
    m_pTelnet->move(m_pWeb->x() - 20 - m_pTelnet->width(), 1);
    m_pHeading->move(22, 45);
    m_pCount->move(22, 75);
    m_pClose->move(cx - 10 - m_pClose->width(), cy - 11 - m_pClose->height());
    // In a dialog 480 high with a Close button 25 high, the button sits at 444 and the table is
    // 309 high. It ends at 414, which is 15 above the panel's lower edge at 429.
    m_pView->setGeometry(22, 105, cx - 44, m_pClose->y() - 135);
    // The widths are percentages of what remains beside a vertical scroll bar. At 640 wide with a
    // bar of 16, 577 pixels are usable and a 25 percent column gets 144. Division rounds down, so
    // shares adding up to 100 never overflow the table.
    const int nUsable = cx - 47 - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (size_t i = 0; i < m_arrColumnWidths.size() && int(i) < m_results.GetColumnCount(); ++i)
        m_pView->setColumnWidth(int(i), nUsable * m_arrColumnWidths[i] / 100);
}

void CReportDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    look::PaintGradient(painter, rect());
    look::PaintCaptionBand(painter, width());
    // The panel's lower edge follows the Close button, so LayOut must have placed the button
    // first.
    look::PaintPanel(painter, QRect(QPoint(10, 35), QPoint(width() - 10, m_pClose->y() - 15)));
}
