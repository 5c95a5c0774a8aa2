// The views home page offscreen: the totals follow the hub at the next
// 10-second tick (the tick driven here) and only while shown, the count of
// views and the links follow the user's rights only while the server has a
// users list, and screen readers find the links and press them.
#include "tests/viewer/support/AccessibleProbe.h"
#include "tests/support/WaitLimit.h"
#include "tests/viewer/support/SummaryPageFixture.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/core/hub/HubSnapshots.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/views/ViewsSummaryWnd.h"
#include "viewer/widgets/summarykit/SummaryPanelLook.h"

#include <QAccessible>
#include <QHideEvent>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

CObMap<CDbItem> Items(int n)
{
    CObMap<CDbItem> map;
    for (int i = 0; i < n; ++i)
        map.SetAt("00AA000000" + std::to_string(10 + i), std::make_unique<CDbItem>());
    return map;
}

void Adopt(CDataHub& hub, int nDevices, int nNodes)
{
    hub.AdoptDatabase(MakeHubDevices(Items(nDevices), CZandrelDoc()), MakeHubPorts({}), MakeHubNodes(Items(nNodes)));
}

class ViewsSummary : public SummaryPageFixture<CViewsSummaryWnd> {
protected:
    void SetUp() override { Prepare({ID_NETWORK_VIEW, ID_PERFORMANCE_VIEW}); }

    // What the panel's timer does when its 10 seconds are up.
    void Tick()
    {
        auto& timer = const_cast<QTimer&>(m_wnd.m_wndInformation.RefreshTimer());
        ASSERT_TRUE(timer.isActive());
        ASSERT_EQ(timer.interval(), 10000);
        ASSERT_TRUE(QMetaObject::invokeMethod(&timer, "timeout"));
    }
};

TEST_F(ViewsSummary, TheTotalsFollowTheHubAtTheNextTickWhileShown)
{
    Adopt(m_hub, 3, 7);
    Reshow();
    const CViewsInformationPanel& info = m_wnd.m_wndInformation;
    EXPECT_EQ(info.DevicesText(), "3");
    EXPECT_EQ(info.NodesText(), "7");

    Adopt(m_hub, 12, 40);
    EXPECT_EQ(info.DevicesText(), "3"); // not before the tick
    Tick();
    EXPECT_EQ(info.DevicesText(), "12");
    EXPECT_EQ(info.NodesText(), "40");
    EXPECT_TRUE(info.RefreshTimer().isActive()); // and on to the next one

    // Minimised and restored by the window system (spontaneous hide and
    // show), the panel goes on ticking. The events go straight to the panel:
    // sendEvent would clear their spontaneous mark.
    QObject& panel = m_wnd.m_wndInformation;
    QHideEvent minimised;
    QSpontaneKeyEvent::setSpontaneous(&minimised);
    panel.event(&minimised);
    QShowEvent restored;
    QSpontaneKeyEvent::setSpontaneous(&restored);
    panel.event(&restored);
    EXPECT_TRUE(info.RefreshTimer().isActive());

    // Hidden, the panel stops; shown again, it reads the hub at once.
    m_wnd.hide();
    EXPECT_FALSE(info.RefreshTimer().isActive());
    Adopt(m_hub, 1, 0);
    EXPECT_EQ(info.DevicesText(), "12");
    Reshow();
    EXPECT_EQ(info.DevicesText(), "1");
    EXPECT_EQ(info.NodesText(), "0");
    KeepShot(m_wnd, "views-summary");
}

TEST_F(ViewsSummary, TheViewsCountAndLinksFollowTheRightsOnlyWithAUsersList)
{
    const struct {
        std::vector<std::string> arrUsers;
        const char* pszPermissions;
        const char* pszCount;
        bool bNetwork;
        bool bPerformance;
    } rows[] = {
        {{}, "", "2", true, true},
        {{"Everyone/All users;Network View;"}, "Network View;", "1", true, false},
        {{"Everyone/All users;Performance View;"}, "Performance View;", "1", false, true},
        {{"Everyone/All users;Network View"}, "Network View", "0", false, false}, // no ";": no right
        {{"Everyone/All users;Network View;Performance View;"}, "Network View;Performance View;", "2", true, true},
        // A list emptied after a restricted user: both again.
        {{}, "", "2", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pszPermissions);
        SetUsers(row.arrUsers);
        m_strPermissions = row.pszPermissions;
        Reshow();
        EXPECT_EQ(m_wnd.m_wndDetails.AvailableText(), row.pszCount);
        EXPECT_EQ(m_wnd.m_wndDetails.m_ctlViewNetwork.isEnabled(), row.bNetwork);
        EXPECT_EQ(m_wnd.m_wndDetails.m_ctlViewPerformance.isEnabled(), row.bPerformance);
    }

    // Only "Network View;": a click on the greyed link sends nothing.
    SetUsers({"Everyone/All users;Network View;"});
    m_strPermissions = "Network View;";
    Reshow();
    QTest::mouseClick(&m_wnd.m_wndDetails.m_ctlViewPerformance, Qt::LeftButton);
    QTest::mouseClick(&m_wnd.m_wndDetails.m_ctlViewNetwork, Qt::LeftButton);
    EXPECT_EQ(m_arrRouted, (std::vector<unsigned> {ID_NETWORK_VIEW}));
}

// The totals of a large network show whole beside their captions (the
// nodes' field was 26 pixels wide: "361245" showed cut), inside the panel,
// and at the full size again once they fit.
TEST_F(ViewsSummary, LargeTotalsShowWholeInsideThePanel)
{
    const CViewsInformationPanel& info = m_wnd.m_wndInformation;
    const auto field = [&info](const QString& strCount) {
        const QList<QLabel*> arrLabels = info.findChildren<QLabel*>();
        const auto it =
            std::find_if(arrLabels.begin(), arrLabels.end(), [&](const QLabel* p) { return p->text() == strCount; });
        return it == arrLabels.end() ? nullptr : *it;
    };
    Adopt(m_hub, 12345, 123456);
    Reshow();
    for (const auto& [pszCount, pszCaption] : {std::pair {"12345", "Total Devices:"}, {"123456", "Total Nodes:"}}) {
        SCOPED_TRACE(pszCount);
        const QLabel* pCount = field(pszCount);
        ASSERT_NE(pCount, nullptr);
        const QFontMetrics metrics = pCount->fontMetrics();
        EXPECT_LE(metrics.horizontalAdvance(pCount->text()), pCount->contentsRect().width());
        EXPECT_GE(pCount->font().pixelSize(), 9); // still read at a glance
        EXPECT_LE(pCount->geometry().right(), info.width() - 1);
        const QLabel* pCaption = field(pszCaption);
        ASSERT_NE(pCaption, nullptr);
        EXPECT_EQ(pCaption->y(), pCount->y());
        EXPECT_LT(pCaption->x() + pCaption->fontMetrics().horizontalAdvance(pCaption->text()), pCount->x());
        // Nothing shown lies under the caption's text.
        const QRect rcCaption(pCaption->pos(), pCaption->fontMetrics().size(0, pCaption->text()));
        for (const QLabel* pPicture : info.findChildren<QLabel*>()) {
            if (!pPicture->pixmap().isNull() && pPicture->isVisible()) {
                EXPECT_FALSE(pPicture->geometry().intersects(rcCaption)) << pPicture->geometry().x();
            }
        }
    }
    KeepShot(m_wnd, "views-summary-large");

    // Small totals again: the full size, and the captions and the picture
    // back in their places.
    Adopt(m_hub, 3, 7);
    Tick();
    ASSERT_NE(field("7"), nullptr);
    EXPECT_EQ(field("7")->font().pixelSize(), summary_look::TextFont(true).pixelSize());
    EXPECT_EQ(field("Total Nodes:")->x(), 50);
    const QList<QLabel*> arrLabels = info.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(arrLabels.begin(), arrLabels.end(),
                            [](const QLabel* p) { return !p->pixmap().isNull() && p->isVisible(); }));
}

TEST_F(ViewsSummary, ScreenReadersReadTheTotalsAndPressTheLinks)
{
    Adopt(m_hub, 5, 9);
    Reshow();
    QAccessibleInterface* pPage = QAccessible::queryAccessibleInterface(&m_wnd);
    EXPECT_NE(FindAccessible(pPage, "Total Devices: 5", QAccessible::StaticText), nullptr);
    EXPECT_NE(FindAccessible(pPage, "Total Nodes: 9", QAccessible::StaticText), nullptr);
    EXPECT_NE(FindAccessible(pPage, "2 Views are currently available", QAccessible::StaticText), nullptr);
    for (const auto& [pszLink, nCommand] :
         {std::pair {"View network", ID_NETWORK_VIEW}, std::pair {"View performance", ID_PERFORMANCE_VIEW}}) {
        SCOPED_TRACE(pszLink);
        QAccessibleInterface* pLink = FindAccessible(pPage, pszLink, QAccessible::Button);
        ASSERT_NE(pLink, nullptr);
        ASSERT_NE(pLink->actionInterface(), nullptr);
        m_arrRouted.clear();
        pLink->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // A button's press is an animated click.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_arrRouted.empty(); }, kWaitLimitMs));
        EXPECT_EQ(m_arrRouted, (std::vector<unsigned> {unsigned(nCommand)}));
    }
}

} // namespace
