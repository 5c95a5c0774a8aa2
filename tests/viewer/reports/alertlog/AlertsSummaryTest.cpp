// The alerts summary page offscreen: its numbers follow the hub's alerts
// within one refresh (a 50 ms interval here), the information panel writes
// its total only when it changed, and the two links are gated by the
// user's rights only while the server has a users list.
#include "tests/viewer/support/SummaryPageFixture.h"
#include "tests/support/WaitLimit.h"
#include "viewer/reports/alertlog/AlertsSummaryWnd.h"
#include "viewer/resources/CommandIds.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

void Adopt(CDataHub& hub, int nState, int nThreshold)
{
    CObMap<CAlertItem> map;
    int n = 0;
    for (int i = 0; i < nState + nThreshold; ++i) {
        auto p = std::make_unique<CAlertItem>();
        p->m_strKind = i < nState ? "State" : "Threshold";
        map.SetAt("1700000000." + std::to_string(n++), std::move(p));
    }
    hub.AdoptAlerts(MakeHubAlerts(std::move(map), "/srv"));
}

class AlertsSummary : public SummaryPageFixture<CAlertsSummaryWnd> {
protected:
    void SetUp() override
    {
        Prepare({ID_STATE_ALERTS, ID_THRESHOLD_ALERTS});
        m_wnd.SetRefreshInterval(50ms);
    }
};

TEST_F(AlertsSummary, TheNumbersFollowTheHubWithinOneRefresh)
{
    Adopt(m_hub, 2, 1);
    Reshow();
    EXPECT_EQ(m_wnd.m_wndInformation.TotalText(), "3");
    EXPECT_EQ(m_wnd.m_wndDetails.TotalText(), "3");
    EXPECT_EQ(m_wnd.m_wndDetails.StateText(), "2");
    EXPECT_EQ(m_wnd.m_wndDetails.ThresholdText(), "1");
    const int nWrites = m_wnd.m_wndInformation.TotalWrites();
    QTest::qWait(200); // several refreshes, nothing changed
    EXPECT_EQ(m_wnd.m_wndInformation.TotalWrites(), nWrites);

    // At a later tick, written once.
    Adopt(m_hub, 4, 3);
    QTRY_COMPARE_WITH_TIMEOUT(m_wnd.m_wndDetails.ThresholdText(), QString("3"), kWaitLimitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_wnd.m_wndInformation.TotalText(), QString("7"), kWaitLimitMs);
    EXPECT_EQ(m_wnd.m_wndDetails.StateText(), "4");
    EXPECT_EQ(m_wnd.m_wndInformation.TotalWrites(), nWrites + 1);

    // Hidden, the panels stop refreshing.
    m_wnd.hide();
    Adopt(m_hub, 1, 0);
    QTest::qWait(150);
    EXPECT_EQ(m_wnd.m_wndDetails.TotalText(), "7");
}

// A large total shows whole inside the information panel, clear of its
// caption (its field was 35 pixels wide: six digits were cut).
TEST_F(AlertsSummary, ALargeTotalShowsWhole)
{
    Adopt(m_hub, 123456, 0);
    Reshow();
    const QString strTotal = m_wnd.m_wndInformation.TotalText();
    ASSERT_EQ(strTotal.count(QRegularExpression("[0-9]")), 6);
    const QWidget& info = m_wnd.m_wndInformation;
    const QLabel* pTotal = nullptr;
    const QLabel* pCaption = nullptr;
    for (const QLabel* p : info.findChildren<QLabel*>()) {
        if (p->text() == strTotal)
            pTotal = p;
        else if (p->text() == "Total Alerts:")
            pCaption = p;
    }
    ASSERT_NE(pTotal, nullptr);
    ASSERT_NE(pCaption, nullptr);
    EXPECT_LE(pTotal->fontMetrics().horizontalAdvance(pTotal->text()), pTotal->contentsRect().width());
    EXPECT_GE(pTotal->font().pixelSize(), 9);
    EXPECT_LE(pTotal->geometry().right(), info.width() - 1);
    EXPECT_LT(pCaption->x() + pCaption->fontMetrics().horizontalAdvance(pCaption->text()), pTotal->x());
}

TEST_F(AlertsSummary, TheLinksAreGatedByTheRightsOnlyWithAUsersList)
{
    const struct {
        std::vector<std::string> arrUsers;
        const char* pszPermissions;
        bool bState;
        bool bThreshold;
    } rows[] = {
        {{}, "", true, true},
        {{"Everyone/All users;Threshold Alerts;"}, "Threshold Alerts;", false, true},
        {{"Everyone/All users;State Alerts;"}, "State Alerts;", true, false},
        {{"Everyone/All users;"}, "", false, false},
        // A list emptied after a restricted user: both again.
        {{}, "", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszPermissions);
        SetUsers(row.arrUsers);
        m_strPermissions = row.pszPermissions;
        Reshow();
        EXPECT_EQ(m_wnd.m_wndDetails.m_ctlViewState.isEnabled(), row.bState);
        EXPECT_EQ(m_wnd.m_wndDetails.m_ctlViewThreshold.isEnabled(), row.bThreshold);
    }
    QTest::mouseClick(&m_wnd.m_wndDetails.m_ctlViewState, Qt::LeftButton);
    QTest::mouseClick(&m_wnd.m_wndDetails.m_ctlViewThreshold, Qt::LeftButton);
    EXPECT_EQ(m_arrRouted, (std::vector<unsigned> {ID_STATE_ALERTS, ID_THRESHOLD_ALERTS}));
}

} // namespace
