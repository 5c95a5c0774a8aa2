// The search panels of the monitor page on a small server folder loaded
// through the hub: the row tests of both modes, the search from the box and
// the search next of F3, and their messages.
#include "tests/viewer/support/MonitorFixture.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/resources/CommandIds.h"
#include "tests/support/WaitLimit.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const char* const kAlpha = "00AA00000001";    // "10.0.0.1;10.0.0.2;": 10.0.0.2 only as its second address
const char* const kAbc = "00AA00000002";      // named xABCx
const char* const kAbcTwo = "00AA00000003";   // named abc-two
const char* const kOther = "00AA00000004";    // matches nothing
const char* const kUserNode = "525400000001"; // jdoe is logged on there

// Runs f and answers each message box it opens; the texts, in order.
std::vector<std::string> Messages(const std::function<void()>& f)
{
    std::vector<std::string> arrTexts;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&arrTexts] {
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            arrTexts.push_back(pBox->text().toStdString());
            pBox->accept();
        }
    });
    timer.start();
    f();
    timer.stop();
    return arrTexts;
}

class MonitorSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        CDatabaseFile& db = m_server.m_database;
        const auto AddDevice = [&db](const char* pszMac, const char* pszIps, const char* pszName) {
            auto p = std::make_unique<CDbItem>();
            p->m_strMac = pszMac;
            p->m_strIpList = pszIps;
            p->m_strName = pszName;
            p->m_bActive = true;
            p->m_bSwitch = 1;
            db.m_mapDevices.SetAt(pszMac, std::move(p));
        };
        AddDevice(kAlpha, "10.0.0.1;10.0.0.2;", "alpha");
        AddDevice(kAbc, "10.0.0.3", "xABCx");
        AddDevice(kAbcTwo, "10.0.0.4", "abc-two");
        AddDevice(kOther, "10.0.0.5", "other");
        auto p = std::make_unique<CDbItem>();
        p->m_strNodeMac = kUserNode;
        p->m_strNodeIp = "10.1.0.1";
        p->m_strNodeName = "pc-one";
        p->m_strNodeUsers = "jdoe@CORP;";
        db.m_mapNodes.SetAt(kUserNode, std::move(p));
        m_server.m_settings.m_bAlertBars = 0;
        LoadThroughHub(m_server, m_folder.path().toStdString(), m_hub);
        m_wnd.resize(1100, 640);
    }

    void ShowMode(unsigned nMode, int nRows)
    {
        m_wnd.hide();
        m_wnd.m_nPageMode = nMode;
        m_wnd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_wnd, kWaitLimitMs));
        m_wnd.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_wnd, kWaitLimitMs));
        CCustomDrawListCtrl& list = nMode == ID_DEVICES_MONITOR ? m_wnd.m_wndDevicesList : m_wnd.m_wndNodesList;
        QTRY_COMPARE_WITH_TIMEOUT(list.List().GetItemCount(), nRows, kWaitLimitMs);
    }

    // The key of the single selected row; empty when none is selected.
    static std::string Selected(CCustomDrawListCtrl& list)
    {
        const QModelIndexList rows = list.selectionModel()->selectedRows();
        if (rows.size() != 1)
            return rows.empty() ? std::string() : "several";
        return list.List().ItemText(list.SourceRow(rows.front().row()), 0);
    }

    // The list is the page's focus widget (the page's window is active
    // again once the message box has gone).
    bool HasFocus(const QWidget& list) const { return m_wnd.focusWidget() == &list; }

    static int ShownRowOf(CCustomDrawListCtrl& list, const std::string& strKey)
    {
        for (int r = 0; r < list.model()->rowCount(); ++r)
            if (list.List().ItemText(list.SourceRow(r), 0) == strKey)
                return r;
        return -1;
    }

    std::vector<std::string> Search(CMonitorSearchPanel& panel, const char* pszText)
    {
        panel.m_edtSearch.setText(pszText);
        return Messages([&panel] { QTest::keyClick(&panel.m_edtSearch, Qt::Key_Return); });
    }

    std::vector<std::string> PressF3(CCustomDrawListCtrl& list)
    {
        return Messages([&list] { QTest::keyClick(&list, Qt::Key_F3); });
    }

    QTemporaryDir m_folder;
    FixtureServer m_server;
    CDataHub m_hub;
    CMonitorWnd m_wnd {m_hub};
};

TEST_F(MonitorSearch, RowTestsOfBothModes)
{
    ShowMode(ID_DEVICES_MONITOR, 4);
    CDevicesSearchPanel& devices = m_wnd.m_wndDevicesSearch;
    CCustomDrawListCtrl& list = m_wnd.m_wndDevicesList;
    struct Case {
        const char* pszSearch;
        std::string strFound; // empty: "No devices where found ..."
    };
    const Case arrCases[] = {
        {"xabcX", kAbc},          // case is ignored
        {"10.0.0.2", kAlpha},     // the second address, followed by ";"
        {"0.0.2", kAlpha},        // a part of it followed by ";" as well
        {"other", kOther},        // the name column
        {"00aa00000004", kOther}, // the MAC column
        {"jdoe", ""},             // users are searched in the nodes mode only
        {"10.0.0.1;10", ""},      // the address list is no column
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.pszSearch);
        const auto arrMessages = Search(devices, c.pszSearch);
        if (c.strFound.empty()) {
            EXPECT_EQ(arrMessages, std::vector<std::string> {"No devices where found for the current search."});
            EXPECT_EQ(Selected(list), "");
        } else {
            EXPECT_TRUE(arrMessages.empty());
            EXPECT_EQ(Selected(list), c.strFound);
            EXPECT_TRUE(devices.IsActionsVisible()); // reported as a click
        }
        EXPECT_TRUE(HasFocus(list));
    }

    ShowMode(ID_NODES_MONITOR, 1);
    CNodesSearchPanel& nodes = m_wnd.m_wndNodesSearch;
    EXPECT_TRUE(Search(nodes, "JDoe").empty());
    EXPECT_EQ(Selected(m_wnd.m_wndNodesList), kUserNode);
    EXPECT_TRUE(Search(nodes, "jdoe@corp").empty());
    EXPECT_EQ(Selected(m_wnd.m_wndNodesList), kUserNode);
    EXPECT_EQ(Search(nodes, "nobody"), std::vector<std::string> {"No nodes where found for the current search."});
    EXPECT_EQ(Selected(m_wnd.m_wndNodesList), "");
    EXPECT_EQ(PressF3(m_wnd.m_wndNodesList), std::vector<std::string> {"No more nodes found for the current search."});
}

TEST_F(MonitorSearch, SearchNextGoesOnWithoutWrapping)
{
    ShowMode(ID_DEVICES_MONITOR, 4);
    CDevicesSearchPanel& panel = m_wnd.m_wndDevicesSearch;
    CCustomDrawListCtrl& list = m_wnd.m_wndDevicesList;
    const int nAbc = ShownRowOf(list, kAbc);
    const int nAbcTwo = ShownRowOf(list, kAbcTwo);
    const std::string strFirst = nAbc < nAbcTwo ? kAbc : kAbcTwo;
    const std::string strSecond = nAbc < nAbcTwo ? kAbcTwo : kAbc;

    EXPECT_TRUE(Search(panel, "abc").empty());
    EXPECT_EQ(Selected(list), strFirst);
    EXPECT_TRUE(PressF3(list).empty());
    EXPECT_EQ(Selected(list), strSecond);
    // No wrap to the first match: the search is over, and forgotten.
    EXPECT_EQ(PressF3(list), std::vector<std::string> {"No more devices found for the current search."});
    EXPECT_EQ(Selected(list), "");
    EXPECT_TRUE(panel.m_strSearch.empty());
    list.selectRow(0);
    EXPECT_TRUE(PressF3(list).empty());
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1); // nothing happened
    EXPECT_EQ(list.selectionModel()->selectedRows().front().row(), 0);

    // With several rows selected, F3 starts after the first one and
    // deselects only that one.
    EXPECT_TRUE(Search(panel, "0.0").empty());
    list.clearSelection();
    list.selectionModel()->select(list.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.selectionModel()->select(list.model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(PressF3(list).empty());
    QModelIndexList selected = list.selectionModel()->selectedRows();
    std::vector<int> arrRows;
    for (const QModelIndex& index : selected)
        arrRows.push_back(index.row());
    std::sort(arrRows.begin(), arrRows.end());
    EXPECT_EQ(arrRows, (std::vector<int> {1, 3}));

    // An empty search only focuses the list: the selection stays.
    panel.m_edtSearch.setFocus();
    EXPECT_TRUE(Search(panel, "").empty());
    EXPECT_TRUE(HasFocus(list));
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 2);
    EXPECT_TRUE(PressF3(list).empty());
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 2);

    // A click on "Search:" searches as Enter does.
    panel.m_edtSearch.setText("other");
    QTest::mouseClick(&panel.m_ctlSearchLabel, Qt::LeftButton);
    EXPECT_EQ(Selected(list), kOther);
}

} // namespace
