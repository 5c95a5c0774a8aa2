/*
 * Gives summary panels their shared behaviour: a periodic refresh, links enabled by the user's
 * rights, and a painted face. Refresh runs Update and then arms the single-shot timer that calls
 * Refresh again, until hiding the panel stops it.
 */
#include "viewer/SummaryPanel.h"

#include "viewer/core/DataHub.h"
#include "viewer/core/UserPermissions.h"
#include "viewer/resources/StringTable.h"
#include "viewer/widgets/LinkLabel.h"

#include <QPainter>
#include <QShowEvent>

CSummaryPanel::CSummaryPanel(Face face, QWidget* pParent)
    : QWidget(pParent),
      m_face(face)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CSummaryPanel::Refresh);
}

void CSummaryPanel::Refresh()
{
    m_timer.stop();
    Update();
    // Armed after Update, so the interval counts from its end and a slow update cannot overlap the
    // next.
    m_timer.start(m_interval);
}

int CSummaryPanel::EnableLinksByRights(const CDataHub& hub, const std::function<std::string()>& fnPermissions,
                                       std::initializer_list<std::pair<CLinkLabel*, unsigned>> links)
{
    const std::shared_ptr<const CZandrelDoc> pDoc = hub.CopySettings();
    // The permissions are asked for only when the settings list access users; otherwise an empty
    // string goes to the check.
    const std::string strPermissions =
        pDoc->m_arrAccessUsers.empty() || !fnPermissions ? std::string() : fnPermissions();
    int nEnabled = 0;
    for (const auto& [pLink, nToken] : links) {
        const bool bAllowed = IsPermitted(pDoc->m_arrAccessUsers, strPermissions, LoadString(nToken));
        pLink->setEnabled(bAllowed);
        pLink->SetColour(bAllowed ? look::kLink : pLink->palette().color(QPalette::Disabled, QPalette::ButtonText));
        nEnabled += bAllowed ? 1 : 0;
    }
    return nEnabled;
}

void CSummaryPanel::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    // A spontaneous event comes from the window system, as when a minimised window is restored,
    // and needs no fresh start.
    if (pEvent->spontaneous())
        return;
    if (m_face.bRefreshing)
        Refresh();
    ApplyPermissions();
}

void CSummaryPanel::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    m_timer.stop();
}

void CSummaryPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    summary_look::PaintPanelFace(painter, *this, m_face.bHeaderFrame, m_face.pBeads);
}
