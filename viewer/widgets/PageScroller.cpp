#include "viewer/widgets/PageScroller.h"

#include "viewer/widgets/AccessibleKit.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QLayout>

namespace {

// What a screen reader reads of the scroller: its viewport and its scroll
// bars' holders, each a child whether shown or not, so that the children
// it counted stay there while it asks for them one by one. (Qt's own
// interface of a scroll area counts only the bars shown and looks a child
// up unchecked: a bar hidden between the count and the look-up, as when
// the page is given room or its area is hidden, made the look-up read past
// the list and end the viewer.)
class CPageScrollerAccessible : public QAccessibleWidget {
public:
    explicit CPageScrollerAccessible(CPageScroller* pScroller)
        : QAccessibleWidget(pScroller, QAccessible::Client)
    {
    }
};

} // namespace

CPageScroller::CPageScroller(QWidget* pPage, QWidget* pParent)
    : QScrollArea(pParent)
{
    InstallWidgetAccessibility<CPageScroller, CPageScrollerAccessible>();
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidgetResizable(true);
    const bool bFills = pPage->autoFillBackground();
    setWidget(pPage);
    // The page paints its own background or lets its window's show
    // through, as it did outside the scroller.
    pPage->setAutoFillBackground(bFills);
    setAccessibleName(pPage->accessibleName());
    pPage->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* pNow) { OnFocusChanged(pNow); });
    UpdatePageSize();
}

QSize CPageScroller::PageSize() const
{
    const QWidget* pPage = widget();
    if (!pPage)
        return {};
    if (pPage->layout())
        return pPage->layout()->totalMinimumSize();
    const QRect rcControls = pPage->childrenRect();
    if (rcControls.isEmpty())
        return {};
    return {rcControls.right() + 1 + std::max(0, rcControls.left()),
            rcControls.bottom() + 1 + std::max(0, rcControls.top())};
}

QSize CPageScroller::sizeHint() const
{
    const QWidget* pPage = widget();
    if (!pPage)
        return QScrollArea::sizeHint();
    const int nFrame = 2 * frameWidth();
    return pPage->sizeHint().expandedTo(PageSize()) + QSize(nFrame, nFrame);
}

void CPageScroller::UpdatePageSize()
{
    QWidget* pPage = widget();
    // A page with a layout has its minimum from it; the others from their
    // controls.
    if (!pPage || pPage->layout())
        return;
    const QSize size = PageSize();
    if (pPage->minimumSize() != size)
        pPage->setMinimumSize(size);
}

bool CPageScroller::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pObject == widget()) {
        switch (pEvent->type()) {
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::LayoutRequest:
        case QEvent::Show:
            UpdatePageSize();
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(pObject, pEvent);
}

void CPageScroller::showEvent(QShowEvent* pEvent)
{
    UpdatePageSize();
    QScrollArea::showEvent(pEvent);
}

void CPageScroller::OnFocusChanged(QWidget* pNow)
{
    // Tab already scrolls to the control it reaches; a click, a mnemonic
    // or a page that sets the focus itself are followed here too.
    if (pNow && widget() && widget()->isAncestorOf(pNow) && isVisible())
        ensureWidgetVisible(pNow);
}
