// The reports summary page: its counts, its links gated by the user's
// report rights, and, inside the main view, the links leading to the
// reports page and Add a Report counting again.
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/ZandrelApp.h"
#include "viewer/ZandrelView.h"
#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/reports/ReportPropertiesDlg.h"
#include "viewer/reports/ReportsSummaryWnd.h"
#include "viewer/reports/ReportsWnd.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/widgets/LinkLabel.h"
#include "tests/support/WaitLimit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Gives the texts in the order total, available, built-in, user-defined. The expected lists below
// depend on that order.
std::vector<std::string> Counts(const CReportsSummaryWnd& summary)
{
    std::vector<std::string> arr;
    for (const QLabel* pLabel : {summary.m_pTotal, summary.m_pAvailable, summary.m_pBuiltinCount, summary.m_pUserCount})
        arr.push_back(pLabel->text().toStdString());
    return arr;
}

TEST(ReportsSummary, CountsAndLinksByRights)
{
    int nReports = 2;
    std::optional<std::string> rights;
    std::vector<unsigned> arrSent;
    // The page gets three callbacks: the number of user reports, the user's rights, and where to
    // send commands. They capture the variables by reference, so changing a variable here changes
    // what the page reads next.
    CReportsSummaryWnd summary(
        {[&] { return nReports; }, [&] { return rights; }, [&](unsigned nCommand) { arrSent.push_back(nCommand); }});
    summary.show();
    // The four built-in reports and the two of the user make 6.
    EXPECT_EQ(Counts(summary), std::vector<std::string>({"6", "6", "4", "2"}));

    struct Case {
        std::optional<std::string> rights;
        bool bAdd, bBuiltin, bUser;
    } cases[] = {
        {std::nullopt, true, true, true}, // no users list
        {"Built-in Reports;", false, true, false},
        {"Built-in Reports", false, false, false},
        {"Add Reports;User-define Reports;", true, false, true},
        {std::nullopt, true, true, true}, // the list emptied later
    };
    for (const Case& c : cases) {
        rights = c.rights;
        // The page reads the rights when it is shown, so each case must hide it and show it again
        // before the links are checked.
        summary.hide();
        summary.show();
        EXPECT_EQ(summary.m_pAddReport->isEnabled(), c.bAdd) << c.rights.value_or("(no list)");
        EXPECT_EQ(summary.m_pViewBuiltin->isEnabled(), c.bBuiltin) << c.rights.value_or("(no list)");
        EXPECT_EQ(summary.m_pViewUser->isEnabled(), c.bUser) << c.rights.value_or("(no list)");
    }

    // The last case left all three links enabled. That is needed here, since click() does nothing
    // on a disabled button.
    summary.m_pAddReport->click();
    summary.m_pViewBuiltin->click();
    summary.m_pViewUser->click();
    EXPECT_EQ(arrSent, std::vector<unsigned>({ID_ADD_REPORT, ID_BUILTIN_REPORTS, ID_USER_DEFINE_REPORTS}));
    nReports = 0;
    // The counts can be refreshed without showing the page again. With no user reports left, only
    // the 4 built-in ones remain in the total.
    summary.UpdateCounts();
    EXPECT_EQ(Counts(summary), std::vector<std::string>({"4", "4", "4", "0"}));
}

class ReportsInView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folders.IsValid());
        // Set before Construct, so that the app reads and writes its settings under the test's own
        // folder.
        qputenv("XDG_CONFIG_HOME", m_folders.Path("config").toUtf8());
        ASSERT_TRUE(m_app.Construct(m_folders.AppOptions()));
        ASSERT_TRUE(m_app.ViewerSettings().SaveReports({{"Alpha ports", "described", {}}, {"beta", "", {}}}));
        m_pView = std::make_unique<CZandrelView>(m_app);
        m_pView->resize(1000, 700);
        m_pView->show();
    }

    // The view holds its pages through a base class. These casts are unchecked, so they hold only
    // as long as the view creates exactly these two types.
    CReportsSummaryWnd& Summary() { return *static_cast<CReportsSummaryWnd*>(m_pView->m_pReportsSummary.get()); }
    CReportsWnd& Page() { return *static_cast<CReportsWnd*>(m_pView->m_pReports.get()); }

    // Members are destroyed in reverse order: the view first, then the app it refers to, then the
    // folders the app uses.
    CViewerFolders m_folders;
    CZandrelApp m_app;
    std::unique_ptr<CZandrelView> m_pView;
};

TEST_F(ReportsInView, SummaryLeadsToTheUserReportsAndAddCountsAgain)
{
    ASSERT_EQ(m_app.Router().Route(ID_REPORTS), CCommandRouter::Result::Done);
    EXPECT_EQ(m_pView->VisiblePage(), &Summary());
    EXPECT_EQ(Counts(Summary()), std::vector<std::string>({"6", "6", "4", "2"}));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pView.get(), kWaitLimitMs));
    QTest::qWait(50);
    KeepShot(Summary(), "reports-summary-" + QGuiApplication::platformName());

    Summary().m_pViewUser->click();
    EXPECT_EQ(m_pView->VisiblePage(), &Page());
    EXPECT_EQ(Page().m_nPageMode, unsigned(ID_USER_DEFINE_REPORTS));
    QTest::qWait(5);
    EXPECT_EQ(Page().m_ctlList.List().GetItemCount(), 2);

    ASSERT_EQ(m_app.Router().Route(ID_REPORTS), CCommandRouter::Result::Done);
    // The click doesn't return while the editor is open, so the second function works on the
    // dialog from inside its modal loop. It must close the editor, or the click would never come
    // back.
    EXPECT_TRUE(WhileModal([&] { Summary().m_pAddReport->click(); },
                           [](QWidget& dlg) {
                               auto* pEditor = dynamic_cast<CReportPropertiesDlg*>(&dlg);
                               ASSERT_NE(pEditor, nullptr);
                               pEditor->m_pName->setText("gamma");
                               pEditor->m_pOk->click();
                           }));
    // One stored report raises the user's count from 2 to 3 and the total from 6 to 7. The test
    // doesn't call UpdateCounts, so the page must have counted again by itself.
    EXPECT_EQ(Counts(Summary()), std::vector<std::string>({"7", "7", "4", "3"}));
}

} // namespace
