/*
 * Builds one settings panel from its spec and moves values between the rows' controls and a
 * settings document. The constructor lays the controls out but fills none of them, so Refresh or
 * ShowSaved has to run before the panel shows real values. Both go through the virtual Fill, which
 * sets each row by SetTicked, the same step a user's click takes. WriteSaveRows is the way back,
 * from controls to document. The row records point into m_spec, whose sections and rows must
 * therefore stay unchanged for the panel's lifetime.
 */
#include "viewer/settings/kit/SettingsAreaPanel.h"

#include "viewer/settings/kit/SettingsNumberBox.h"
#include "viewer/settings/kit/SettingsPageKit.h"

#include "common/settings/ZandrelDoc.h"
#include "viewer/core/hub/DataHub.h"
#include "viewer/utils/LookKit.h"
#include "viewer/utils/TextLines.h"
#include "viewer/widgets/ColumnWidth.h"
#include "viewer/widgets/LinkLabel.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kLeft = 20;
constexpr int kRowHeight = 26;
// The width of the panel's texts from kLeft: the panel then fits beside
// the area bar and a vertical scroll bar in the viewer's least window.
constexpr int kTextWidth = 520;

// Panel texts in the panel's grey; nPixels high, bold or not.
QLabel* TextLabel(const QString& strText, int nPixels, bool bBold, QWidget* pParent)
{
    // The parent owns the label, so callers may drop the pointer. Plain text keeps a "<" in a
    // spec's text from being read as markup, and adjustSize is needed because no layout sizes
    // these labels.
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setTextFormat(Qt::PlainText);
    look::SetPanelText(*pLabel, nPixels, bBold);
    pLabel->adjustSize();
    return pLabel;
}

} // namespace

// Places everything by hand with a running y. The context is kept by reference and must outlive
// the panel.
CSettingsAreaPanel::CSettingsAreaPanel(const SettingsContext& context, AreaPanelSpec spec, QWidget* pParent)
    : QWidget(pParent),
      m_context(context),
      m_spec(std::move(spec))
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAccessibleName(m_spec.pszTitle);

    const QFont text = look::LookFont("Tahoma", 13);
    QPalette grey = palette;
    grey.setColor(QPalette::WindowText, look::kText);
    grey.setColor(QPalette::ButtonText, look::kText);
    TextLabel(m_spec.pszTitle, look::SmallFontHeight(*this), true, this)->move(10, 5);

    int y = 45;
    for (const AreaSection& section : m_spec.arrSections) {
        TextLabel(section.pszHeading, 13, true, this)->move(kLeft, y);
        y += 20;
        QLabel* pLine = TextLabel(section.pszLine, 13, false, this);
        pLine->setWordWrap(true);
        pLine->setGeometry(kLeft, y, kTextWidth, pLine->heightForWidth(kTextWidth));
        y += pLine->height() + 10;
        for (const AreaRow& row : section.arrRows) {
            // The address taken is that of the row in m_spec, not in the constructor's parameter,
            // which is gone after construction.
            RowControls controls {&row, new QCheckBox(this), nullptr, nullptr};
            QCheckBox* pBox = controls.pBox;
            pBox->setObjectName(QString::number(row.nBox));
            pBox->setFont(text);
            pBox->setPalette(grey);
            int x = kLeft;
            int nExtraLines = 0;
            if (row.nLink != 0) {
                // The link is the box's label.
                pBox->setAccessibleName(row.pszText);
                pBox->adjustSize();
                pBox->move(x, y);
                controls.pLink = new CLinkLabel(row.pszText, this, 13);
                controls.pLink->setObjectName(QString::number(row.nLink));
                controls.pLink->move(x + 20, y + (pBox->height() - controls.pLink->height()) / 2);
                // The link's id is captured by value and its sheet looked up at the click. An id
                // without a sheet, or a panel without m_fnOpenSheet, makes the click do nothing.
                connect(controls.pLink, &QPushButton::clicked, this, [this, nLink = row.nLink] {
                    if (!IsLive(nLink))
                        return;
                    const SheetSpec* pSheet = FindSheet(m_spec.area, nLink);
                    if (pSheet && m_fnOpenSheet)
                        m_fnOpenSheet(*pSheet);
                });
            } else {
                // A text too long for the panel's width on lines of its
                // own, broken between words; its name stays one line.
                const QStringList arrLines =
                    ztext::WordLines(row.pszText, QFontMetricsF(text), kTextWidth - zcol::CheckBoxSpace(*pBox) - 4);
                pBox->setText(arrLines.join(QLatin1Char('\n')));
                nExtraLines = int(arrLines.size()) - 1;
                if (nExtraLines > 0)
                    pBox->setAccessibleName(row.pszText);
                pBox->adjustSize();
                pBox->move(x, y);
            }
            if (row.nEdit != 0) {
                controls.pNumber = new CSettingsNumberBox(this);
                controls.pNumber->setObjectName(QString::number(row.nEdit));
                controls.pNumber->setAccessibleName(row.pszText);
                controls.pNumber->setFont(text);
                controls.pNumber->setFixedWidth(60);
                controls.pNumber->move(pBox->x() + pBox->width() + 8, y - 2);
                connect(controls.pNumber, &QSpinBox::valueChanged, this, [this] { Changed(); });
                if (row.pszUnit)
                    TextLabel(row.pszUnit, 13, false, this)->move(controls.pNumber->x() + 68, y + 2);
            }
            m_arrRows.push_back(controls);
            // A text on three lines adds two line spacings to the usual 26, so the next row clears
            // it.
            y += kRowHeight + nExtraLines * QFontMetrics(text).lineSpacing();
        }
        // Recorded before the free rows are added to y, so that OwnRowsTop gives the first of
        // them. Sections without free rows get an entry too, which keeps the index equal to the
        // section's number.
        m_arrOwnTops.push_back(y);
        y += section.nOwnRows * kRowHeight;
        y += 14;
    }
    m_nBottom = y;
    // Connected only now that m_arrRows is complete: the handlers hold references to its elements,
    // and a later push_back could move them and leave the references dangling.
    for (RowControls& row : m_arrRows)
        connect(row.pBox, &QCheckBox::clicked, this, [this, &row] { OnBoxClicked(row); });
}

QCheckBox* CSettingsAreaPanel::Box(int nId) const
{
    for (const RowControls& row : m_arrRows) {
        if (row.pRow->nBox == nId)
            return row.pBox;
    }
    return nullptr;
}

CLinkLabel* CSettingsAreaPanel::Link(int nId) const
{
    for (const RowControls& row : m_arrRows) {
        if (row.pLink && row.pRow->nLink == nId)
            return row.pLink;
    }
    return nullptr;
}

QSpinBox* CSettingsAreaPanel::Number(int nId) const
{
    for (const RowControls& row : m_arrRows) {
        if (row.pNumber && row.pRow->nEdit == nId)
            return row.pNumber;
    }
    return nullptr;
}

// An id without a link counts as not live. Otherwise the link's enabled state decides, which Qt
// also reports as false while a parent widget is disabled.
bool CSettingsAreaPanel::IsLive(int nLinkId) const
{
    const CLinkLabel* pLink = Link(nLinkId);
    return pLink && pLink->isEnabled();
}

// Brings a row's box, link and number into step. setChecked does not emit clicked, so filling a
// panel never runs OnBoxClicked.
void CSettingsAreaPanel::SetTicked(RowControls& row, bool bTicked, int nNumber)
{
    row.pBox->setChecked(bTicked);
    if (row.pLink)
        settings_kit::SetLinkLive(*row.pLink, bTicked, look::kLink);
    if (row.pNumber)
        settings_kit::SetCheckedNumber(*row.pBox, *row.pNumber, bTicked, nNumber, 1, 999);
}

// The box already has its new state when clicked arrives. The row's nTickValue is handed on as its
// number, so ticking again starts from that value and not from the one last typed.
void CSettingsAreaPanel::OnBoxClicked(RowControls& row)
{
    SetTicked(row, row.pBox->isChecked(), row.pRow->nTickValue);
    Changed();
}

void CSettingsAreaPanel::Fill(const CZandrelDoc& doc)
{
    for (RowControls& row : m_arrRows) {
        // A row without a field shows as clear. The tick follows the whole value, the number only
        // its low 16 bits held within 1 to 999: 70000 gives 4464 and shows 999, while 65536 gives
        // 0 and shows a ticked 1.
        const int nValue = row.pRow->pField ? doc.*(row.pRow->pField) : 0;
        // A number shows its low 16 bits, as the up-down control held it.
        SetTicked(row, nValue != 0, row.pNumber ? std::clamp(nValue & 0xFFFF, 1, 999) : 0);
    }
}

void CSettingsAreaPanel::Refresh()
{
    // The file as it is now: another viewer may have saved since the
    // settings were last read.
    bool bRead = false;
    // ShowSaved marks the settings as read, so the real outcome has to be stored after it.
    ShowSaved(m_context.hub.ReadSettings(&bRead));
    m_bShownRead = bRead;
}

// Needs a non-null document, which it keeps as the state the rows are compared with.
void CSettingsAreaPanel::ShowSaved(std::shared_ptr<const CZandrelDoc> pSaved)
{
    m_bShownRead = true;
    m_pShown = std::move(pSaved);
    Fill(*m_pShown);
    // Comes after Fill, since a number box that changes while being filled emits saveEnabled(true)
    // through Changed.
    emit saveEnabled(false);
}

void CSettingsAreaPanel::WriteSaveRows(CZandrelDoc& doc) const
{
    for (const RowControls& row : m_arrRows) {
        // Rows without a field leave the document untouched, as do all settings this panel has no
        // row for.
        if (!row.pRow->pField)
            continue;
        const bool bTicked = row.pBox->isChecked();
        doc.*(row.pRow->pField) =
            row.pNumber ? settings_kit::CheckedNumberValue(*row.pBox, *row.pNumber, 0) : (bTicked ? 1 : 0);
    }
}

void CSettingsAreaPanel::paintEvent(QPaintEvent*)
{
    // The tab outline around the title: a rounded frame whose bottom and
    // right strips are painted over white.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(look::kPanelOutline);
    painter.setBrush(Qt::NoBrush);
    // With a one pixel pen the frame reaches x 165 and y 30, so the white strips, covering y 25 to
    // 30 and x 160 to 165, take away exactly its bottom and right edges with their corners.
    painter.drawRoundedRect(QRect(0, 0, 165, 30), 3, 3);
    painter.fillRect(QRect(0, 25, 166, 6), Qt::white);
    painter.fillRect(QRect(160, 0, 6, 31), Qt::white);
}
