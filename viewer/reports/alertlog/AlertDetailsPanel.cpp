/*
 * Switches a text box and an actions panel between two states through Repaint. The visibility of
 * the actions panel is the one record of whether something is selected, and paintEvent reads its
 * background from it.
 */
#include "viewer/reports/alertlog/AlertDetailsPanel.h"

#include "viewer/resources/StringTable.h"
#include "viewer/utils/LookKit.h"

#include <QPainter>

CAlertDetailsPanel::CAlertDetailsPanel(QWidget* pParent)
    : QWidget(pParent),
      m_ctlText(this),
      m_wndActions(this)
{
    setAccessibleName("Details");
    m_ctlText.setAccessibleName("Alert details");
    m_ctlText.setReadOnly(true);
    m_ctlText.setAcceptRichText(false);
    m_ctlText.setFrameShape(QFrame::NoFrame);
    m_ctlText.setFont(look::LookFont("Tahoma", 13));
    resize(242, 400);
    hide();
}

void CAlertDetailsPanel::Repaint(bool bSelected, bool bArchiveShown)
{
    QPalette palette = m_ctlText.palette();
    palette.setColor(QPalette::Base, bSelected ? look::kSelectedBox : QColor(Qt::white));
    palette.setColor(QPalette::Text, look::kText);
    m_ctlText.setPalette(palette);
    // With a selection the text is left as it is, so writing the alert's details is up to the
    // caller. The help carries its own character format, so it does not take on that of the
    // details shown before.
    if (!bSelected) {
        QTextCharFormat text;
        text.setFontFamilies({"Tahoma"});
        text.setFontPointSize(8);
        text.setForeground(look::kText);
        m_ctlText.clear();
        QTextCursor(m_ctlText.document())
            .insertText(QString::fromStdString(LoadString(IDS_ALERTS_DETAILS_INTRO)), text);
    }
    m_wndActions.SetRemoveVisible(!bArchiveShown);
    m_wndActions.setVisible(bSelected);
    repaint();
}

void CAlertDetailsPanel::resizeEvent(QResizeEvent* pEvent)
{
    const int h = m_wndActions.height();
    // At a height of 400 with actions 81 high, the text runs from 42 to 316, where the actions
    // begin. The max calls keep a tiny panel from giving negative sizes.
    m_ctlText.setGeometry(10, 42, std::max(width() - 20, 0), std::max(height() - 45 - h, 0));
    m_wndActions.setGeometry(1, height() - h - 3, std::max(width() - 3, 0), h);
    QWidget::resizeEvent(pEvent);
}

void CAlertDetailsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // isVisibleTo ignores whether the window itself is on screen.
    const bool bSelected = m_wndActions.isVisibleTo(this);
    look::PaintDetailsFrame(painter, *this, bSelected ? look::kSelectedBox : QColor(Qt::white));
}
