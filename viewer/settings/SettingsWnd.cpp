#include "viewer/settings/SettingsWnd.h"

#include "viewer/core/identity/UserPermissions.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/resources/ViewerResources.h"
#include "viewer/settings/SettingsPageTable.h"
#include "viewer/settings/alerts/AlertTexts.h"
#include "viewer/settings/access/SettingsAccess.h"
#include "viewer/settings/alerts/SettingsAlerts.h"
#include "viewer/settings/kit/SettingsFaultText.h"
#include "viewer/settings/devices/SettingsDevices.h"
#include "viewer/settings/local/SettingsLocal.h"
#include "viewer/settings/nodes/SettingsNodes.h"
#include "viewer/settings/snmp/SettingsSnmp.h"
#include "viewer/utils/LookKit.h"
#include "viewer/utils/WaitCursor.h"
#include "viewer/widgets/PageScroller.h"

#include <QIcon>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

struct AreaButton {
    unsigned nCommand;
    unsigned nToken; // 0: always enabled
};

constexpr AreaButton kAreaButtons[CSettingsWnd::kAreas] = {
    {ID_SETTINGS_LOCAL, 0},
    {ID_SETTINGS_ACCESS, PERM_ACCESS_SETTINGS},
    {ID_SETTINGS_SNMP, PERM_SNMP_SETTINGS},
    {ID_SETTINGS_DEVICES, PERM_DEVICES_SETTINGS},
    {ID_SETTINGS_NODES, PERM_NODES_SETTINGS},
    {ID_SETTINGS_ALERTS, PERM_ALERTS_SETTINGS},
};

constexpr int kButtonWidth = 110;

} // namespace

CSettingsWnd::CSettingsWnd(SettingsContext context, QWidget* pParent)
    : QWidget(pParent),
      m_btnSave("Save", this),
      m_context(std::move(context)),
      m_wndAreaBar(this),
      m_stack(this)
{
    setAccessibleName("Settings");
    // The area bar: image over text, the chosen area's text bold.
    m_wndAreaBar.setAutoFillBackground(true);
    QPalette palette = m_wndAreaBar.palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_wndAreaBar.setPalette(palette);
    m_wndAreaBar.setAccessibleName("Settings areas");
    auto* pBarLayout = new QVBoxLayout(&m_wndAreaBar);
    pBarLayout->setContentsMargins(0, 0, 0, 0);
    pBarLayout->setSpacing(4);
    const QList<QPixmap> arrImages = look::LoadImageList(kAreasBitmap, 32);
    const QList<QPixmap> arrDisabled = look::LoadImageList(kAreasDisabledBitmap, 32);
    for (int i = 0; i < kAreas; ++i) {
        auto* pButton = new QToolButton(&m_wndAreaBar);
        const QString strText = QString::fromStdString(MenuText(IDR_SETTINGS_AREAS, kAreaButtons[i].nCommand));
        pButton->setText(strText);
        pButton->setAccessibleName(strText);
        QIcon icon;
        if (i < arrImages.size())
            icon.addPixmap(arrImages[i], QIcon::Normal);
        if (i < arrDisabled.size())
            icon.addPixmap(arrDisabled[i], QIcon::Disabled);
        pButton->setIcon(icon);
        pButton->setIconSize(QSize(32, 32));
        pButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        pButton->setCheckable(true);
        pButton->setAutoRaise(true);
        pButton->setFixedWidth(kButtonWidth);
        pButton->setFont(look::LookFont("Tahoma", look::SmallFontHeight(*this)));
        pButton->setStyleSheet(QString("QToolButton{color:%1;border:none;background:transparent;padding:4px;}"
                                       "QToolButton:checked{font-weight:bold;background:%2;}"
                                       "QToolButton:disabled{color:rgb(160,160,160);}")
                                   .arg(look::kText.name(), look::kSelectedBox.name()));
        m_areaGroup.addButton(pButton, i);
        pBarLayout->addWidget(pButton);
        m_arrAreaButtons[size_t(i)] = pButton;
        // Whatever checks the button shows its area: a click, the keyboard,
        // a screen reader's toggle. A click on the area shown already shows
        // it afresh.
        connect(pButton, &QToolButton::toggled, this, [this, i](bool bOn) {
            if (bOn && m_stack.currentIndex() != i)
                OnSettingsArea(kAreaButtons[i].nCommand);
        });
        connect(pButton, &QToolButton::pressed, this, [this, i] { m_bPressedOnShown = m_stack.currentIndex() == i; });
        connect(pButton, &QToolButton::clicked, this, [this, i] {
            if (m_bPressedOnShown)
                OnSettingsArea(kAreaButtons[i].nCommand);
        });
    }
    pBarLayout->addStretch();
    m_areaGroup.setExclusive(true);

    m_btnSave.setAccessibleName("Save");
    m_btnSave.setEnabled(false);
    m_btnSave.setFont(look::LookFont("Tahoma", 13, true));
    connect(&m_btnSave, &QPushButton::clicked, this, &CSettingsWnd::OnSettingsSave);

    m_arrPanels = {new CSettingsLocal(m_context, &m_stack), new CSettingsAccess(m_context, &m_stack),
                   new CSettingsSnmp(m_context, &m_stack),  new CSettingsDevices(m_context, &m_stack),
                   new CSettingsNodes(m_context, &m_stack), new CSettingsAlerts(m_context, &m_stack)};
    for (CSettingsAreaPanel* pPanel : m_arrPanels) {
        // A panel larger than the room the window gives it scrolls.
        m_stack.addWidget(new CPageScroller(pPanel, &m_stack));
        pPanel->m_fnOpenSheet = [this, pPanel](const SheetSpec& sheet) {
            RunSettingsSheet(sheet, m_context, pPanel->window());
        };
        connect(pPanel, &CSettingsAreaPanel::saveEnabled, &m_btnSave, &QPushButton::setEnabled);
    }
}

CSettingsAreaPanel* CSettingsWnd::ShownPanel() const
{
    return m_arrPanels[size_t(std::max(0, m_stack.currentIndex()))];
}

void CSettingsWnd::OnSettingsArea(unsigned nCommand)
{
    for (int i = 0; i < kAreas; ++i) {
        if (kAreaButtons[i].nCommand == nCommand && m_arrAreaButtons[size_t(i)]->isEnabled())
            SelectArea(i);
    }
}

void CSettingsWnd::SelectArea(int nArea)
{
    m_stack.setCurrentIndex(nArea);
    m_arrAreaButtons[size_t(nArea)]->setChecked(true);
    m_arrPanels[size_t(nArea)]->Refresh();
}

void CSettingsWnd::ApplyPermissions()
{
    const std::shared_ptr<const CZandrelDoc> pDoc = m_context.hub.CopySettings();
    if (pDoc->m_arrAccessUsers.empty())
        return;
    const std::string strRights = m_context.fnPermissions ? m_context.fnPermissions() : std::string();
    for (int i = 0; i < kAreas; ++i) {
        if (kAreaButtons[i].nToken != 0)
            m_arrAreaButtons[size_t(i)]->setEnabled(
                IsPermitted(pDoc->m_arrAccessUsers, strRights, LoadString(kAreaButtons[i].nToken)));
    }
}

void CSettingsWnd::KeepAlertTextsInLine()
{
    // The fresh read becomes the settings the panels show, also when
    // nothing needed a change.
    std::shared_ptr<CZandrelDoc> pRead;
    m_lastUpkeep = m_context.hub.ChangeSettingsIf([&pRead](CZandrelDoc& doc) {
        if (BringAlertTextsInLine(doc))
            return true;
        pRead = std::make_shared<CZandrelDoc>(doc);
        return false;
    });
    if (*m_lastUpkeep == CDataHub::SettingsChange::NoChange)
        m_context.hub.SetSettings(std::move(pRead));
}

void CSettingsWnd::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    if (pEvent->spontaneous())
        return;
    CWaitCursor wait;
    ApplyPermissions();
    KeepAlertTextsInLine();
    SelectArea(0);
}

void CSettingsWnd::OnSettingsSave()
{
    m_btnSave.setEnabled(false);
    CSettingsAreaPanel* pPanel = ShownPanel();
    if (!pPanel->SavesToDocument()) {
        pPanel->SaveOwn();
        return;
    }
    // Shown while the settings could not be read, the area's values stand
    // against settings that were not the server's: every one the user left
    // alone would count as changed, or as changed by another user. Once the
    // settings read, the area shows them and the user makes the change
    // again.
    if (!pPanel->ShowsServersSettings()) {
        bool bRead = false;
        std::shared_ptr<const CZandrelDoc> pRead = m_context.hub.ReadSettings(&bRead);
        if (bRead) {
            pPanel->ShowSaved(std::move(pRead));
            m_context.fnMessage(QMessageBox::Warning, IDS_SETTINGS_SHOWN_UNREAD);
            return;
        }
    }
    CDataHub::SettingsChange change;
    int nConflicts = 0;
    std::shared_ptr<const CZandrelDoc> pSaved;
    SettingsFault fault;
    {
        CWaitCursor wait;
        // Only what the shown panel's rows changed; the rest is the
        // server's as read now. A failed read saves nothing.
        change = m_context.hub.ChangeSettingsFrom(
            pPanel->Shown(), [pPanel](CZandrelDoc& doc) { pPanel->WriteSaveRows(doc); }, nConflicts, &pSaved, &fault);
    }
    const bool bSaved = change == CDataHub::SettingsChange::Saved;
    // The area shows what it saved, with what others saved meanwhile: a
    // later change stands against the settings as they are. A change that
    // met another one keeps the user's values, to be saved over it.
    if (bSaved && nConflicts == 0)
        pPanel->ShowSaved(std::move(pSaved));
    // Save is ready again before the message tells to use it: after a
    // failure to try again, after a conflict to save over the other change.
    m_btnSave.setEnabled(!bSaved || nConflicts > 0);
    if (!bSaved)
        TellSettingsFault(m_context, fault);
    else if (nConflicts > 0)
        m_context.fnMessage(QMessageBox::Warning, IDS_SETTINGS_CHANGED_MEANWHILE_SAVE);
    else
        m_context.fnMessage(QMessageBox::Information, IDS_SETTINGS_SAVED);
}

void CSettingsWnd::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    const int cx = width();
    const int cy = height();
    m_wndAreaBar.setGeometry(30, 30, kButtonWidth, std::max(0, cy - 60));
    m_btnSave.setGeometry(cx - 130, cy - 55, 100, 25);
    m_stack.setGeometry(170, 30, std::max(0, cx - 200), std::max(0, cy - 85));
}

void CSettingsWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    look::PaintGradientAcross(painter, rect());
    // White rounded panels behind the area bar and around the area panel.
    look::PaintPanel(painter, QRect(QPoint(20, 20), QPoint(150, h - 20)));
    look::PaintPanel(painter, QRect(QPoint(160, 20), QPoint(w - 20, h - 20)));
}
