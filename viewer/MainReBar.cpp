/*
 * Fills the strip across the top of the main window and turns clicks on it into commands or
 * signals. The menu and page bands are built once in the constructor, while the two state icons
 * start hidden and change as the service function and the hub are polled. Showing the bar runs a
 * refresh at once, and the service half of each refresh arms the single-shot timer for the next,
 * so the chain runs until hiding the bar stops it. The two stored states link polling to painting:
 * an update stores the new state and repaints, and painting draws a label unless its state is -1.
 */
#include "viewer/MainReBar.h"

#include "common/datafiles/DataFiles.h"

#include "viewer/CommandRouter.h"
#include "viewer/utils/LookKit.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/resources/ViewerResources.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>

namespace {

constexpr int kBarHeight = 64;
constexpr int kRefreshMs = 60'000;

QString MenuString(unsigned nMenu, unsigned nCommand)
{
    return QString::fromStdString(MenuText(nMenu, nCommand));
}

} // namespace

// The hub and the router are kept as references, so both must outlive the bar. The state function
// may be empty, which counts as an unknown state.
CMainReBar::CMainReBar(CDataHub& hub, CCommandRouter& router, std::function<int()> fnServiceState, QWidget* pParent)
    : QWidget(pParent),
      m_hub(hub),
      m_router(router),
      m_fnServiceState(std::move(fnServiceState)),
      m_stcService(this),
      m_stcDevices(this),
      m_wndMenuBar(CFlatToolBarCtrl::Style::List, this),
      m_wndMainBar(CFlatToolBarCtrl::Style::TextBelow, this)
{
    setFixedHeight(kBarHeight);
    setMinimumWidth(500);

    // The menu band: spacers between the four menus of "Main Menu".
    m_wndMenuBar.m_crText = look::kHotText;
    std::vector<CFlatToolBarCtrl::Button> arrMenu;
    for (unsigned nCommand : {ID_MENU_FILE, ID_MENU_OPTIONS, ID_MENU_TOOLS, ID_MENU_HELP}) {
        arrMenu.push_back({1, -2, {}, false, true, false, false});
        arrMenu.push_back({nCommand, -2, MenuString(IDR_MAIN_MENU, nCommand), true, true, true, false});
    }
    m_wndMenuBar.AddButtons(arrMenu);
    m_wndMenuBar.setAccessibleName("Menu");
    // The band's position is added so that the rectangle is in this bar's coordinates, as the
    // signal promises. The band sits at 0,0, so the shift is zero until the layout changes.
    connect(&m_wndMenuBar, &CFlatToolBarCtrl::dropDown, this,
            [this](unsigned nCommand, QRect rc) { emit menuDropDown(nCommand, rc.translated(m_wndMenuBar.pos())); });

    // The main band: the four pages, 64 pixels each, beads between them.
    m_wndMainBar.m_crText = look::kHotText;
    m_ilMain = look::LoadImageList(kMainBarBitmap, 40);
    m_ilMainHot = look::LoadImageList(kMainBarHotBitmap, 40);
    m_wndMainBar.SetImageList(m_ilMain);
    m_wndMainBar.SetHotImageList(m_ilMainHot);
    m_wndMainBar.SetButtonWidth(64, 64);
    std::vector<CFlatToolBarCtrl::Button> arrMain;
    // Pictures are handed out by position, 1 to 4 in the order of the list below, so reordering
    // the commands also changes which picture each page gets.
    int nImage = 1;
    for (unsigned nCommand : {ID_MONITOR, ID_VIEWS, ID_REPORTS, ID_ALERTS}) {
        arrMain.push_back({0, -2, {}, false, true, false, false});
        arrMain.push_back({nCommand, nImage++, MenuString(IDR_MAIN_TOOLBAR, nCommand), true, false, false, false});
    }
    m_wndMainBar.AddButtons(arrMain);
    m_wndMainBar.setAccessibleName("Areas");
    connect(&m_wndMainBar, &CFlatToolBarCtrl::commandSent, this,
            [this](unsigned nCommand) { m_router.Route(nCommand); });

    // The state icons: hidden until a state is known.
    m_ilService = look::LoadImageList(kServiceBitmap, 51);
    m_ilDevices = look::LoadImageList(kDevicesBitmap, 51);
    m_stcService.setAccessibleName(MenuString(IDR_MAIN_TOOLBAR, ID_SERVICE_ICON));
    m_stcDevices.setAccessibleName(MenuString(IDR_MAIN_TOOLBAR, ID_DEVICES_ICON));
    m_stcService.hide();
    m_stcDevices.hide();
    connect(&m_stcService, &CIconButton::clicked, this, &CMainReBar::OnService);
    connect(&m_stcDevices, &CIconButton::clicked, this, &CMainReBar::OnDevices);

    // Single shot: a refresh has to arm the next one itself, which UpdateServiceIcon does.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CMainReBar::OnTimer);
}

// All but the menu band hangs from the right edge. At a width of 1000 the menus end at 550, the
// service icon starts at 575, the devices icon at 650 and the pages at 715. The labels in
// paintEvent use their own offsets from the right edge, so moving an icon means moving its label
// too.
void CMainReBar::resizeEvent(QResizeEvent*)
{
    const int cx = width();
    m_wndMenuBar.setGeometry(0, 0, std::max(cx - 450, 0), kBarHeight);
    // Four pages of 64 pixels take 256 of the 285, which leaves 29 for the spacers.
    m_wndMainBar.setGeometry(cx - 285, 0, 285, kBarHeight);
    m_stcDevices.setGeometry(cx - 350, 10, 51, 20);
    m_stcService.setGeometry(cx - 425, 10, 51, 20);
}

void CMainReBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    // The gradient covers the whole bar, so it has to come before the texts.
    look::PaintGradientAcross(painter, rect());

    painter.setPen(QColor(114, 117, 122));
    painter.setFont(look::LookFont("Impact", 20, false, true, true));
    painter.drawText(QRect(QPoint(10, 25), QPoint(299, 49)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     "Quorvex");
    painter.setPen(QColor(235, 40, 0));
    painter.setFont(look::LookFont("Arial", 26, true));
    painter.drawText(QRect(QPoint(85, 30), QPoint(299, 59)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     "Zandrel");

    painter.setPen(look::kHotText);
    painter.setFont(look::LookFont("Tahoma", look::SmallFontHeight(*this)));
    const int nAlign = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    // The label is centred under its icon: it spans w - 430 to w - 368, with its middle near w -
    // 399, and starts at 30, where the icon of height 20 placed at 10 ends.
    if (m_nServiceState != -1)
        painter.drawText(QRect(QPoint(w - 430, 30), QPoint(w - 368, 59)), nAlign,
                         MenuString(IDR_MAIN_TOOLBAR, ID_SERVICE_ICON));
    if (m_nDevicesState != -1)
        painter.drawText(QRect(QPoint(w - 355, 30), QPoint(w - 293, 59)), nAlign,
                         MenuString(IDR_MAIN_TOOLBAR, ID_DEVICES_ICON));
}

void CMainReBar::showEvent(QShowEvent*)
{
    OnTimer();
}

void CMainReBar::hideEvent(QHideEvent*)
{
    m_timer.stop();
}

void CMainReBar::OnTimer()
{
    m_timer.stop();
    // This call also arms the timer again; without it the refresh would end after one round.
    UpdateServiceIcon();
    UpdateDevicesIcon();
}

void CMainReBar::UpdateServiceIcon()
{
    const int nState = m_fnServiceState ? m_fnServiceState() : -1;
    if (nState != m_nServiceState) {
        // The state doubles as the index of its picture. A value outside the list, such as -1,
        // hides the icon.
        if (nState >= 0 && nState < m_ilService.size()) {
            m_stcService.setPixmap(m_ilService[nState]);
            m_stcService.show();
        } else {
            m_stcService.clear();
            m_stcService.hide();
        }
        // Stored before the repaint, because paintEvent reads it to decide on the label.
        m_nServiceState = nState;
        repaint(); // the label follows at once
    }
    // Outside the comparison on purpose: an unchanged state must arm the timer too.
    m_timer.start(kRefreshMs);
}

void CMainReBar::UpdateDevicesIcon()
{
    const HubCounters counters = m_hub.Counters();
    // With 10 devices of which 8 are active, the state is 0 if one of the other two is not ignored
    // and 1 if both are. With 10 of 10 active, or no devices at all, it stays 2.
    int nState = 2;
    if (counters.nTotalDevices != counters.nActiveDevices)
        nState = counters.nInactiveNotIgnored > 0 ? 0 : 1;
    // A database that could not be read whole is no healthy network.
    for (const auto& [strName, read] : m_hub.FileTroubles())
        if (strName == DATABASE_FILE_NAME)
            nState = 0;
    // The computed state is 0, 1 or 2 and the stored one starts at -1, so the first call gets in
    // here and shows the icon.
    if (nState != m_nDevicesState) {
        if (nState < m_ilDevices.size())
            m_stcDevices.setPixmap(m_ilDevices[nState]);
        m_stcDevices.show();
        m_nDevicesState = nState;
        repaint();
    }
}

void CMainReBar::OnService()
{
    unsigned nCommand = ID_STOP_SERVER;
    {
        // The service is asked anew, since the stored state can be a whole refresh period old. The
        // inner braces end the wait cursor before a message opens or the command is routed.
        CWaitCursor wait;
        // A service that cannot be asked is offered a stop, as a running one.
        if (m_fnServiceState && m_fnServiceState() == 0)
            nCommand = ID_START_SERVER;
    }
    if (!m_router.IsAllowed(nCommand)) {
        ShowMessage(nCommand == ID_START_SERVER ? IDS_START_FAILED : IDS_STOP_FAILED);
        return;
    }
    m_router.Route(nCommand);
}

void CMainReBar::OnDevices()
{
    m_router.Route(ID_DEVICES_ICON);
}

void CMainReBar::ShowMessage(unsigned nText)
{
    auto* pBox = new QMessageBox(QMessageBox::Information, "Zandrel", QString::fromStdString(LoadString(nText)),
                                 QMessageBox::Ok, this);
    // open() returns at once, so the box lives on the heap and deletes itself when closed.
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    pBox->open();
}
