// Every control of the viewer within a user's reach, the main window at
// the smallest size it allows, at a laptop's and at a full HD screen's:
// every page of the main view, every settings area, every settings sheet
// and the dialogs the frame and the monitor open. A control is in reach
// when it lies inside its window, or inside a scroll area's page, which
// the scroll bars bring into view; and a label, a link or a check box shows
// its whole text. A dialog or sheet larger than the room is made as small
// as it lets itself be, and must then fit it.
#include "tests/viewer/support/AreaPages.h"
#include "tests/viewer/support/FixtureServer.h"
#include "tests/viewer/support/ViewerFolders.h"
#include "tests/viewer/support/WidgetProbe.h"
#include "viewer/MainFrame.h"
#include "viewer/ZandrelApp.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/settings/SettingsPageTable.h"
#include "viewer/settings/SettingsWnd.h"
#include "viewer/settings/kit/SettingsAreaPanel.h"
#include "viewer/settings/kit/SettingsSheets.h"
#include "viewer/widgets/FlatToolBarCtrl.h"
#include "viewer/widgets/LinkLabel.h"
#include "tests/support/WaitLimit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where a widget is, for a failure's message: its classes and names from
// the window down.
std::string PathOf(const QWidget& widget)
{
    std::string strPath;
    for (const QWidget* p = &widget; p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        std::string strName = p->metaObject()->className();
        const QString strLabel = !p->accessibleName().isEmpty() ? p->accessibleName() : p->objectName();
        if (!strLabel.isEmpty())
            strName += "(" + strLabel.left(40).toStdString() + ")";
        strPath = strPath.empty() ? strName : strName + " > " + strPath;
    }
    return strPath;
}

std::string RectText(const QRect& rc)
{
    std::ostringstream text;
    text << rc.x() << "," << rc.y() << " " << rc.width() << "x" << rc.height();
    return text.str();
}

// A text shown cut: a label narrower (or, wrapped, lower) than its text, a
// link or a box narrower than its label.
void FindCutText(const QWidget& widget, std::vector<std::string>& arrCut)
{
    int nNeeded = 0;
    int nHas = 0;
    if (const auto* pLabel = qobject_cast<const QLabel*>(&widget)) {
        if (pLabel->text().isEmpty())
            return;
        if (pLabel->wordWrap()) {
            nNeeded = pLabel->heightForWidth(pLabel->width());
            nHas = pLabel->height();
        } else {
            nNeeded = pLabel->sizeHint().width();
            nHas = pLabel->width();
        }
    } else if (qobject_cast<const CLinkLabel*>(&widget) || qobject_cast<const QCheckBox*>(&widget)
               || qobject_cast<const QRadioButton*>(&widget)) {
        if (static_cast<const QAbstractButton&>(widget).text().isEmpty())
            return;
        nNeeded = widget.sizeHint().width();
        nHas = widget.width();
    }
    if (nNeeded > nHas)
        arrCut.push_back("text cut (" + std::to_string(nHas) + " of " + std::to_string(nNeeded)
                         + " px): " + PathOf(widget));
}

// Whether a user clicks or reads the widget: a label, a button, a box, an
// input, a list; not a panel that only holds others.
bool IsControl(const QWidget& widget)
{
    if (qobject_cast<const QScrollArea*>(&widget))
        return false;
    return widget.focusPolicy() != Qt::NoFocus || qobject_cast<const QLabel*>(&widget)
        || qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QAbstractScrollArea*>(&widget);
}

// Every shown control below parent that lies (partly) outside the room
// its parents leave it, rcRoom (in parent's coordinates). A scroll area's
// page is the scroll area's range: what lies on it is reached by
// scrolling. The content of the other scrolling controls (lists, text
// boxes) is theirs to scroll.
void FindOutOfReach(const QWidget& parent, const QRect& rcRoom, std::vector<std::string>& arrCut)
{
    const auto* pScroll = qobject_cast<const QScrollArea*>(parent.parentWidget());
    for (const QWidget* pChild : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (pChild->isWindow() || !pChild->isVisible() || pChild->size().isEmpty())
            continue;
        const bool bScrollPage = pScroll && pScroll->viewport() == &parent && pScroll->widget() == pChild;
        const QRect rcChild = pChild->geometry();
        if (const auto* pBar = qobject_cast<const CFlatToolBarCtrl*>(pChild)) {
            // A bar and the rows of its buttons may reach past the edge;
            // each button starts inside.
            for (int i = 0; i < pBar->ButtonCount(); ++i) {
                const QPoint ptButton = pBar->ButtonRect(i).topLeft() + pBar->pos();
                if (pBar->IsPressable(i) && !rcRoom.contains(ptButton))
                    arrCut.push_back("button " + pBar->ButtonAt(i).strText.toStdString() + " outside "
                                     + RectText(rcRoom) + ": " + PathOf(*pBar));
            }
        } else if (IsControl(*pChild) && !bScrollPage && !rcRoom.contains(rcChild)) {
            arrCut.push_back("at " + RectText(rcChild) + " outside " + RectText(rcRoom) + ": " + PathOf(*pChild));
        }
        FindCutText(*pChild, arrCut);
        if (qobject_cast<const QAbstractScrollArea*>(pChild) && !qobject_cast<const QScrollArea*>(pChild))
            continue;
        const QRect rcInside =
            bScrollPage ? pChild->rect() : rcRoom.intersected(rcChild).translated(-rcChild.topLeft());
        FindOutOfReach(*pChild, rcInside, arrCut);
    }
}

std::string Joined(const std::vector<std::string>& arr)
{
    std::string str;
    for (const std::string& s : arr)
        str += "\n  " + s;
    return str;
}

class ControlsInReach : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folders.IsValid());
        FixtureServer local;
        local.BuildSmallNetwork();
        local.WriteTo(m_folders.Path("state").toStdString());
        m_pApp = std::make_unique<CZandrelApp>();
        ASSERT_TRUE(m_pApp->Construct(m_folders.AppOptions()));
        ASSERT_TRUE(m_pApp->InitInstance({"Zandrel"}));
        CMainFrame& frame = *m_pApp->Frame();
        frame.m_fnMessage = [](QMessageBox::Icon, unsigned, QMessageBox::StandardButtons) { return QMessageBox::No; };
        frame.m_wndView.m_fnMessage = frame.m_fnMessage;
        QSignalSpy loaded(&frame, &CMainFrame::shownAndLoaded);
        ASSERT_TRUE(loaded.count() == 1 || loaded.wait(kWaitLimitMs));
        frame.showNormal();
        frame.resize(GetParam());
        QApplication::processEvents();
        ASSERT_EQ(frame.size(), GetParam());
    }

    CMainFrame& Frame() { return *m_pApp->Frame(); }

    // What of window is out of reach, as window shows now.
    std::vector<std::string> OutOfReach(QWidget& window)
    {
        QApplication::processEvents();
        std::vector<std::string> arrCut;
        FindOutOfReach(window, window.rect(), arrCut);
        return arrCut;
    }

    // A dialog fitted into the room of the main window's size, and what of
    // it is out of reach, every tab of a sheet seen.
    std::vector<std::string> DialogOutOfReach(QWidget& dialog)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog, kWaitLimitMs));
        const QSize room = GetParam();
        if (dialog.width() > room.width() || dialog.height() > room.height())
            dialog.resize(dialog.size().boundedTo(room));
        QApplication::processEvents();
        std::vector<std::string> arrCut;
        if (dialog.width() > room.width() || dialog.height() > room.height())
            arrCut.push_back("larger than the room: " + RectText(dialog.geometry()) + " " + PathOf(dialog));
        auto* pSheet = dynamic_cast<CSettingsSheet*>(&dialog);
        const int nTabs = pSheet ? pSheet->m_pTabs->count() : 1;
        for (int i = 0; i < nTabs; ++i) {
            if (pSheet)
                pSheet->m_pTabs->setCurrentIndex(i);
            for (std::string& str : OutOfReach(dialog))
                arrCut.push_back(std::move(str));
        }
        return arrCut;
    }

    CViewerFolders m_folders;
    std::unique_ptr<CZandrelApp> m_pApp;
};

TEST_P(ControlsInReach, EveryPageAndSettingsArea)
{
    CMainFrame& frame = Frame();
    for (const unsigned nCommand :
         {ID_SUMMARY, ID_MONITOR, ID_DEVICES_MONITOR, ID_NODES_MONITOR, ID_VIEWS, ID_NETWORK_VIEW, ID_PERFORMANCE_VIEW,
          ID_REPORTS, ID_BUILTIN_REPORTS, ID_USER_DEFINE_REPORTS, ID_ALERTS, ID_STATE_ALERTS, ID_THRESHOLD_ALERTS}) {
        SCOPED_TRACE(nCommand);
        ASSERT_EQ(m_pApp->Router().Route(nCommand), CCommandRouter::Result::Done);
        const std::vector<std::string> arrCut = OutOfReach(frame);
        EXPECT_TRUE(arrCut.empty()) << Joined(arrCut);
    }
    ASSERT_EQ(m_pApp->Router().Route(ID_SETTINGS), CCommandRouter::Result::Done);
    auto& settings = dynamic_cast<CSettingsWnd&>(*frame.m_wndView.m_pSettings);
    for (const unsigned nArea : {ID_SETTINGS_LOCAL, ID_SETTINGS_ACCESS, ID_SETTINGS_SNMP, ID_SETTINGS_DEVICES,
                                 ID_SETTINGS_NODES, ID_SETTINGS_ALERTS}) {
        SCOPED_TRACE(nArea);
        settings.OnSettingsArea(nArea);
        ASSERT_TRUE(settings.ShownPanel()->isVisible());
        const std::vector<std::string> arrCut = OutOfReach(frame);
        EXPECT_TRUE(arrCut.empty()) << Joined(arrCut);
    }
}

TEST_P(ControlsInReach, EverySettingsSheet)
{
    std::vector<unsigned> arrMessages;
    const SettingsContext context {m_pApp->Hub(), [] { return std::string(); },
                                   [&](QMessageBox::Icon, unsigned nText) { arrMessages.push_back(nText); },
                                   &m_pApp->ViewerSettings()};
    for (const SheetSpec& sheet : SettingsSheets()) {
        SCOPED_TRACE(sheet.nCaption);
        EXPECT_TRUE(WhileModal([&] { RunSettingsSheet(sheet, context, &Frame(), "Sheet"); },
                               [&](QWidget& dlg) {
                                   const std::vector<std::string> arrCut = DialogOutOfReach(dlg);
                                   EXPECT_TRUE(arrCut.empty()) << Joined(arrCut);
                               }));
    }
    // The Access area's user sheet, opened by its panel.
    ASSERT_EQ(m_pApp->Router().Route(ID_SETTINGS), CCommandRouter::Result::Done);
    auto& settings = dynamic_cast<CSettingsWnd&>(*Frame().m_wndView.m_pSettings);
    settings.OnSettingsArea(ID_SETTINGS_ACCESS);
    QPushButton* pAddUser = nullptr;
    for (QPushButton* pButton : settings.ShownPanel()->findChildren<QPushButton*>())
        if (pButton->text() == "Add User...")
            pAddUser = pButton;
    ASSERT_NE(pAddUser, nullptr);
    EXPECT_TRUE(WhileModal([&] { pAddUser->click(); },
                           [&](QWidget& dlg) {
                               const std::vector<std::string> arrCut = DialogOutOfReach(dlg);
                               EXPECT_TRUE(arrCut.empty()) << Joined(arrCut);
                           }));
}

TEST_P(ControlsInReach, TheDialogsOfTheFrameAndTheMonitor)
{
    CMainFrame& frame = Frame();
    const auto ExpectInReach = [&](const char* pszWhat, const std::function<void()>& fnOpen) {
        SCOPED_TRACE(pszWhat);
        EXPECT_TRUE(WhileModal(fnOpen, [&](QWidget& dlg) {
            const std::vector<std::string> arrCut = DialogOutOfReach(dlg);
            EXPECT_TRUE(arrCut.empty()) << Joined(arrCut);
        }));
    };
    ExpectInReach("Scan device", [&] { m_pApp->Router().Route(ID_SCAN_DEVICE); });
    ExpectInReach("About", [&] { m_pApp->Router().Route(ID_APP_ABOUT); });
    ExpectInReach("Add a new Report", [&] { m_pApp->Router().Route(ID_ADD_REPORT); });
    frame.m_wndReBar.UpdateDevicesIcon();
    ExpectInReach("Inactive devices", [&] { frame.m_wndReBar.OnDevices(); });

    ASSERT_EQ(m_pApp->Router().Route(ID_DEVICES_MONITOR), CCommandRouter::Result::Done);
    CMonitorWnd& monitor = MonitorPageOf(frame.m_wndView);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.m_wndDevicesList.model()->rowCount() > 0; }, kWaitLimitMs));
    monitor.m_wndDevicesList.selectRow(0);
    CDeviceActionsPanel& actions = monitor.m_wndDevicesSearch.m_wndActions;
    ExpectInReach("Device details", [&] { actions.OnDeviceDetails(); });
    ExpectInReach("Manage device", [&] { actions.OnManageDevice(); });
    ExpectInReach("Set device information", [&] { actions.OnSetDeviceInformation(); });

    ASSERT_EQ(m_pApp->Router().Route(ID_NODES_MONITOR), CCommandRouter::Result::Done);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.m_wndNodesList.model()->rowCount() > 0; }, kWaitLimitMs));
    monitor.m_wndNodesList.selectRow(0);
    ExpectInReach("Set node information", [&] { monitor.m_wndNodesSearch.m_wndActions.OnSetNodeInformation(); });
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ControlsInReach,
                         ::testing::Values(QSize(768, 576), QSize(1280, 800), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
