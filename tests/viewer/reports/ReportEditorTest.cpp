// The report editor and its column page offscreen, with the viewer's
// settings under a private XDG_CONFIG_HOME: a new column's defaults, the
// boxes resetting each other, date pickers storing the local moment,
// reopening a column, the column list's texts and moves, and OK storing,
// asking before it replaces another report and updating the page.
#include "common/text/DateTimeText.h"
#include "tests/viewer/support/TestTimeZone.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/ZandrelApp.h"
#include "viewer/core/reporting/ReportVocabulary.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/reports/ReportProperty.h"
#include "viewer/reports/ReportPropertiesDlg.h"
#include "viewer/reports/ReportsWnd.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "tests/support/WaitLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

using Columns = std::vector<CReportPropertyItem>;

// The braces fill the item in the order visibility, width, source, field, condition, value. The
// width is fixed at 100, so a test that compares whole columns must bring the page to 100 as well.
CReportPropertyItem Column(int nSource, int nField, int nCondition, std::string strValue, int nVisible = 1)
{
    return {nVisible, 100, nSource, nField, nCondition, std::move(strValue)};
}

// Selects the entry whose item data is nId, as the user would.
void Choose(QComboBox& box, int nId)
{
    // findData gives the position of the entry with this id, so the tests don't depend on the
    // order of the entries. An id the box doesn't hold gives -1, which clears the selection.
    box.setCurrentIndex(box.findData(nId));
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // sent by hand here. Without it the page's reaction to a choice would not run.
    emit box.activated(box.currentIndex());
}

// Each test gets its own folders and its own app, with two reports stored: "A" with one column and
// "C" with none. The gap between the two names lets a test add "B" and see it sorted into the
// middle.
class ReportEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folders.IsValid());
        // The variable must be set before Construct, since the app finds its settings folder from
        // it. Set later, the tests would work on the settings of whoever runs them.
        qputenv("XDG_CONFIG_HOME", m_folders.Path("config").toUtf8());
        ASSERT_TRUE(m_app.Construct(m_folders.AppOptions()));
        ASSERT_TRUE(m_app.ViewerSettings().SaveReports(
            {{"A", "first", {Column(REPORT_SOURCE_DEVICES, 10088, REPORT_CONDITION_NONE, "*")}}, {"C", "third", {}}}));
    }

    // The result points into the settings' own list of reports, so look a report up again after
    // each save instead of keeping the pointer. It is null when no report has the name.
    const CReportItem* Stored(const std::string& strName)
    {
        for (const CReportItem& report : m_app.ViewerSettings().Settings().m_arrReports)
            if (report.m_strName == strName)
                return &report;
        return nullptr;
    }

    // Declared before the app, so the folders are destroyed after it and are still there while the
    // app shuts down.
    CViewerFolders m_folders;
    CZandrelApp m_app;
};

TEST_F(ReportEditor, ANewColumnStartsAsDevicesMacNone)
{
    Columns arr;
    // Index -1 opens the page for a new column: nothing is in the list until Apply appends it. An
    // index from 0 up edits that element in place.
    CReportProperty page(&arr, -1);
    EXPECT_EQ(page.m_pSource->currentText(), "Devices");
    EXPECT_EQ(page.m_pField->currentText(), "Mac");
    EXPECT_EQ(page.m_pCondition->currentText(), "None");
    EXPECT_EQ(page.m_pValue->text(), "*");
    EXPECT_TRUE(page.m_pValue->isReadOnly());
    EXPECT_GE(page.m_pWidth->value(), 100); // what the MAC needs, at least 100
    EXPECT_EQ(page.m_pWidth->maximum(), 999);
    EXPECT_EQ(page.m_pWidth->minimum(), 1);
    EXPECT_TRUE(page.m_pVisible->isChecked());
    EXPECT_EQ(page.m_pDescription->toPlainText().toStdString(), ReportTermDescription(REPORT_SOURCE_DEVICES));
    // The fitted width depends on the fonts of the machine. Setting 100 makes the stored column
    // equal to the one Column() builds.
    page.m_pWidth->setValue(100);
    page.Apply();
    EXPECT_EQ(arr, Columns({Column(REPORT_SOURCE_DEVICES, 10088, REPORT_CONDITION_NONE, "*")}));
}

// A new column's width fits its header and its field's values in the
// report window's list (a plain table), until the user sets one.
TEST_F(ReportEditor, ANewColumnsWidthFitsItsHeaderAndValues)
{
    Columns arr;
    CReportProperty page(&arr, -1);
    const QTableView list;
    const QFontMetrics cells = list.fontMetrics();
    const QFontMetrics header = list.horizontalHeader()->fontMetrics();
    // Item views draw text with the style's focus margin plus one pixel on both sides. With a
    // margin of 2, that makes 2 * (2 + 1) = 6 pixels on top of the text's own width.
    const int nMargins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    // This is a lower bound and not the exact width: the wider of the bare header text and the
    // value with its margins must fit. Both are measured with a plain table's fonts, because the
    // page has no list of its own to ask.
    const auto Fits = [&](const QString& strHeader, const QString& strValue) {
        return page.m_pWidth->value()
            >= std::max(header.horizontalAdvance(strHeader), cells.horizontalAdvance(strValue) + nMargins);
    };
    EXPECT_TRUE(Fits("Devices - Mac", "0016E30A00FF")) << page.m_pWidth->value();
    // In a proportional font, twelve wide letters need more room than a usual MAC of mixed digits,
    // so a width fitted to one sample address could pass the check above and fail here.
    EXPECT_TRUE(Fits("Devices - Mac", "DDDDDDDDDDDD")) << page.m_pWidth->value();
    Choose(*page.m_pField, 10089); // Ip
    EXPECT_EQ(page.m_pField->currentText(), "Ip");
    EXPECT_TRUE(Fits("Devices - Ip", "192.168.100.254")) << page.m_pWidth->value();
    // The source goes first, since choosing one refills the field box and resets the field. The
    // other way round, the chosen field would be lost.
    Choose(*page.m_pSource, REPORT_SOURCE_NODES);
    Choose(*page.m_pField, REPORT_FIELD_NODE_LAST_SEEN);
    EXPECT_TRUE(Fits("Nodes - Last Seen", QString::fromStdString(FormatDateTimeText(1766962738))))
        << page.m_pWidth->value();
    // Never below the editor's 100.
    Choose(*page.m_pSource, REPORT_SOURCE_PORTS);
    EXPECT_GE(page.m_pWidth->value(), 100);

    // A width the user set stays.
    page.m_pWidth->setValue(321);
    // While the width is untouched, choosing a source or field fits it anew. This is the step that
    // would replace 321 if the page forgot that the width had been set.
    Choose(*page.m_pSource, REPORT_SOURCE_DEVICES);
    EXPECT_EQ(page.m_pWidth->value(), 321);
    page.Apply();
    EXPECT_EQ(arr.at(0).m_nWidth, 321);
}

TEST_F(ReportEditor, BoxesResetEachOther)
{
    Columns arr;
    CReportProperty page(&arr, -1);
    // Leaving None unlocks the value and drops the "*", which belongs to None alone. Kept, it
    // would become the text to compare with.
    Choose(*page.m_pCondition, REPORT_CONDITION_EQUAL);
    EXPECT_FALSE(page.m_pValue->isReadOnly());
    EXPECT_TRUE(page.m_pValue->text().isEmpty()) << "another condition empties the value";
    // Some text has to be there first, or the "*" expected below would not prove that the new
    // source resets the value.
    page.m_pValue->setText("x");
    // A new source resets everything that depends on it: the field box gets the ten fields of
    // Nodes, the condition returns to None, and the value returns to a locked "*".
    Choose(*page.m_pSource, REPORT_SOURCE_NODES);
    EXPECT_EQ(page.m_pField->currentData().toInt(), 10134);
    EXPECT_EQ(page.m_pField->count(), 10);
    EXPECT_EQ(page.m_pCondition->currentData().toInt(), int(REPORT_CONDITION_NONE));
    EXPECT_EQ(page.m_pValue->text(), "*");
    EXPECT_TRUE(page.m_pValue->isReadOnly());

    // Browsing the source list shows each entry's description.
    emit page.m_pSource->highlighted(1);
    EXPECT_EQ(page.m_pDescription->toPlainText(), "Collection of currently discovered Zandrel ports.");
    // The argument is a position in the list, not an id. The box stands on 10134, and position 2
    // holds 10136, whose description must appear although nothing was chosen.
    emit page.m_pField->highlighted(2);
    EXPECT_EQ(page.m_pDescription->toPlainText().toStdString(), ReportTermDescription(10136));
}

TEST_F(ReportEditor, DateFieldsStoreTheLocalMoment)
{
    // The expected seconds hold only in this zone, so it must be in force before the pages turn
    // picker values into moments.
    const CTestTimeZone zone("Europe/Berlin");
    struct Case {
        QDate date;
        QTime time;
        const char* pszSeconds; // the moment in UTC, worked out by hand
    } cases[] = {
        {QDate(2024, 7, 1), QTime(12, 0, 0), "1719828000"},  // CEST, UTC + 2
        {QDate(2024, 1, 15), QTime(12, 0, 0), "1705316400"}, // CET, UTC + 1
    };
    for (const Case& c : cases) {
        Columns arr;
        CReportProperty page(&arr, -1);
        // Source, field, condition is the order to keep, because a new source resets the other
        // two. The pickers are expected only once a date field and a comparing condition are both
        // chosen.
        Choose(*page.m_pSource, REPORT_SOURCE_NODES);
        Choose(*page.m_pField, REPORT_FIELD_NODE_FIRST_SEEN);
        Choose(*page.m_pCondition, REPORT_CONDITION_LOWER_THAN);
        EXPECT_TRUE(page.ShowsPickers());
        EXPECT_TRUE(page.m_pValue->isHidden());
        page.m_pDate->setDate(c.date);
        page.m_pTime->setTime(c.time);
        page.Apply();
        // An assert and not an expect, because the next line reads element 0 and must not run on
        // an empty list.
        ASSERT_EQ(arr.size(), 1u);
        // The moment is stored as decimal seconds in the same string member that holds typed
        // values, so nothing in the value itself marks it as a date. The field decides how it is
        // read.
        EXPECT_EQ(arr[0].m_strValue, c.pszSeconds);
        // Reopened, the pickers show the same local moment.
        CReportProperty again(&arr, 0);
        EXPECT_TRUE(again.ShowsPickers());
        EXPECT_EQ(again.m_pDate->date(), c.date);
        EXPECT_EQ(again.m_pTime->time(), c.time);
    }
}

TEST_F(ReportEditor, AColumnReopensAsStored)
{
    // Each member differs from what a new column starts with, so a member the page failed to load
    // would show up below.
    Columns arr {{0, 250, REPORT_SOURCE_PORTS, 10124, REPORT_CONDITION_EQUAL, "X"}};
    CReportProperty page(&arr, 0);
    EXPECT_EQ(page.m_pSource->currentText(), "Ports");
    EXPECT_EQ(page.m_pField->currentText(), "Rcv Rate");
    EXPECT_EQ(page.m_pCondition->currentText(), "Equal");
    EXPECT_EQ(page.m_pValue->text(), "X");
    EXPECT_FALSE(page.m_pVisible->isChecked());
    EXPECT_EQ(page.m_pWidth->value(), 250);
    page.m_pWidth->setValue(5000); // held to its range
    page.Apply();
    EXPECT_EQ(arr[0].m_nWidth, 999);
    // Apply on a page opened with index 0 writes over that element. A second element here would
    // mean the edit had been added as a new column.
    EXPECT_EQ(arr.size(), 1u);
}

TEST_F(ReportEditor, ColumnListTextsMovesAndTicks)
{
    // An empty name opens the editor for a new report. OK waits for a name, and Edit waits for a
    // selected row.
    CReportPropertiesDlg dlg(m_app, "", nullptr);
    EXPECT_FALSE(dlg.m_pOk->isEnabled());
    EXPECT_FALSE(dlg.m_pEdit->isEnabled());
    const std::vector<CReportPropertyItem> arrAdded {
        Column(REPORT_SOURCE_DEVICES, 10088, REPORT_CONDITION_NONE, "*"),
        Column(REPORT_SOURCE_PORTS, 10121, REPORT_CONDITION_EQUAL, "X"),
        Column(REPORT_SOURCE_DEVICES, 10111, REPORT_CONDITION_LOWER_THAN, "1600000000"),
    };
    size_t nNext = 0;
    // This hook takes the place of running the column page as a modal dialog. It fills the page in
    // as a user would, and returning true stands for OK. Each click on Add uses up one entry of
    // arrAdded.
    dlg.m_fnRunColumnPage = [&](CReportProperty& page) {
        const CReportPropertyItem& c = arrAdded[nNext++];
        Choose(*page.m_pSource, c.m_nSource);
        Choose(*page.m_pField, c.m_nField);
        Choose(*page.m_pCondition, c.m_nCondition);
        page.m_pWidth->setValue(c.m_nWidth);
        if (page.ShowsPickers()) {
            // The pickers take local date and time, so the moment is first turned into local
            // parts. The page turns them back, which gives 1600000000 again in whatever zone the
            // test runs.
            const QDateTime moment = QDateTime::fromSecsSinceEpoch(1600000000);
            page.m_pDate->setDate(moment.date());
            page.m_pTime->setTime(moment.time());
        } else if (!page.m_pValue->isReadOnly()) {
            page.m_pValue->setText(QString::fromStdString(c.m_strValue));
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        dlg.m_pAdd->click();
    // The last cell joins the condition's name and its value. None shows no value, so its "*"
    // stays out of the text, and a date field's seconds are shown as a date.
    EXPECT_EQ(dlg.RowText(0, 4), "None");
    EXPECT_EQ(dlg.RowText(1, 4), "Equal X");
    EXPECT_EQ(dlg.RowText(2, 4), "Lower Than " + FormatDateTimeText(1600000000));
    EXPECT_EQ(dlg.RowText(1, 1), "100");
    EXPECT_EQ(dlg.RowText(1, 2), "Ports");
    EXPECT_EQ(dlg.RowText(1, 3), "Description");

    // Move Up from the second row reaches the top and stops there.
    dlg.SelectRow(1);
    EXPECT_TRUE(dlg.m_pMoveUp->isEnabled());
    dlg.m_pMoveUp->click();
    EXPECT_EQ(dlg.SelectedRow(), 0);
    EXPECT_EQ(dlg.RowText(0, 4), "Equal X");
    EXPECT_FALSE(dlg.m_pMoveUp->isEnabled());
    EXPECT_TRUE(dlg.m_pMoveDown->isEnabled());
    dlg.SelectRow(1);
    dlg.m_pMoveDown->click();
    EXPECT_EQ(dlg.SelectedRow(), 2);
    EXPECT_FALSE(dlg.m_pMoveDown->isEnabled());
    EXPECT_EQ(dlg.RowText(2, 4), "None");

    // A tick taken off in the list is kept through a move and stored.
    dlg.SetTicked(2, false);
    dlg.SelectRow(2);
    dlg.m_pMoveUp->click();
    EXPECT_FALSE(dlg.IsTicked(1));
    // The unticked None row is still selected and is the one removed, leaving Equal and Lower
    // Than. No row is selected afterwards, so Edit is off again.
    dlg.m_pRemove->click();
    EXPECT_EQ(dlg.Columns().size(), 2u);
    EXPECT_FALSE(dlg.m_pEdit->isEnabled());

    dlg.m_pName->setText("new report");
    EXPECT_TRUE(dlg.m_pOk->isEnabled());
    dlg.m_pOk->click();
    // The stored order is the order of the list after the moves, not the order of adding: "X"
    // comes first and field 10111 second.
    const CReportItem* pStored = Stored("new report");
    ASSERT_NE(pStored, nullptr);
    ASSERT_EQ(pStored->m_arrProperties.size(), 2u);
    EXPECT_EQ(pStored->m_arrProperties[0].m_strValue, "X");
    EXPECT_EQ(pStored->m_arrProperties[1].m_nField, 10111);
}

// The column list as the editor opens: every header ("Visible" over its
// check boxes too) shows whole, as do the rows' texts.
TEST_F(ReportEditor, ColumnListHeadersShowWhole)
{
    CReportPropertiesDlg dlg(m_app, "A", nullptr);
    dlg.show();
    // The column widths are read only once the window is really on screen, when its layout has
    // been carried out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, kWaitLimitMs));
    const QTableView& list = dlg.m_ctlColumns;
    const QFontMetrics metrics = list.fontMetrics();
    const QFontMetrics headerMetrics = list.horizontalHeader()->fontMetrics();
    const int nHeaderMargins = 2 * list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &list);
    const int nBox = list.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list);
    for (int c = 0; c < 5; ++c) {
        const QString strHeader = list.model()->headerData(c, Qt::Horizontal).toString();
        SCOPED_TRACE(strHeader.toStdString());
        EXPECT_GE(list.columnWidth(c), headerMetrics.horizontalAdvance(strHeader) + nHeaderMargins);
        // Only column 0 has a check box, so only there must the width hold the box as well as the
        // text. Row 0 is the single column of report "A".
        EXPECT_GE(list.columnWidth(c),
                  (c == 0 ? nBox : 0) + metrics.horizontalAdvance(QString::fromStdString(dlg.RowText(0, c))));
    }
    KeepShot(dlg, "report-editor");
}

TEST_F(ReportEditor, UntickedColumnIsStoredHidden)
{
    CReportPropertiesDlg dlg(m_app, "A", nullptr);
    EXPECT_EQ(dlg.m_pDescription->toPlainText(), "first");
    EXPECT_TRUE(dlg.m_pOk->isEnabled());
    ASSERT_TRUE(dlg.IsTicked(0));
    dlg.SetTicked(0, false);
    dlg.m_pOk->click();
    // The tick in the list ends up as visibility 0 in the stored column. The column itself stays
    // in the report and is not dropped.
    EXPECT_EQ(Stored("A")->m_arrProperties.at(0).m_nVisibility, 0);
}

TEST_F(ReportEditor, RenamingKeepsTheOldReport)
{
    // The name given here only loads the report. OK stores under whatever the name box holds, so a
    // changed name makes a copy, and "A" stays with the same columns and description.
    CReportPropertiesDlg dlg(m_app, "A", nullptr);
    dlg.m_pName->setText("B");
    dlg.m_pOk->click();
    ASSERT_NE(Stored("A"), nullptr);
    ASSERT_NE(Stored("B"), nullptr);
    EXPECT_EQ(Stored("B")->m_arrProperties, Stored("A")->m_arrProperties);
    EXPECT_EQ(Stored("B")->m_strDescription, "first");
}

TEST_F(ReportEditor, AnotherReportsNameAsksFirst)
{
    // The order of the cases matters. No runs first and must leave C's "third" in place, because
    // the Yes run then replaces it for good.
    struct Case {
        QMessageBox::StandardButton answer;
        const char* pszDescription; // of "C" afterwards
        // With No the dialog isn't finished, so its result stays at the initial 0 and the user can
        // choose another name.
        int nResult;
    } cases[] = {{QMessageBox::No, "third", 0}, {QMessageBox::Yes, "from A", QDialog::Accepted}};
    for (const Case& c : cases) {
        std::vector<unsigned> arrAsked;
        CReportPropertiesDlg dlg(m_app, "A", nullptr);
        dlg.m_fnMessage = [&](unsigned nText, int) {
            arrAsked.push_back(nText);
            return int(c.answer);
        };
        dlg.m_pName->setText("C");
        dlg.m_pDescription->setPlainText("from A");
        dlg.m_pOk->click();
        EXPECT_EQ(arrAsked, std::vector<unsigned>({IDS_REPLACE_REPORT_CONFIRM}));
        EXPECT_EQ(Stored("C")->m_strDescription, c.pszDescription);
        EXPECT_EQ(dlg.result(), c.nResult);
    }
    // Storing the edited report again asks nothing.
    CReportPropertiesDlg dlg(m_app, "A", nullptr);
    // The name is unchanged, so there is no other report to replace. Should the question come up
    // all the same, the hook records a failure and answers No instead of waiting for a user.
    dlg.m_fnMessage = [](unsigned, int) -> int {
        ADD_FAILURE() << "asked";
        return QMessageBox::No;
    };
    dlg.m_pOk->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(ReportEditor, ANewReportAppearsSortedAndSelectedOnThePage)
{
    CReportsWnd page(m_app);
    page.resize(900, 600);
    // The mode is set before show, so that the page fills its list with the user's reports and not
    // with those of another mode.
    page.m_nPageMode = ID_USER_DEFINE_REPORTS;
    page.show();
    // Running the event loop for a moment lets the page finish what showing it started, before its
    // rows are counted.
    QTest::qWait(5);
    ASSERT_EQ(page.m_ctlList.List().GetItemCount(), 2);
    CReportPropertiesDlg dlg(m_app, "", &page);
    dlg.m_pName->setText("B");
    dlg.m_pDescription->setPlainText("second");
    dlg.m_pOk->click();
    EXPECT_EQ(page.RowName(1), "B");
    EXPECT_EQ(page.SelectedRows(), std::vector<int>({1}));
    EXPECT_EQ(page.m_wndUserDetails.m_pText->toPlainText(), "B\n\nDescription: second");
    EXPECT_EQ(page.m_pCount->text(), "3");

    // Editing C updates C's row, whatever row is selected.
    CReportPropertiesDlg edit(m_app, "C", &page);
    edit.m_pDescription->setPlainText("changed");
    edit.m_pOk->click();
    EXPECT_EQ(page.RowText(2), "C\nchanged");
    EXPECT_EQ(page.RowText(1), "B\nsecond");
    EXPECT_EQ(page.SelectedRows(), std::vector<int>({2}));
}

TEST_F(ReportEditor, AFailedSaveIsToldAndTheDialogStays)
{
    const QString strFolder = m_folders.Path("config") + "/Quorvex";
    ASSERT_TRUE(QDir(strFolder).removeRecursively());
    // A plain file now has the settings folder's name, so the folder can't be created again and
    // the save must fail, even for a user whom permissions would not stop.
    QFile blocker(strFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::vector<unsigned> arrAsked;
    CReportPropertiesDlg dlg(m_app, "", nullptr);
    dlg.m_fnMessage = [&](unsigned nText, int) {
        arrAsked.push_back(nText);
        return int(QMessageBox::Ok);
    };
    dlg.m_pName->setText("Z");
    dlg.m_pOk->click();
    EXPECT_EQ(arrAsked, std::vector<unsigned>({IDS_SETTINGS_SAVE_FAILED}));
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // Stored reads the settings held in memory, so this shows that the failed save left no trace
    // there either. Otherwise the app would show a report that is not on disk.
    EXPECT_EQ(Stored("Z"), nullptr);
}

} // namespace
