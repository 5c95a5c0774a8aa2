// The action panels of the monitor page on a fixture server folder: their
// links, what each does with the first selected row, and nothing at all
// while no row is selected.
#include "tests/viewer/support/MonitorFixture.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/core/config/ViewerSettings.h"
#include "viewer/monitor/MonitorWnd.h"
#include "viewer/resources/CommandIds.h"
#include "tests/support/WaitLimit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the action panels inside a real monitor window, with their ways out replaced by
// recorders, so that a page, a question, a notes dialog or a details request lands in a vector
// instead of on the screen. SetUp loads the fixture server through the hub and installs these
// hooks. ShowMode then shows one of the two lists and waits for rows, Select marks a row and
// reports the click, and the test calls the panel's handlers and reads the vectors.
struct ShownPage {
    QString strTitle;
    std::string strHtml;
    std::string strAddress;
};

class ActionPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        FillMonitorFixture(m_server);
        // A note is stored as the key, a slash and the text. Its line break is CR LF here, while
        // the text read back from the dialog has a plain "\n".
        m_server.m_settings.m_arrDeviceNotes = {FixtureDevice(2) + "/rack 4\r\nshelf 2"};
        LoadThroughHub(m_server, m_folder.path().toStdString(), m_hub);
        // The casts to the common base give the braced list one element type, so both panels get
        // the same three hooks from one loop.
        for (CMonitorActionsPanel* pPanel :
             {static_cast<CMonitorActionsPanel*>(&Devices()), static_cast<CMonitorActionsPanel*>(&Nodes())}) {
            pPanel->m_fnShowPage = [this](const QString& strTitle, const std::string& strHtml,
                                          const std::string& strAddress) {
                m_arrPages.push_back({strTitle, strHtml, strAddress});
            };
            // Returning false answers the question with Cancel, so a removal gets as far as asking
            // and the rows stay.
            pPanel->m_fnConfirm = [this](unsigned nText) {
                m_arrAsked.push_back(nText);
                return false;
            };
            // The dialog is read as it is handed over and is not run, so the test does not block
            // in it.
            pPanel->m_fnRunNotes = [this](CItemNotesDlg& dlg) {
                m_arrNotes.push_back({dlg.windowTitle(), dlg.m_pNote->toPlainText().toStdString(), ""});
            };
        }
        Devices().m_fnDeviceDetails = [this](CCustomDrawListCtrl&, const std::vector<std::string>& arrRow) {
            m_arrDetails.push_back(arrRow);
        };
        // The window keeps a pointer to the fixture's settings, so a test can change a setting
        // later without handing it over again.
        m_wnd.m_pViewerSettings = &m_viewerSettings;
        m_wnd.resize(1100, 640);
    }

    CDeviceActionsPanel& Devices() { return m_wnd.m_wndDevicesSearch.m_wndActions; }
    CNodeActionsPanel& Nodes() { return m_wnd.m_wndNodesSearch.m_wndActions; }

    CCustomDrawListCtrl& ShowMode(unsigned nMode)
    {
        // Qt sends no show event to a widget that is visible already, so the window is hidden
        // while the mode changes and shown again in the new one.
        m_wnd.hide();
        m_wnd.m_nPageMode = nMode;
        m_wnd.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_wnd, kWaitLimitMs));
        CCustomDrawListCtrl& list = nMode == ID_DEVICES_MONITOR ? m_wnd.m_wndDevicesList : m_wnd.m_wndNodesList;
        // The QTRY macro leaves its function with a plain "return;" on failure, which does not
        // compile in a function returning a reference. The lambda gives it a void function to
        // leave.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(list.List().GetItemCount() > 0, kWaitLimitMs); }();
        return list;
    }

    // Selects the shown row of a key and reports it as a click.
    int Select(CCustomDrawListCtrl& list, const std::string& strKey)
    {
        // The loop counts shown rows, while ItemText wants a row of the source list; SourceRow
        // translates between the two. selectRow, OnListClick and the returned value use the shown
        // row.
        for (int r = 0; r < list.model()->rowCount(); ++r) {
            if (list.List().ItemText(list.SourceRow(r), 0) != strKey)
                continue;
            list.selectRow(r);
            m_wnd.OnListClick(list, r);
            return r;
        }
        // ADD_FAILURE does not stop the test, so a caller still goes on with -1.
        ADD_FAILURE() << strKey << " is not listed";
        return -1;
    }

    static std::vector<std::string> LinkTexts(const CMonitorActionsPanel& panel)
    {
        std::vector<std::string> arrTexts;
        for (const CLinkLabel* pLink : panel.m_arrLinks)
            arrTexts.push_back(pLink->text().toStdString());
        return arrTexts;
    }

    // Members are destroyed in reverse order, so the window goes before the settings, the hub, the
    // server and the folder it was set up on.
    QTemporaryDir m_folder;
    FixtureServer m_server;
    CDataHub m_hub;
    CViewerSettings m_viewerSettings;
    CMonitorWnd m_wnd {m_hub};
    std::vector<ShownPage> m_arrPages;
    // A notes dialog is kept in the same struct: strHtml holds the plain text of the note and
    // strAddress stays empty.
    std::vector<ShownPage> m_arrNotes;
    std::vector<unsigned> m_arrAsked;
    std::vector<std::vector<std::string>> m_arrDetails;
};

TEST_F(ActionPanels, DeviceLinksActOnTheFirstSelectedRow)
{
    EXPECT_EQ(LinkTexts(Devices()),
              (std::vector<std::string> {"Device details...", "Manage device...", "Set device information...",
                                         "Remove selected devices", "Learn more about this device..."}));
    CCustomDrawListCtrl& list = ShowMode(ID_DEVICES_MONITOR);

    // Nothing selected: nothing happens.
    Devices().OnLearnMore();
    Devices().OnRemoveDevices();
    Devices().OnSetDeviceInformation();
    Devices().OnDeviceDetails();
    // The four handlers above lead to four different hooks, so each vector must still be empty.
    EXPECT_TRUE(m_arrPages.empty());
    EXPECT_TRUE(m_arrAsked.empty());
    EXPECT_TRUE(m_arrNotes.empty());
    EXPECT_TRUE(m_arrDetails.empty());

    const int nRow = Select(list, FixtureDevice(2));
    ASSERT_TRUE(m_wnd.m_wndDevicesSearch.IsActionsVisible());
    // Column 1 is the address. The page and the details row are both compared with it further
    // down.
    const std::string strIp = list.List().ItemText(list.SourceRow(nRow), 1);
    Devices().OnLearnMore();
    ASSERT_EQ(m_arrPages.size(), 1u);
    EXPECT_EQ(m_arrPages[0].strTitle, "Device Information");
    EXPECT_EQ(m_arrPages[0].strAddress, strIp);
    EXPECT_NE(m_arrPages[0].strHtml.find("<p><b>Device details</b><br>"), std::string::npos);
    EXPECT_NE(m_arrPages[0].strHtml.find(FixtureDevice(2)), std::string::npos);

    // The notes dialog opens on the device's note; a double-click runs the
    // details link.
    Devices().OnSetDeviceInformation();
    ASSERT_EQ(m_arrNotes.size(), 1u);
    EXPECT_EQ(m_arrNotes[0].strTitle, "Device Information");
    EXPECT_EQ(m_arrNotes[0].strHtml, "rack 4\nshelf 2");
    // The double-click passes the shown row, and the hook receives the texts of the row behind it,
    // with the key first and the address second.
    m_wnd.OnListDoubleClick(nRow);
    ASSERT_EQ(m_arrDetails.size(), 1u);
    EXPECT_EQ(m_arrDetails[0][0], FixtureDevice(2));
    EXPECT_EQ(m_arrDetails[0][1], strIp);

    // Cancel in the confirmation: every row stays.
    const int nRows = list.List().GetItemCount();
    Devices().OnRemoveDevices();
    // The call without a selection asked nothing, so the one recorded question belongs to this
    // call.
    EXPECT_EQ(m_arrAsked.size(), 1u);
    EXPECT_EQ(list.List().GetItemCount(), nRows);
}

TEST_F(ActionPanels, NodeLinksAndThePageGraphsSetting)
{
    EXPECT_EQ(LinkTexts(Nodes()),
              (std::vector<std::string> {"Set node information...", "Remove selected nodes",
                                         "Learn more about this node..."}));
    CCustomDrawListCtrl& list = ShowMode(ID_NODES_MONITOR);
    Nodes().OnLearnMore();
    EXPECT_TRUE(m_arrPages.empty());

    // Any node will do, so the key of the first shown row is read and then selected by that key.
    Select(list, list.List().ItemText(list.SourceRow(0), 0));
    Nodes().OnLearnMore();
    // The setting is switched off between two calls on the same row: page 0 is built before the
    // change and page 1 after it, and page 1 must hold no script element.
    m_viewerSettings.m_bViewHistoryNodes = 0;
    Nodes().OnLearnMore();
    ASSERT_EQ(m_arrPages.size(), 2u);
    EXPECT_EQ(m_arrPages[0].strTitle, "Node Information");
    EXPECT_NE(m_arrPages[0].strHtml.find("<br><b>Node details</b><br>"), std::string::npos);
    EXPECT_EQ(m_arrPages[1].strHtml.find("<script"), std::string::npos);

    Nodes().OnSetNodeInformation();
    ASSERT_EQ(m_arrNotes.size(), 1u);
    EXPECT_EQ(m_arrNotes[0].strTitle, "Node Information");
    // SetUp stores a note for a device and none for a node, so the dialog opens empty.
    EXPECT_EQ(m_arrNotes[0].strHtml, "");
}

} // namespace
