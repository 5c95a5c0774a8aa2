#include "viewer/views/ViewOptionsPanelBase.h"

#include "viewer/core/config/ViewerSettingsStore.h"
#include "viewer/resources/StringTable.h"
#include "viewer/utils/LookKit.h"
#include "viewer/views/ViewPageShell.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QShowEvent>
#include <QToolTip>

#include <initializer_list>

namespace {

constexpr int kFontHeight = 13;

// Our expand icon: a green disc with a white arrow, down while collapsed,
// up while expanded.
QPixmap ExpandPicture(bool bUp)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0, 110, 20));
    painter.setBrush(QColor(40, 170, 60));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF arrDown[] = {{4, 6}, {12, 6}, {8, 11}};
    const QPointF arrUp[] = {{4, 10}, {12, 10}, {8, 5}};
    painter.drawPolygon(bUp ? arrUp : arrDown, 3);
    return picture;
}

void SetTextColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget.setPalette(palette);
}

} // namespace

QString PlainToolTip(const QString& strText)
{
    if (strText.isEmpty())
        return {};
    return "<p style='white-space:pre'>" + strText.toHtmlEscaped() + "</p>";
}

CViewOptionsPanelBase::CViewOptionsPanelBase(const TabSpec& left, const TabSpec& right, QWidget* pParent, int nTabWidth)
    : QWidget(pParent),
      m_nSelectedTab(left.nId),
      m_wndLeftTab(this, QAccessible::PageTab),
      m_wndRightTab(this, QAccessible::PageTab),
      m_cboFind(this),
      m_findFeed(m_cboFind),
      m_wndExpand(this),
      m_wndCaption("View Options", this),
      m_nLeftId(left.nId),
      m_nRightId(right.nId),
      m_nTabWidth(nTabWidth),
      m_arrExpand {ExpandPicture(false), ExpandPicture(true)}
{
    // The panel and its controls stand on white.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, look::kText);
    palette.setColor(QPalette::Text, look::kText);
    palette.setColor(QPalette::ButtonText, look::kText);
    setPalette(palette);
    setFont(look::LookFont("Tahoma", kFontHeight));
    setAccessibleName("View Options");
    m_fnMessage = [this](QMessageBox::Icon icon, unsigned nText) {
        QMessageBox box(icon, "Zandrel", QString::fromStdString(LoadString(nText)), QMessageBox::Ok, this);
        box.exec();
    };

    const TabSpec* arrSpecs[] = {&left, &right};
    CIconButton* arrTabs[] = {&m_wndLeftTab, &m_wndRightTab};
    for (int i = 0; i < 2; ++i) {
        CIconButton& tab = *arrTabs[i];
        tab.setTextFormat(Qt::PlainText);
        tab.setText(arrSpecs[i]->strCaption);
        tab.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        tab.setFont(look::LookFont("Tahoma", kFontHeight, false, true));
        SetTextColour(tab, look::kLink);
        tab.installEventFilter(this);
        const int nId = arrSpecs[i]->nId;
        connect(&tab, &CIconButton::clicked, this, [this, nId] {
            emit tabClicked(nId);
            // What is typed next goes to the box, over its text: the start
            // of the next item to find or trace.
            m_cboFind.lineEdit()->setFocus(Qt::MouseFocusReason);
            m_cboFind.lineEdit()->selectAll();
        });
    }

    m_cboFind.setEditable(true);
    m_cboFind.setInsertPolicy(QComboBox::NoInsert);
    m_cboFind.setCompleter(nullptr); // typing keeps exactly what is typed
    m_cboFind.setMaxVisibleItems(20);
    m_cboFind.setAccessibleName("Find text");
    m_cboFind.view()->setTextElideMode(Qt::ElideRight);
    // Lists of hundreds of thousands of entries open at once.
    if (auto* pList = qobject_cast<QListView*>(m_cboFind.view()))
        pList->setUniformItemSizes(true);
    m_cboFind.installEventFilter(this);
    m_cboFind.lineEdit()->installEventFilter(this);
    m_cboFind.view()->installEventFilter(this);
    m_cboFind.view()->viewport()->installEventFilter(this);
    m_cboFind.setGeometry(0, 30, kWidth, 20);
    connect(m_cboFind.lineEdit(), &QLineEdit::textEdited, this, [this](const QString& str) { OnEditChange(str); });
    // Enter is taken by the event filter, once per key, whether the list is
    // down or not: the box's own handlings of it (the text's returnPressed,
    // the combo's pick of an entry that reads as the text, the list's pick
    // at the shortcut check before the key) would each choose again. The
    // list still picks an entry clicked.
    connect(&m_cboFind, &QComboBox::activated, this,
            [this](int nIndex) { Choose(nIndex >= 0 ? m_cboFind.itemText(nIndex) : m_cboFind.currentText()); });

    m_wndExpand.setPixmap(m_arrExpand[0]);
    m_wndExpand.setAccessibleName("Expand View Options");
    m_wndExpand.resize(16, 16);
    connect(&m_wndExpand, &CIconButton::clicked, this, [this] { OnExpand(); });
    m_wndCaption.setTextFormat(Qt::PlainText);
    m_wndCaption.setFont(look::LookFont("Tahoma", kFontHeight, true));
    m_wndCaption.resize(Units(20, 42, 60, 8).size().expandedTo(QSize(100, 16)));

    PlaceTabLabels();
    resize(kWidth, kCollapsedHeight);
}

CViewOptionsPanelBase::~CViewOptionsPanelBase()
{
    // The members go after this body, the find box before the tabs; the
    // events of their going must not reach the filter, which asks the find
    // box about every event.
    for (QObject* pObject :
         std::initializer_list<QObject*> {&m_wndLeftTab, &m_wndRightTab, &m_cboFind, m_cboFind.lineEdit(),
                                          m_cboFind.view(), m_cboFind.view()->viewport()})
        pObject->removeEventFilter(this);
}

QRect CViewOptionsPanelBase::Units(int x, int y, int cx, int cy)
{
    return look::DialogUnits(x, y, cx, cy);
}

void CViewOptionsPanelBase::PlaceOption(QAbstractButton& button, int x, int y, int nLabelUnits)
{
    const QRect rc = Units(x, y, 13 + nLabelUnits, 8);
    // The box and its label are one control: a click on either toggles it,
    // and screen readers read the label as its name.
    button.setGeometry(rc.x(), rc.y(), rc.width(), std::max(rc.height(), 16));
    button.setFocusPolicy(Qt::TabFocus);
}

QLabel* CViewOptionsPanelBase::AddLabel(const QString& strText, int x, int y, int cx, int cy)
{
    auto* pLabel = new QLabel(strText, this);
    pLabel->setTextFormat(Qt::PlainText);
    const QRect rc = Units(x, y, cx, cy);
    pLabel->setGeometry(rc.x(), rc.y(), std::max(rc.width(), pLabel->sizeHint().width()), std::max(rc.height(), 16));
    return pLabel;
}

CViewOptionsPanelBase::TabPlace CViewOptionsPanelBase::Tab(int nIndex) const
{
    auto* pSelf = const_cast<CViewOptionsPanelBase*>(this);
    const int w = m_nTabWidth;
    if (nIndex == 0)
        return {m_nLeftId, 0, w, 1, &pSelf->m_wndLeftTab};
    return {m_nRightId, w - 2, 2 * w, w + 1, &pSelf->m_wndRightTab};
}

QRect CViewOptionsPanelBase::TabRect(int nId) const
{
    const TabPlace tab = Tab(nId == m_nLeftId ? 0 : 1);
    return QRect(QPoint(tab.nLeft, 8), QPoint(tab.nRight - 1, 27));
}

void CViewOptionsPanelBase::PlaceTabLabels()
{
    for (int i = 0; i < 2; ++i) {
        const TabPlace tab = Tab(i);
        tab.pLabel->setGeometry(tab.nLabelX, tab.nId == m_nSelectedTab ? 11 : 13, m_nTabWidth - 3, 15);
    }
}

void CViewOptionsPanelBase::SetItemOptions(ItemOptions options)
{
    m_itemOptions = std::move(options);
    const ItemOptions& items = m_itemOptions;
    AddLabel("Titles", 7, 60, 18, 8);
    PlaceOption(*items.pNames, 14, 70);
    PlaceOption(*items.pAddresses, 14, 80);
    AddLabel("Display", 7, 95, 24, 8);
    int y = 105;
    for (const ItemFilter& filter : items.arrFilters) {
        PlaceOption(*filter.pBox, 14, y);
        y += 10;
        connect(filter.pBox, &QAbstractButton::clicked, this,
                [this, filter] { OnItemOption(false, filter.pOption, filter.pBox->isChecked()); });
    }
    PlaceOption(*items.pSave, 7, 170, 88);
    for (QRadioButton* pRadio : {items.pNames, items.pAddresses}) {
        connect(pRadio, &QAbstractButton::clicked, this,
                [this] { OnItemOption(true, &CViewerSettings::m_bViewNames, m_itemOptions.pNames->isChecked()); });
    }
}

void CViewOptionsPanelBase::LoadItemOptions()
{
    const ItemOptions& items = m_itemOptions;
    if (!items.fnStore)
        return;
    const CViewerSettings& settings = items.fnStore().Settings();
    (settings.m_bViewNames ? *items.pNames : *items.pAddresses).setChecked(true);
    for (const ItemFilter& filter : items.arrFilters)
        filter.pBox->setChecked(settings.*filter.pOption != 0);
    items.pSave->setChecked(true);
}

void CViewOptionsPanelBase::OnItemOption(bool bTitles, int32_t CViewerSettings::*pOption, bool bChecked)
{
    CViewerSettingsStore& store = m_itemOptions.fnStore();
    store.Edit().*pOption = bChecked ? 1 : 0;
    // Unsaved changes last until the viewer ends.
    if (m_itemOptions.pSave->isChecked())
        store.SaveLocalSettings();
    m_itemOptions.fnApply(bTitles);
}

void CViewOptionsPanelBase::SelectTab(int nId)
{
    m_nSelectedTab = nId;
    if (m_nHoverTab == nId)
        m_nHoverTab = 0;
    PlaceTabLabels();
    update(TabStripRect());
}

QString CViewOptionsPanelBase::FindText() const
{
    return m_cboFind.currentText();
}

void CViewOptionsPanelBase::HoverTab(int nId, bool bInside)
{
    if (bInside) {
        if (m_nHoverTab == nId || m_nSelectedTab == nId)
            return;
        m_nHoverTab = nId;
    } else if (m_nHoverTab == nId) {
        m_nHoverTab = 0;
    } else {
        return;
    }
    update(TabRect(nId));
}

void CViewOptionsPanelBase::SetExpanded(bool bExpanded)
{
    m_bExpanded = bExpanded;
    const int nPageHeight = parentWidget() ? parentWidget()->height() : 0;
    setGeometry(kLeft, kTop, kWidth, bExpanded ? ExpandedHeight(nPageHeight) : kCollapsedHeight);
    // The options below the caption row show only while expanded: with a
    // small font the first of them starts inside the collapsed height.
    for (QWidget* pChild : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (pChild != &m_wndLeftTab && pChild != &m_wndRightTab && pChild != &m_cboFind && pChild != &m_wndExpand
            && pChild != &m_wndCaption)
            pChild->setVisible(bExpanded);
    }
    m_wndExpand.setPixmap(m_arrExpand[bExpanded ? 1 : 0]);
    m_wndExpand.setAccessibleName(bExpanded ? "Collapse View Options" : "Expand View Options");
    emit expandToggled(bExpanded);
}

void CViewOptionsPanelBase::OnExpand()
{
    if (QWidget* pPage = parentWidget())
        pPage->update(QRect(QPoint(20, 150), QPoint(199, pPage->height() - 21)));
    SetExpanded(!m_bExpanded);
}

void CViewOptionsPanelBase::OnEditChange(const QString& strText)
{
    QLineEdit* pEdit = m_cboFind.lineEdit();
    QAbstractItemView* pView = m_cboFind.view();
    const bool bDropped = pView->isVisible();
    if (!strText.isEmpty() && !bDropped) {
        // Dropping the list picks no entry and would replace the text: the
        // text goes back with the caret after it, nothing selected.
        m_cboFind.setCurrentIndex(-1);
        m_cboFind.showPopup();
        pView->setCurrentIndex({});
        pEdit->setText(strText);
        pEdit->setCursorPosition(int(strText.size()));
        pEdit->deselect();
        unsetCursor();
        SelectTypedEntry(strText);
    } else if (strText.isEmpty() && bDropped) {
        m_cboFind.hidePopup();
    } else if (bDropped) {
        SelectTypedEntry(strText);
    }
}

void CViewOptionsPanelBase::SelectTypedEntry(const QString& strText)
{
    // The dropped list stands on the first entry that begins with the
    // typed text, selected, so Enter picks it; the box keeps the typed text.
    QAbstractItemView* pView = m_cboFind.view();
    QItemSelectionModel* pSelection = pView->selectionModel();
    const int nRow = m_findFeed.RowStartingWith(strText);
    if (nRow < 0) {
        pSelection->clear();
        return;
    }
    const QModelIndex index = m_cboFind.model()->index(nRow, m_cboFind.modelColumn());
    pSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    pView->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void CViewOptionsPanelBase::Choose(const QString& strText)
{
    if (m_cboFind.view()->isVisible())
        m_cboFind.hidePopup();
    if (m_cboFind.currentText() != strText)
        m_cboFind.lineEdit()->setText(strText);
    emit findChosen(strText);
}

void CViewOptionsPanelBase::OnDefaultButton()
{
    Choose(m_cboFind.currentText());
}

void CViewOptionsPanelBase::OnEnter()
{
    // On the dropped list, Enter picks the entry the list stands on
    // (selected: the one the typing led to or the user moved to), else it
    // takes the text.
    QAbstractItemView* pView = m_cboFind.view();
    const QModelIndex current = pView->currentIndex();
    if (pView->isVisible() && current.isValid() && pView->selectionModel()->isSelected(current)) {
        // The combo stands on the entry, as after a click on it.
        m_cboFind.setCurrentIndex(current.row());
        Choose(m_cboFind.itemText(current.row()));
    } else
        OnDefaultButton();
}

void CViewOptionsPanelBase::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    if (pEvent->spontaneous())
        return;
    // Every show starts collapsed with nothing chosen in the combo.
    m_cboFind.setCurrentIndex(-1);
    m_cboFind.clearEditText();
    SetExpanded(false);
    LoadItemOptions();
    OnShowPanel();
}

void CViewOptionsPanelBase::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    m_wndExpand.move(10, 70);
    m_wndCaption.move(30, 70);
    m_cboFind.setGeometry(0, 30, kWidth, 20);
}

void CViewOptionsPanelBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The caption row's frame, open at the bottom and on the right.
    PaintRegion(painter, 0, 60, 165, 90, 6, Qt::white, true);
    painter.fillRect(QRect(QPoint(0, 85), QPoint(164, 89)), Qt::white);
    painter.fillRect(QRect(QPoint(160, 60), QPoint(164, 89)), Qt::white);
    const TabPlace left = Tab(0);
    const TabPlace right = Tab(1);
    const ViewCaptionTab arrTabs[] = {{left.nId, left.nLeft, left.nRight}, {right.nId, right.nLeft, right.nRight}};
    PaintTabs(painter, arrTabs, m_nSelectedTab, m_nHoverTab, 8, 1);
}

bool CViewOptionsPanelBase::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    if ((pWatched == &m_wndLeftTab || pWatched == &m_wndRightTab) && (type == QEvent::Enter || type == QEvent::Leave)) {
        HoverTab(pWatched == &m_wndLeftTab ? m_nLeftId : m_nRightId, type == QEvent::Enter);
        return false;
    }
    QAbstractItemView* pView = m_cboFind.view();
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const bool bEnter = pKey->key() == Qt::Key_Return || pKey->key() == Qt::Key_Enter;
        if (bEnter && (pWatched == &m_cboFind || pWatched == m_cboFind.lineEdit() || pWatched == pView)) {
            // Held back from the shortcut check (where the dropped list
            // would pick its entry, the key then going on to the box): the
            // key itself chooses, once.
            if (type == QEvent::ShortcutOverride) {
                pKey->accept();
                return true;
            }
            OnEnter();
            return true;
        }
    }
    if (pWatched == &m_cboFind && !pView->isVisible()) {
        // Arrows and the wheel on the closed box would step through the
        // entries, each step a choice: the arrows open the list instead.
        if (type == QEvent::Wheel)
            return true;
        if (type == QEvent::KeyPress) {
            const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
            if (nKey == Qt::Key_Up || nKey == Qt::Key_Down || nKey == Qt::Key_PageUp || nKey == Qt::Key_PageDown) {
                const QString strText = m_cboFind.currentText();
                m_cboFind.showPopup();
                if (m_cboFind.currentText() != strText)
                    m_cboFind.lineEdit()->setText(strText);
                return true;
            }
        }
    }
    if (pWatched == pView->viewport() && type == QEvent::ToolTip) {
        // The entry's full text under the pointer, as plain text.
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        const QModelIndex index = pView->indexAt(pHelp->pos());
        QString strTip;
        if (index.isValid()) {
            strTip = index.data(Qt::ToolTipRole).toString();
            if (strTip.isEmpty())
                strTip = index.data(Qt::DisplayRole).toString();
        }
        if (strTip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(pHelp->globalPos(), PlainToolTip(strTip), pView->viewport(), pView->visualRect(index));
        return true;
    }
    if (pWatched == pView && type == QEvent::KeyPress) {
        // While the list is down the typing goes on in the box.
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        const int nKey = pKey->key();
        const bool bNavigation = nKey == Qt::Key_Up || nKey == Qt::Key_Down || nKey == Qt::Key_PageUp
            || nKey == Qt::Key_PageDown || nKey == Qt::Key_Escape || nKey == Qt::Key_Tab || nKey == Qt::Key_Backtab
            || nKey == Qt::Key_F4;
        if (!bNavigation
            && (!pKey->text().isEmpty() || nKey == Qt::Key_Backspace || nKey == Qt::Key_Delete || nKey == Qt::Key_Left
                || nKey == Qt::Key_Right || nKey == Qt::Key_Home || nKey == Qt::Key_End)) {
            QKeyEvent copy(pKey->type(), nKey, pKey->modifiers(), pKey->text(), pKey->isAutoRepeat(),
                           ushort(pKey->count()));
            QCoreApplication::sendEvent(m_cboFind.lineEdit(), &copy);
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
