#include "viewer/views/performance/PerformanceOptionsPanel.h"

#include "viewer/core/DataHub.h"
#include "viewer/core/FindTextMatch.h"
#include "viewer/core/ViewerSettingsStore.h"
#include "viewer/resources/StringTable.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/views/ViewPageShell.h"
#include "viewer/views/performance/PerformanceViewWnd.h"
#include "viewer/widgets/FindCombo.h"

#include <QPainter>

namespace {

// The two tabs: their edges, and where their labels stand.
constexpr ViewCaptionTab kTabs[] = {{CPerformanceOptionsPanel::kSetDeviceTab, 0, 70},
                                    {CPerformanceOptionsPanel::kTop10Tab, 68, 140}};
constexpr int kLabelX[] = {1, 71};
constexpr int kLabelWidth = 67;

} // namespace

CPerformanceOptionsPanel::CPerformanceOptionsPanel(CPerformanceViewWnd& page)
    : CViewOptionsPanelBase({kSetDeviceTab, "Set device"}, {kTop10Tab, "Top 10"}, &page),
      m_chkUntrunking("Untrunking ports", this),
      m_chkTrunking("Trunking ports", this),
      m_chkSaveOptions("Save selected options", this),
      m_chkUnknown("Unknown/Other", this),
      m_chkVirtual("Virtual ports", this),
      m_chkWireless("Wireless ports", this),
      m_chkStandard("Standard ports", this),
      m_radNames("Show names", this),
      m_radAddresses("Show IP addresses", this),
      m_page(page)
{
    m_cboFind.setAccessibleName("Device");
    // "Set device" stays the selected tab: its label stands raised.
    m_wndLeftTab.setGeometry(kLabelX[0], 11, kLabelWidth, 15);
    m_wndRightTab.setGeometry(kLabelX[1], 13, kLabelWidth, 15);
    m_fnMessage = [this](QMessageBox::Icon icon, unsigned nText) {
        QMessageBox box(icon, "Zandrel", QString::fromStdString(LoadString(nText)), QMessageBox::Ok, this);
        box.exec();
    };
    AddLabel("Titles", 7, 60, 18, 8);
    PlaceOption(m_radNames, 14, 70);
    PlaceOption(m_radAddresses, 14, 80);
    AddLabel("Display", 7, 95, 24, 8);
    const struct {
        QCheckBox* pBox;
        int y;
        void (CPerformanceOptionsPanel::*pfnHandler)();
    } arrFilters[] = {
        {&m_chkTrunking, 105, &CPerformanceOptionsPanel::OnTrunking},
        {&m_chkUntrunking, 115, &CPerformanceOptionsPanel::OnUntrunking},
        {&m_chkStandard, 125, &CPerformanceOptionsPanel::OnStandard},
        {&m_chkWireless, 135, &CPerformanceOptionsPanel::OnWireless},
        {&m_chkVirtual, 145, &CPerformanceOptionsPanel::OnVirtual},
        {&m_chkUnknown, 155, &CPerformanceOptionsPanel::OnUnknown},
    };
    for (const auto& filter : arrFilters) {
        PlaceOption(*filter.pBox, 14, filter.y);
        connect(filter.pBox, &QAbstractButton::clicked, this, filter.pfnHandler);
    }
    PlaceOption(m_chkSaveOptions, 7, 170, 88);
    connect(&m_radNames, &QAbstractButton::clicked, this, &CPerformanceOptionsPanel::OnTitles);
    connect(&m_radAddresses, &QAbstractButton::clicked, this, &CPerformanceOptionsPanel::OnTitles);
    // "Set device" stays the selected tab: Enter and a picked entry set
    // the device too.
    connect(this, &CViewOptionsPanelBase::tabClicked, this,
            [this](int nTab) { nTab == kTop10Tab ? OnTop10() : OnSetDevice(); });
    connect(this, &CViewOptionsPanelBase::findChosen, this, [this] { OnSetDevice(); });
}

CPerformanceOptionsPanel::~CPerformanceOptionsPanel() = default;

void CPerformanceOptionsPanel::RefreshDevices(const std::vector<std::string>& arrTexts)
{
    RefreshFindCombo(m_cboFind, arrTexts);
}

std::string CPerformanceOptionsPanel::MatchDevice(const HubDevices& devices, std::string_view strText)
{
    for (const auto& [strKey, pDevice] : devices.m_map) {
        if (DeviceMatchesText(*pDevice, strText))
            return pDevice->m_strMac.str();
    }
    return {};
}

void CPerformanceOptionsPanel::OnShowPanel()
{
    const CViewerSettings& settings = m_page.SettingsStore().Settings();
    (settings.m_bViewNames ? m_radNames : m_radAddresses).setChecked(true);
    m_chkTrunking.setChecked(settings.m_bViewItemsTrunking != 0);
    m_chkUntrunking.setChecked(settings.m_bViewItemsUntrunking != 0);
    m_chkStandard.setChecked(settings.m_bViewItemsStandard != 0);
    m_chkWireless.setChecked(settings.m_bViewItemsWireless != 0);
    m_chkVirtual.setChecked(settings.m_bViewItemsVirtual != 0);
    m_chkUnknown.setChecked(settings.m_bViewItemsUnknown != 0);
    m_chkSaveOptions.setChecked(true);
}

void CPerformanceOptionsPanel::paintEvent(QPaintEvent* pEvent)
{
    CViewOptionsPanelBase::paintEvent(pEvent);
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 8), QPoint(width() - 1, 29)), Qt::white);
    PaintTabs(painter, kTabs, m_nSelectedTab, m_nHoverTab, 8);
}

bool CPerformanceOptionsPanel::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const bool bResult = CViewOptionsPanelBase::eventFilter(pWatched, pEvent);
    if (pWatched == &m_wndRightTab && (pEvent->type() == QEvent::Enter || pEvent->type() == QEvent::Leave))
        update(QRect(QPoint(0, 8), QPoint(width() - 1, 29)));
    return bResult;
}

void CPerformanceOptionsPanel::OnSetDevice()
{
    const std::string strText = FindText().toStdString();
    if (!strText.empty()) {
        std::string strMac;
        {
            const CWaitCursor wait;
            strMac = MatchDevice(*m_page.Hub().CopyDevices(), strText);
            if (!strMac.empty()) {
                m_page.m_strSelectedDevice = strMac;
                m_page.RebuildCharts();
                m_page.UpdateCaptions();
            }
        }
        // The selection stays as it was.
        if (strMac.empty() && m_fnMessage)
            m_fnMessage(QMessageBox::Information, IDS_NO_ITEMS_FOUND);
    }
    m_page.setFocus();
}

void CPerformanceOptionsPanel::OnTop10()
{
    {
        const CWaitCursor wait;
        m_page.m_strSelectedDevice.clear();
        m_page.RebuildCharts();
        m_page.UpdateCaptions();
    }
    m_page.setFocus();
    m_cboFind.setCurrentIndex(-1);
    m_cboFind.clearEditText();
}

void CPerformanceOptionsPanel::OnTitles()
{
    m_page.SettingsStore().Edit().m_bViewNames = m_radNames.isChecked() ? 1 : 0;
    Apply();
}

void CPerformanceOptionsPanel::OnFilter(const QCheckBox& box, int32_t CViewerSettings::*pOption)
{
    m_page.SettingsStore().Edit().*pOption = box.isChecked() ? 1 : 0;
    Apply();
}

void CPerformanceOptionsPanel::Apply()
{
    // Unsaved changes last until the viewer ends.
    if (m_chkSaveOptions.isChecked())
        m_page.SettingsStore().SaveLocalSettings();
    m_page.RebuildCharts();
    m_page.UpdateCaptions();
}
