/*
 * Lets the user switch the scanners on and off in a box that opens and closes. Each show closes
 * the box and loads the radios, boxes and labels afresh from the settings snapshot. A click
 * changes the screen first and then saves through the hub; when the save fails, the screen is put
 * back and an error is shown. One row number stands for the same scanner in the boxes, the labels
 * and kScannerSwitches, so their orders must agree. m_bExpanded decides the icon and which
 * children are visible, so these are updated together with it.
 */
#include "viewer/monitor/summary/ScanOptionsPanel.h"

#include "viewer/utils/LookKit.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/monitor/summary/ScanPanelImages.h"
#include "viewer/resources/StringTable.h"

#include <QPainter>

namespace {

// Height of the header strip in pixels. ShowRows uses it as its limit too: a child whose top is at
// 30 or lower is treated as a row, while the icon and the heading at y 10 stay visible.
constexpr int kClosedHeight = 30;
const QRect kClosedPlace {30, 85, 160, kClosedHeight};

// The node type names a settings document starts with.
constexpr unsigned kTypeNames[] = {IDS_TYPE_L3_DEVICE,   IDS_TYPE_L2_DEVICE, IDS_TYPE_ROUTER, IDS_TYPE_SERVER,
                                   IDS_TYPE_WORKSTATION, IDS_TYPE_PRINTER,   IDS_TYPE_UNKNOWN};

} // namespace

// The child widgets belong to the panel and are deleted with it by Qt. The context is kept by
// reference and must outlive the panel.
CScanOptionsPanel::CScanOptionsPanel(const MonitorSummaryContext& context, QWidget* pParent)
    : QWidget(pParent),
      m_ilExpandIcons {PaintExpandIcon(false), PaintExpandIcon(true)},
      m_wndExpand(QString(), CPanelLabel::Kind::Text, this),
      m_wndEnableAll(this),
      m_wndDisableAll(this),
      m_context(context)
{
    using summary_look::DialogRect;
    setGeometry(kClosedPlace);
    const QFont textFont = summary_look::TextFont();

    m_wndExpand.setPixmap(m_ilExpandIcons[0]);
    m_wndExpand.setGeometry(10, 10, 16, 16);
    connect(&m_wndExpand, &CPanelLabel::clicked, this, &CScanOptionsPanel::OnToggleExpand);
    auto* pHeading = new QLabel("Scan Options", this);
    summary_look::SetLabelLook(*pHeading, look::kText, look::LookFont("Tahoma", 13, true));
    pHeading->setGeometry(QRect(QPoint(30, 10), DialogRect(20, 7, 80, 8).size()));

    auto addText = [&](const char* pszText, QRect place) {
        auto* pLabel = new QLabel(pszText, this);
        summary_look::SetLabelLook(*pLabel, look::kText, textFont);
        summary_look::PlaceText(*pLabel, place);
    };
    m_wndEnableAll.setGeometry(DialogRect(7, 25, 10, 8));
    addText("Enable all scanners", DialogRect(19, 25, 62, 8));
    m_wndDisableAll.setGeometry(DialogRect(7, 150, 10, 8));
    addText("Disable all scanners", DialogRect(19, 150, 64, 8));
    // setChecked does not emit clicked (it would emit toggled), so loading the controls or putting
    // them back after a failed save starts no further save.
    connect(&m_wndEnableAll, &QRadioButton::clicked, this, &CScanOptionsPanel::OnEnableAll);
    connect(&m_wndDisableAll, &QRadioButton::clicked, this, &CScanOptionsPanel::OnDisableAll);

    // In the order of kScannerSwitches. bLink only picks the kind of label; the links' handlers
    // are connected by the row numbers 4 to 6 further down, so moving a row means changing both
    // places.
    static constexpr struct {
        const char* pszLabel;
        bool bLink;
    } kRows[kScannerRows] = {{"Scan device ports", false}, {"Scan mac addresses", false}, {"Scan ip addresses", false},
                             {"Scan node names", false},   {"Scan node types...", true},  {"Scan port vlans...", true},
                             {"Scan user names...", true}};
    for (size_t i = 0; i < kScannerRows; ++i) {
        const int y = 40 + 15 * static_cast<int>(i);
        m_arrBoxes[i] = new QCheckBox(this);
        m_arrBoxes[i]->setGeometry(DialogRect(19, y, 10, 8));
        connect(m_arrBoxes[i], &QCheckBox::clicked, this, [this, i] { OnScanRow(i); });
        m_arrLabels[i] = new CPanelLabel(kRows[i].pszLabel,
                                         kRows[i].bLink ? CPanelLabel::Kind::Link : CPanelLabel::Kind::Text, this);
        m_arrLabels[i]->SetGreyWhenSilent(true);
        summary_look::PlaceText(*m_arrLabels[i], DialogRect(32, y, 67, 8));
    }
    connect(m_arrLabels[4], &CPanelLabel::clicked, this, &CScanOptionsPanel::OnTypesOptions);
    connect(m_arrLabels[5], &CPanelLabel::clicked, this, &CScanOptionsPanel::OnVlansOptions);
    connect(m_arrLabels[6], &CPanelLabel::clicked, this, &CScanOptionsPanel::OnUsernamesOptions);
}

void CScanOptionsPanel::SetLabelNotify(size_t nRow, bool bNotify)
{
    m_arrLabels[nRow]->SetNotify(bNotify);
    // Painted at once, so that the label already shows its new state while the settings change
    // that may follow runs.
    m_arrLabels[nRow]->repaint();
}

void CScanOptionsPanel::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    m_bExpanded = false;
    setGeometry(kClosedPlace);
    ShowRows();
    m_wndExpand.setPixmap(m_ilExpandIcons[0]);
    // An empty users list enables it again after a restricted user.
    m_wndExpand.setEnabled(m_context.IsPermitted(PERM_SCANNERS_MONITOR));

    std::shared_ptr<const CZandrelDoc> pDoc = m_context.hub.CopySettings();
    // A document without type names gets the default ones saved. If that save fails, the rows
    // below are filled from the old snapshot and the next show tries again.
    if (pDoc->m_arrNodeTypeNames.empty()) {
        // Decided again on the document the change reads: names that came
        // with it are kept.
        if (auto pSaved = m_context.hub.ChangeSettings([](CZandrelDoc& doc) {
                if (doc.m_arrNodeTypeNames.empty())
                    for (unsigned nName : kTypeNames)
                        doc.m_arrNodeTypeNames.push_back(LoadString(nName));
            }))
            pDoc = std::move(pSaved);
    }

    // pDoc holds the snapshot for as long as doc refers to it.
    const CZandrelDoc& doc = *pDoc;
    // The last three switches do not count here. With only the node types switch on, Disable all
    // is chosen, and that row's box is ticked but disabled, with its label silent.
    const bool bAnyOfFirstFour = doc.m_bScanPorts || doc.m_bScanMac || doc.m_bScanIp || doc.m_bScanNames;
    m_pChosen = bAnyOfFirstFour ? &m_wndEnableAll : &m_wndDisableAll;
    m_pChosen->setChecked(true);
    for (size_t i = 0; i < kScannerRows; ++i) {
        const bool bOn = doc.*kScannerSwitches[i] != 0;
        m_arrBoxes[i]->setChecked(bOn);
        if (!bAnyOfFirstFour)
            m_arrBoxes[i]->setEnabled(false);
        else if (bOn)
            m_arrBoxes[i]->setEnabled(true);
        m_arrLabels[i]->SetNotify(bAnyOfFirstFour && bOn);
    }
}

void CScanOptionsPanel::OnScanRow(size_t nRow)
{
    const bool bChecked = m_arrBoxes[nRow]->isChecked();
    SetLabelNotify(nRow, bChecked);
    if (m_context.hub.ChangeSettings([&](CZandrelDoc& doc) { doc.*kScannerSwitches[nRow] = bChecked ? 1 : 0; }))
        return;
    m_arrBoxes[nRow]->setChecked(!bChecked);
    SetLabelNotify(nRow, !bChecked);
    m_context.ShowError(IDS_SETTINGS_SAVE_FAILED);
}

void CScanOptionsPanel::SetAllRows(bool bOn)
{
    // Tick, enabled state and label are kept apart because they can differ in a row: one that was
    // loaded as ticked but disabled must come back just so if the save fails.
    std::array<bool, kScannerRows> arrWere {};
    std::array<bool, kScannerRows> arrEnabled {};
    std::array<bool, kScannerRows> arrNotify {};
    for (size_t i = 0; i < kScannerRows; ++i) {
        arrWere[i] = m_arrBoxes[i]->isChecked();
        arrEnabled[i] = m_arrBoxes[i]->isEnabled();
        arrNotify[i] = m_arrLabels[i]->IsNotify();
        m_arrBoxes[i]->setChecked(bOn);
        m_arrBoxes[i]->setEnabled(bOn);
        SetLabelNotify(i, bOn);
    }
    // All the switches go into one change, so a failure leaves no half-switched settings to undo,
    // only the screen.
    if (m_context.hub.ChangeSettings([bOn](CZandrelDoc& doc) {
            for (auto pSwitch : kScannerSwitches)
                doc.*pSwitch = bOn ? 1 : 0;
        })) {
        // Moved only after a successful save, so that the failure path below still finds the radio
        // that matches the saved settings.
        m_pChosen = bOn ? &m_wndEnableAll : &m_wndDisableAll;
        return;
    }
    for (size_t i = 0; i < kScannerRows; ++i) {
        m_arrBoxes[i]->setChecked(arrWere[i]);
        m_arrBoxes[i]->setEnabled(arrEnabled[i]);
        SetLabelNotify(i, arrNotify[i]);
    }
    // The two radios share a parent and so exclude each other: checking the old one unchecks the
    // one just clicked.
    m_pChosen->setChecked(true); // the radio the click left
    m_context.ShowError(IDS_SETTINGS_SAVE_FAILED);
}

void CScanOptionsPanel::OnEnableAll()
{
    SetAllRows(true);
}

void CScanOptionsPanel::OnDisableAll()
{
    SetAllRows(false);
}

void CScanOptionsPanel::OnToggleExpand()
{
    // The open box reaches from y 85 to 25 pixels above the parent's bottom edge: a parent 500
    // high gives 500 - 110 = 390, ending at 475. Closing, or having no parent, gives 30.
    int nNewHeight = kClosedHeight;
    if (QWidget* pParent = parentWidget()) {
        const int nParentHeight = pParent->height();
        pParent->update(QRect(QPoint(20, 110), QPoint(199, nParentHeight - 21)));
        if (!m_bExpanded)
            nNewHeight = nParentHeight - 110;
    }
    // Flipped before ShowRows and the choice of icon, which both read the new state.
    m_bExpanded = !m_bExpanded;
    setGeometry(30, 85, 160, nNewHeight);
    ShowRows();
    m_wndExpand.setPixmap(m_ilExpandIcons[m_bExpanded ? 1 : 0]);
    if (QWidget* pParent = parentWidget())
        pParent->update();
}

void CScanOptionsPanel::ShowRows()
{
    // What the closed panel cuts off is hidden too, so that neither the
    // keyboard nor a screen reader reaches a row nobody sees.
    for (QWidget* pChild : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // y() is relative to the direct parent, so the comparison holds only for direct children;
        // those deeper down are hidden along with their own parent.
        if (pChild->y() >= kClosedHeight)
            pChild->setVisible(m_bExpanded);
    }
}

void CScanOptionsPanel::OnTypesOptions()
{
    OpenSheet(IDS_TYPES_OPTIONS, {"Types"});
}

void CScanOptionsPanel::OnVlansOptions()
{
    OpenSheet(IDS_VLANS_OPTIONS, {"Names"});
}

void CScanOptionsPanel::OnUsernamesOptions()
{
    OpenSheet(IDS_USERNAMES_OPTIONS, {"Log On", "Exclude"});
}

void CScanOptionsPanel::OpenSheet(unsigned nCaption, const QStringList&)
{
    // The sheet gets the top-level window as its parent, not this narrow box, so it is modal over
    // the whole window.
    if (m_fnOpenSettingsSheet)
        m_fnOpenSettingsSheet(nCaption, window());
}

void CScanOptionsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    summary_look::PaintGround(painter, *this);
    summary_look::PaintHeaderFrame(painter);
}
