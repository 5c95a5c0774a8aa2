#include "viewer/views/ViewStatusPanel.h"

#include "viewer/utils/LookKit.h"
#include "viewer/views/controls/BarChartCtrl.h"
#include "viewer/widgets/AccessibleKit.h"

#include <QPainter>

#include <algorithm>

namespace {

const QColor kStripGround {236, 233, 216};
constexpr int kRowHeight = 16;
constexpr int kOneRow = 15; // the strip's height as the views place it

// A width of the strip's template (font "MS Sans Serif" 8) in pixels.
int DialogWidth(int cx)
{
    return look::DialogUnitsToPixels(look::DialogFont(), QRect(0, 0, cx, 8)).width();
}

void SetTextLook(QLabel& label)
{
    label.setFont(look::LookFont("Tahoma", 13));
    label.setTextFormat(Qt::PlainText);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, look::kText);
    label.setPalette(palette);
}

void SetSeparatorLook(QFrame& separator)
{
    separator.setFrameShape(QFrame::VLine);
    separator.setFrameShadow(QFrame::Sunken);
}

} // namespace

CViewStatusPanel::CViewStatusPanel(QWidget* pParent)
    : QWidget(pParent),
      m_stcHint(this),
      m_sepLeft(this),
      m_stcItems(QStringLiteral("View items:"), this),
      m_stcCount(this),
      m_sepRight(this),
      m_ctlViewLegend(QStringLiteral("View legend"), this, 13),
      m_pLegend(new CViewLegendDlg)
{
    resize(look::DialogUnitsToPixels(look::DialogFont(), QRect(0, 0, 330, 22)).size());
    for (QLabel* pLabel : {&m_stcHint, &m_stcItems, &m_stcCount})
        SetTextLook(*pLabel);
    SetValueLabel(m_stcHint, QStringLiteral("Hint"));
    m_stcHint.setWordWrap(true);
    m_stcHint.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetValueLabel(m_stcCount, QStringLiteral("View items"));
    SetSeparatorLook(m_sepLeft);
    SetSeparatorLook(m_sepRight);
    // The right-hand group keeps its place whatever the view writes: the
    // count has its template's width, the label at least its own.
    m_stcCount.resize(DialogWidth(20), kRowHeight);
    m_stcItems.resize(std::max(DialogWidth(36), m_stcItems.sizeHint().width()), kRowHeight);
    connect(&m_ctlViewLegend, &CLinkLabel::clicked, this, &CViewStatusPanel::OnViewLegend);
}

CViewStatusPanel::~CViewStatusPanel()
{
    delete m_pLegend.data();
}

void CViewStatusPanel::SetValueCharts(std::vector<CBarChartCtrl*> arrCharts)
{
    m_arrCharts.assign(arrCharts.begin(), arrCharts.end());
}

CViewLegendDlg& CViewStatusPanel::Legend()
{
    return *m_pLegend;
}

void CViewStatusPanel::OnViewLegend()
{
    if (m_arrCharts.empty()) {
        if (!m_pLegend)
            return;
        if (m_pLegend->isVisible()) {
            m_pLegend->hide();
        } else {
            m_pLegend->SetHost(window());
            m_pLegend->show();
        }
        return;
    }
    m_bValuesShown = !m_bValuesShown;
    for (CBarChartCtrl* pChart : m_arrCharts) {
        if (!pChart)
            continue;
        pChart->m_bShowValues = m_bValuesShown;
        if (pChart->isVisible())
            pChart->update();
    }
}

void CViewStatusPanel::SetCount(const QString& strCount)
{
    // The count's box keeps its template's width, wider only for a number
    // that needs more (12,345 items), which it then shows whole.
    m_stcCount.setText(strCount);
    const int nWidth = std::max(DialogWidth(20), m_stcCount.sizeHint().width());
    if (nWidth != m_stcCount.width())
        m_stcCount.resize(nWidth, kRowHeight);
    LayOut();
}

int CViewStatusPanel::HintWidth(int nWidth) const
{
    return std::max(nWidth - m_ctlViewLegend.width() - m_stcCount.width() - m_stcItems.width() - 20, 0);
}

bool CViewStatusPanel::HintWraps(int nHint) const
{
    // As the label breaks its lines, which may be before its text's
    // measured width.
    return nHint > 0 && m_stcHint.heightForWidth(nHint) > m_stcHint.fontMetrics().lineSpacing() + 1;
}

int CViewStatusPanel::HeightFor(int nWidth) const
{
    const int nHint = HintWidth(nWidth);
    if (!HintWraps(nHint))
        return kOneRow;
    return std::max(kOneRow, m_stcHint.heightForWidth(nHint));
}

void CViewStatusPanel::LayOut()
{
    const int W = width();
    const int Wl = m_ctlViewLegend.width();
    const int Wc = m_stcCount.width();
    const int Wt = m_stcItems.width();
    // The row is no taller than the panel: the page may give it less.
    const int H = std::min(kRowHeight, height());
    m_ctlViewLegend.setGeometry(W - Wl, 0, Wl, H);
    m_sepRight.setGeometry(W - Wl - 10, 0, 2, H);
    const int H1 = std::min(kRowHeight, height() - 1); // the texts a pixel lower
    m_stcCount.setGeometry(W - Wl - Wc - 10, 1, Wc, H1);
    m_stcItems.setGeometry(W - Wl - Wc - Wt - 10, 1, Wt, H1);
    m_sepLeft.setGeometry(W - Wl - Wc - Wt - 20, 0, 2, H);
    // A hint too long for its row has the strip's whole height for its
    // lines.
    const int nHint = HintWidth(W);
    const bool bWrapped = HintWraps(nHint);
    m_stcHint.setGeometry(0, 0, nHint, bWrapped ? std::max(H, height()) : H);
}

void CViewStatusPanel::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    if (isVisible())
        LayOut();
}

void CViewStatusPanel::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    m_bValuesShown = false;
    LayOut();
}

void CViewStatusPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kStripGround);
}
