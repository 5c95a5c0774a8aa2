/*
 * Shows the hub's alert counters in two panels whose Update methods read them anew. The
 * information panel compares the new total with the text on show before writing, while the details
 * panel rewrites its numbers and then lays out their lines again, as the captions move with the
 * width of the digits. Its two links send command ids to the router.
 */
#include "viewer/reports/alertlog/AlertsSummaryPanels.h"

#include "viewer/CommandRouter.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/dialogs/AlertPopupDlg.h"
#include "viewer/resources/CommandIds.h"
#include "viewer/resources/StringTable.h"
#include "viewer/utils/LookKit.h"
#include "viewer/widgets/AccessibleKit.h"

namespace {

constexpr const char* kInformationText =
    "With real-time alerts you can analyze Zandrel events. Use the status or threshold alerts to prevent potential "
    "malfunction before it can cause severe damage.";
constexpr const char* kStateText = "With state alerts you can view Zandrel alarming messages regarding activity state "
                                   "changes of specific entity in your network.";
constexpr const char* kThresholdText = "With threshold alerts you can view Zandrel alarming messages regarding "
                                       "threshold changes of specific entity in your network.";

using summary_look::HeadingLook;
using summary_look::TextLook;

QString Decimal(int64_t n)
{
    // Plain digits without group separators: 12345 gives "12345". The information panel compares
    // this text with the one on show, so both have to be formed the same way.
    return QString::number(n);
}

// A line of texts side by side from (x, y): each after the one before.
void PlaceInRow(int x, int y, std::initializer_list<QLabel*> labels)
{
    for (QLabel* pLabel : labels) {
        // The size is fitted to the current text before the width is used, so texts have to be set
        // before this is called. From x 25, a first label 30 wide puts the next one at 59.
        pLabel->adjustSize();
        pLabel->move(x, y);
        x += pLabel->width() + 4;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Information panel

CAlertsInformationPanel::CAlertsInformationPanel(const CDataHub& hub, QWidget* pParent)
    : CSummaryPanel(hub, {.bRefreshing = true, .bHeaderFrame = false, .pBeads = nullptr}, pParent),
      m_ctlTitle("Alerts Information", this),
      m_ctlIcon(this),
      m_ctlTotalLabel("Total Alerts:", this),
      m_ctlTotal(this),
      m_ctlText(kInformationText, this)
{
    HeadingLook(m_ctlTitle);
    m_ctlTitle.move(10, 8);
    m_ctlIcon.setPixmap(CAlertPopupDlg::StateIcon(AlertTone::Warning));
    m_ctlIcon.setGeometry(10, 40, 32, 32);
    // The label keeps its whole text where Tahoma is wider than the
    // template's font; the total follows it.
    TextLook(m_ctlTotalLabel);
    summary_look::PlaceText(m_ctlTotalLabel, QRect(50, 45, 65, 15));
    TextLook(m_ctlTotal, true);
    // The total runs to the panel's edge; a total wider than that takes a
    // smaller font rather than being cut.
    const int nTotal = std::max(115, m_ctlTotalLabel.geometry().right() + 5);
    // Starts at 115, or further right if the caption needs it, and ends at 158 either way: a
    // caption whose right edge is at 120 gives a start of 125 and a width of 33.
    m_ctlTotal.setGeometry(nTotal, 45, 158 - nTotal, 15);
    SetValueLabel(m_ctlTotal, "Total Alerts");
    TextLook(m_ctlText);
    m_ctlText.setWordWrap(true);
    m_ctlText.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Seven lines of Tahoma: from below the total to the panel's foot.
    m_ctlText.setGeometry(10, 78, 150, 97);
    resize(160, 175);
}

void CAlertsInformationPanel::Update()
{
    const QString strTotal = Decimal(m_hub.Counters().nAlerts);
    // The label starts without text, so the first call writes even a total of 0. After that an
    // unchanged total leaves the label and m_nWrites alone.
    if (m_ctlTotal.text() != strTotal) {
        summary_look::ShowCount(m_ctlTotal, strTotal);
        ++m_nWrites;
    }
}

// ---------------------------------------------------------------------------
// Details panel

CAlertsDetailsPanel::CAlertsDetailsPanel(const CDataHub& hub, CCommandRouter& router,
                                         std::function<std::string()> fnPermissions, QWidget* pParent)
    : CSummaryDetailsPanel(hub, router, std::move(fnPermissions),
                           {.bRefreshing = true, .bHeaderFrame = true, .pBeads = &summary_look::kShadedBead}, pParent),
      m_ctlViewState("View state alerts", this, 13),
      m_ctlViewThreshold("View threshold alerts", this, 13),
      m_ctlTitle("Alerts Details", this),
      m_ctlTotal(this),
      m_ctlTotalLabel("Alerts are currently active", this),
      m_ctlStateHeading("State Alerts", this),
      m_ctlState(this),
      m_ctlStateLabel("active alerts", this),
      m_ctlStateText(kStateText, this),
      m_ctlThresholdHeading("Threshold Alerts", this),
      m_ctlThreshold(this),
      m_ctlThresholdLabel("active alerts", this),
      m_ctlThresholdText(kThresholdText, this)
{
    HeadingLook(m_ctlTitle);
    m_ctlTitle.move(10, 8);
    for (QLabel* pLabel : {&m_ctlTotal, &m_ctlStateHeading, &m_ctlThresholdHeading, &m_ctlState, &m_ctlThreshold})
        TextLook(*pLabel, true);
    for (QLabel* pLabel :
         {&m_ctlTotalLabel, &m_ctlStateLabel, &m_ctlThresholdLabel, &m_ctlStateText, &m_ctlThresholdText})
        TextLook(*pLabel);
    SetValueLabel(m_ctlTotal, "Alerts are currently active");
    SetValueLabel(m_ctlState, "Active state alerts");
    SetValueLabel(m_ctlThreshold, "Active threshold alerts");
    for (QLabel* pText : {&m_ctlStateText, &m_ctlThresholdText}) {
        pText->setWordWrap(true);
        pText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // The number lines are missing here because Update places them, at y 95 and 205, between
    // heading and text. The threshold block repeats the state block 110 pixels lower, so moving
    // either one also means changing the positions in Update.
    m_ctlStateHeading.move(25, 75);
    m_ctlStateText.setGeometry(25, 115, 430, 34);
    m_ctlViewState.move(25, 152);
    m_ctlThresholdHeading.move(25, 185);
    m_ctlThresholdText.setGeometry(25, 225, 430, 34);
    m_ctlViewThreshold.move(25, 262);
    connect(&m_ctlViewState, &CLinkLabel::clicked, this, &CAlertsDetailsPanel::OnViewStateAlerts);
    connect(&m_ctlViewThreshold, &CLinkLabel::clicked, this, &CAlertsDetailsPanel::OnViewThresholdAlerts);
    resize(470, 290);
}

void CAlertsDetailsPanel::Update()
{
    // Read once into a local, so the three numbers come from the same reading of the hub.
    const HubCounters counters = m_hub.Counters();
    m_ctlTotal.setText(Decimal(counters.nAlerts));
    m_ctlState.setText(Decimal(counters.nStateAlerts));
    m_ctlThreshold.setText(Decimal(counters.nThresholdAlerts));
    // Placed again after each write, because a number that grows from 9 to 10 pushes its caption
    // to the right.
    PlaceInRow(25, 40, {&m_ctlTotal, &m_ctlTotalLabel});
    PlaceInRow(25, 95, {&m_ctlState, &m_ctlStateLabel});
    PlaceInRow(25, 205, {&m_ctlThreshold, &m_ctlThresholdLabel});
}

void CAlertsDetailsPanel::ApplyPermissions()
{
    // Each link is paired with a right of its own, so a user may have one list open to them and
    // not the other.
    EnableLinksByRights({{&m_ctlViewState, PERM_STATE_ALERTS}, {&m_ctlViewThreshold, PERM_THRESHOLD_ALERTS}});
}

void CAlertsDetailsPanel::OnViewStateAlerts()
{
    // The panel opens no page itself; it hands the command id to the router.
    m_router.Route(ID_STATE_ALERTS);
}

void CAlertsDetailsPanel::OnViewThresholdAlerts()
{
    m_router.Route(ID_THRESHOLD_ALERTS);
}
