/*
 * Fills a list with one string per report, its name and description split by a line break, and
 * works back from that string to the report when a row is acted on. Showing the page picks the
 * details panel for m_nPageMode and queues FillList, so the mode has to be set before the page is
 * shown. A selection change feeds the panel, whose buttons lead to the view, edit and remove
 * actions. Viewing goes through Run, where a set m_pRun marks a report in progress and blocks a
 * second one. Filling and running share the one wait cursor in m_pWait.
 */
#include "viewer/reports/ReportsWnd.h"

#include "viewer/ZandrelApp.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/dialogs/ReportDlg.h"
#include "viewer/reports/ReportHandOff.h"
#include "viewer/reports/ReportPropertiesDlg.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/utils/LookKit.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/widgets/LinkLabel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <ctime>

namespace {

constexpr int kBuiltinReports[] = {REPORT_DIRECT_NODES, REPORT_INDIRECT_NODES, REPORT_NETWORK_HEALTH,
                                   REPORT_UNUSED_PORTS};

std::string FirstLine(const std::string& strText)
{
    // Without a line break find gives npos, and substr then returns the whole text.
    return strText.substr(0, strText.find('\n'));
}

// The list's order: by the whole text, case aside.
bool TextBefore(const std::string& a, const std::string& b)
{
    // Texts that differ in case alone are equal here, neither before the other, which gives the
    // sort the strict order it needs.
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
}

} // namespace

CReportsWnd::CReportsWnd(CZandrelApp& app, QWidget* pParent)
    : CLeastPage("Reports", pParent),
      m_ctlList(this),
      m_wndBuiltinDetails(false, this),
      m_wndUserDetails(true, this),
      m_app(app)
{
    // exec blocks until the user answers, so the pressed button can be returned directly to the
    // code that asked.
    m_fnMessage = [this](QMessageBox::Icon icon, unsigned nText, QMessageBox::StandardButtons buttons) {
        QMessageBox box(icon, "Zandrel", QString::fromStdString(LoadString(nText)), buttons, this);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };

    m_ctlList.List().InsertColumn(0, LoadString(IDS_REPORTS_COLUMN));
    m_ctlList.m_bBoldFirstLine = true;
    m_ctlList.m_bHighlightSelection = true;
    m_ctlList.m_strEmptyText = QString::fromStdString(LoadString(IDS_NO_REPORTS));
    m_ctlList.setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ctlList.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Half an inch at the screen's resolution, room for two lines: 96 dpi gives 48 pixels, and the
    // height is never below 20.
    m_ctlList.verticalHeader()->setDefaultSectionSize(std::max(logicalDpiY() / 2, 20));
    m_ctlList.setAccessibleName("Reports");
    connect(m_ctlList.selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnSelectionChanged(); });
    connect(&m_ctlList, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            OnViewReport();
    });
    // The count follows the model's own signals, so the code that inserts or deletes single rows
    // need not update it.
    connect(&m_ctlList.List(), &QAbstractItemModel::rowsInserted, this, [this] { UpdateCount(); });
    connect(&m_ctlList.List(), &QAbstractItemModel::rowsRemoved, this, [this] { UpdateCount(); });
    connect(&m_ctlList.List(), &QAbstractItemModel::modelReset, this, [this] { UpdateCount(); });

    m_pTitle = new QLabel(this);
    m_pTitle->setFont(look::LookFont("Tahoma", look::SmallFontHeight(*this), true));
    m_pAvailable = new QLabel("Available reports:", this);
    m_pAvailable->setFont(look::LookFont("Tahoma", 13));
    m_pCount = new QLabel("0", this);
    m_pCount->setFont(look::LookFont("Tahoma", 13));
    for (QLabel* pLabel : {m_pTitle, m_pAvailable, m_pCount})
        look::SetPanelText(*pLabel);

    for (CReportDetailsPanel* pPanel : {&m_wndBuiltinDetails, &m_wndUserDetails}) {
        connect(pPanel->m_pView, &QPushButton::clicked, this, [this] { OnViewReport(); });
        pPanel->hide();
    }
    connect(m_wndUserDetails.m_pEdit, &QPushButton::clicked, this, [this] { OnEditReport(); });
    connect(m_wndUserDetails.m_pRemove, &QPushButton::clicked, this, [this] { OnRemoveReports(); });
}

CReportsWnd::~CReportsWnd() = default;

CReportDetailsPanel& CReportsWnd::Details()
{
    // Any mode other than the user-defined one falls to the built-in panel, just as FillList falls
    // to the built-in reports.
    return m_nPageMode == ID_USER_DEFINE_REPORTS ? m_wndUserDetails : m_wndBuiltinDetails;
}

void CReportsWnd::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    const bool bUser = m_nPageMode == ID_USER_DEFINE_REPORTS;
    m_wndBuiltinDetails.setVisible(!bUser);
    m_wndUserDetails.setVisible(bUser);
    m_pTitle->setText(QString::fromStdString(MenuText(IDR_MAINFRAME, m_nPageMode)));
    m_pTitle->adjustSize();
    // The rows come just after the page appears.
    if (!m_pWait)
        m_pWait = std::make_unique<CWaitCursor>();
    // A zero timer fires once control is back in the event loop. Passing this as context drops the
    // call if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        FillList();
        // While a report runs, the cursor is left for the handler in Run to release; dropping it
        // here would end the wait display too early.
        if (!m_pRun)
            m_pWait.reset();
    });
}

void CReportsWnd::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    m_wndBuiltinDetails.hide();
    m_wndUserDetails.hide();
}

// Rebuilds all rows for the current mode. The texts are sorted before they go into the model as
// one batch, and RowName and RowReport later depend on their being stored unchanged.
void CReportsWnd::FillList()
{
    CListModel& list = m_ctlList.List();
    list.DeleteAllItems();
    std::vector<std::string> arrTexts;
    if (m_nPageMode == ID_USER_DEFINE_REPORTS) {
        for (const CReportItem& report : m_app.ViewerSettings().Settings().m_arrReports)
            arrTexts.push_back(report.m_strName + "\n" + report.m_strDescription);
    } else {
        for (int nReport : kBuiltinReports)
            arrTexts.push_back(LoadString(unsigned(nReport)));
    }
    // A stable sort keeps reports whose texts are equal apart from case in the order they had in
    // the settings.
    std::stable_sort(arrTexts.begin(), arrTexts.end(), TextBefore);
    std::vector<std::vector<std::string>> arrRows;
    for (std::string& strText : arrTexts)
        arrRows.push_back({std::move(strText)});
    list.AppendRows(std::move(arrRows));
    // A model reset drops the selection without a selectionChanged signal, so the help is shown
    // here rather than left to OnSelectionChanged.
    Details().ShowHelp();
    UpdateCount();
}

void CReportsWnd::UpdateCount()
{
    m_pCount->setText(QString::number(m_ctlList.List().GetItemCount()));
    // No layout manages this label, so it has to be resized by hand or a longer number would be
    // cut.
    m_pCount->adjustSize();
}

std::vector<int> CReportsWnd::SelectedRows() const
{
    std::vector<int> arrRows;
    for (const QModelIndex& index : m_ctlList.selectionModel()->selectedRows())
        arrRows.push_back(index.row());
    // The selection model promises no order. Sorting makes front() the topmost selected row, which
    // the view, edit and details code take as the row to act on.
    std::sort(arrRows.begin(), arrRows.end());
    return arrRows;
}

std::string CReportsWnd::RowText(int nRow) const
{
    return m_ctlList.List().GetItemText(nRow, 0);
}

std::string CReportsWnd::RowName(int nRow) const
{
    return FirstLine(RowText(nRow));
}

// Finds the id by loading each built-in text again and comparing it with the whole row, so a row
// has to hold exactly what LoadString returned. A text that matches none gives 0.
int CReportsWnd::RowReport(int nRow) const
{
    if (m_nPageMode == ID_USER_DEFINE_REPORTS)
        return 0;
    const std::string strText = RowText(nRow);
    for (int nReport : kBuiltinReports) {
        if (LoadString(unsigned(nReport)) == strText)
            return nReport;
    }
    return 0;
}

void CReportsWnd::OnSelectionChanged()
{
    const std::vector<int> arrRows = SelectedRows();
    if (arrRows.empty()) {
        Details().ShowHelp();
        return;
    }
    const std::string strText = RowText(arrRows.front());
    const size_t nBreak = strText.find('\n');
    // The split is at the first break alone: "A\nB\nC" gives the name "A" and the description
    // "B\nC". A text without a break is all name, with an empty description.
    Details().ShowReport(strText.substr(0, nBreak),
                         nBreak == std::string::npos ? std::string() : strText.substr(nBreak + 1));
}

// Starts fnRun on the worker and returns at once; the lambda passed with it receives the result.
// Since fnRun outlives the caller's stack frame, it has to own what it reads, which is why
// OnViewReport captures by value.
void CReportsWnd::Run(std::function<ReportResult()> fnRun)
{
    // The cursor may still be held by a fill that showEvent has queued; that one is then kept.
    if (!m_pWait)
        m_pWait = std::make_unique<CWaitCursor>();
    m_pRun = std::make_unique<CReportRun>(std::move(fnRun), this, [this](ReportResult result) {
        // Cleared before the window is made, so IsRunning is already false when m_fnReportShown is
        // called.
        m_pRun.reset();
        m_pWait.reset();
        CReportDlg* pReport = MakeReportWindow(result);
        if (m_fnReportShown)
            m_fnReportShown(*pReport);
        pReport->show();
        m_ctlList.setFocus();
    });
}

void CReportsWnd::OnViewReport()
{
    const std::vector<int> arrRows = SelectedRows();
    // Stops a second view request, for example another double click, while a report is still
    // running.
    if (arrRows.empty() || m_pRun) {
        m_ctlList.setFocus();
        return;
    }
    const CDataHub& hub = m_app.Hub();
    if (m_nPageMode == ID_USER_DEFINE_REPORTS) {
        const std::string strName = RowName(arrRows.front());
        const std::vector<CReportItem>& arrReports = m_app.ViewerSettings().Settings().m_arrReports;
        const auto it = std::find_if(arrReports.begin(), arrReports.end(),
                                     [&](const CReportItem& report) { return report.m_strName == strName; });
        // A report removed meanwhile opens an empty window.
        CReportItem report = it != arrReports.end() ? *it : CReportItem {strName, {}, {}};
        // The report, the snapshots and the settings copy are all taken here, before the worker
        // starts, so later edits to the stored reports cannot reach the run.
        Run([report = std::move(report), snapshots = TakeReportSnapshots(hub), pSettings = hub.CopySettings()] {
            return RunUserReport(report, snapshots, *pSettings);
        });
        return;
    }
    const int nReport = RowReport(arrRows.front());
    // Read before the options dialog opens, so the time spent in the dialog does not move the
    // report's time: a minute spent choosing options leaves nNow a minute back.
    const int64_t nNow = std::time(nullptr);
    const std::optional<BuiltinReportOptions> options = AskBuiltinOptions(nReport, hub, this);
    // No options means that no report is started; the focus just returns to the list.
    if (!options) {
        m_ctlList.setFocus();
        return;
    }
    Run([nReport, options = *options, snapshots = TakeReportSnapshots(hub), pSettings = hub.CopySettings(), nNow] {
        // A run that yields no value becomes a default ReportResult, so a report window still
        // opens.
        return RunBuiltinReport(nReport, options, snapshots, *pSettings, nNow).value_or(ReportResult());
    });
}

// The dialog gets just the report's name. The row is not touched here; a new text reaches it
// through OnReportStored or the next FillList.
void CReportsWnd::OnEditReport()
{
    const std::vector<int> arrRows = SelectedRows();
    if (!arrRows.empty()) {
        CReportPropertiesDlg dlg(m_app, RowName(arrRows.front()), this);
        dlg.exec();
    }
    m_ctlList.setFocus();
}

void CReportsWnd::OnRemoveReports()
{
    std::vector<SelectedReport> arrSelected;
    // Row and name travel together: the name identifies the stored report, the number the list row
    // to delete afterwards.
    for (int nRow : SelectedRows())
        arrSelected.push_back({nRow, RowName(nRow)});
    // A deletion moves the rows below it up by one, so the returned numbers stay right only if
    // they come highest first: deleting row 1 before row 3 would make 3 mean the former row 4.
    for (int nRow : RemoveSelectedReports(m_app.ViewerSettings(), arrSelected, m_fnMessage))
        m_ctlList.List().DeleteItem(nRow);
    // Runs after the last deletion, so the panel reflects the rows that are left and shows the
    // help if none of them is selected.
    OnSelectionChanged();
    m_ctlList.setFocus();
}

void CReportsWnd::InsertSorted(const std::string& strText)
{
    CListModel& list = m_ctlList.List();
    int nRow = 0;
    // Stops at the first row the new text sorts before, so an equal text goes after those already
    // there: "Beta" into "Alpha", "beta" passes both and lands at row 2. This matches the stable
    // sort in FillList.
    while (nRow < list.GetItemCount() && !TextBefore(strText, RowText(nRow)))
        ++nRow;
    list.InsertItem(nRow, strText);
}

void CReportsWnd::OnReportStored(const std::string& strName, const std::string& strDescription)
{
    // A hidden page needs no update, because showEvent fills the list again.
    if (isHidden() || m_nPageMode != ID_USER_DEFINE_REPORTS)
        return;
    const std::string strText = strName + "\n" + strDescription;
    CListModel& list = m_ctlList.List();
    int nRow = 0;
    while (nRow < list.GetItemCount() && RowName(nRow) != strName)
        ++nRow;
    if (nRow < list.GetItemCount()) {
        // The text is replaced where it stands; the row is not moved until FillList next sorts the
        // list.
        list.SetItemText(nRow, 0, strText);
    } else {
        InsertSorted(strText);
        // This search needs no end test, because InsertSorted has just added this very text.
        for (nRow = 0; RowText(nRow) != strText; ++nRow) { }
    }
    m_ctlList.clearSelection();
    m_ctlList.selectRow(nRow);
    m_ctlList.scrollTo(list.index(nRow, 0));
    OnSelectionChanged();
}

// Places the children by hand. With a width of 1000 the list spans x 30 to 622 and the details
// panel starts at 622 and is 348 wide, leaving 30 at the right. Changes here have to be matched by
// the fixed coordinates in paintEvent.
void CReportsWnd::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    const int cx = width();
    const int cy = height();
    m_pTitle->move(38, 34);
    // Sized first, because the count is placed 6 pixels after this label's right edge.
    m_pAvailable->adjustSize();
    m_pAvailable->move(175, 36);
    m_pCount->move(m_pAvailable->geometry().right() + 6, 36);
    m_wndBuiltinDetails.setGeometry(cx - 378, 27, 348, cy - 57);
    m_wndUserDetails.setGeometry(cx - 378, 27, 348, cy - 57);
    m_ctlList.setGeometry(30, 61, std::max(cx - 408, 50), std::max(cy - 92, 50));
    // Leaves out the width of a scroll bar, so a vertical one can appear without making the column
    // too wide for the view.
    m_ctlList.setColumnWidth(0, std::max(cx - 408 - style()->pixelMetric(QStyle::PM_ScrollBarExtent), 40));
}

void CReportsWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    look::PaintGradient(painter, rect());
    look::PaintPanel(painter, QRect(QPoint(20, 20), QPoint(width() - 20, height() - 20)));
    painter.setPen(look::kPanelOutline);
    // The line at y 60 lies directly above the list, which resizeEvent starts at y 61.
    painter.drawLine(30, 60, width() - 30, 60);
    // The header's tab.
    QPainterPath tab;
    tab.addRoundedRect(QRectF(30.5, 30.5, 135, 27), 6, 6);
    painter.drawPath(tab);
    // White over the tab's lower edge opens it towards the line below, so the frame reads as a tab
    // and not as a closed box.
    painter.fillRect(QRect(30, 55, 136, 5), Qt::white);
}
