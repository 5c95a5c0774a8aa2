#pragma once
// What the main view asks of the alerts list page, a page of the reports
// area below this library: which alerts (state or threshold) its next
// showing lists, and a new fill when the hub took new alerts. The page
// itself is made by the viewer's areas (ViewerAreas).
#include <QWidget>

class CAlertsPage : public QWidget {
public:
    using QWidget::QWidget;

    // ID_STATE_ALERTS or ID_THRESHOLD_ALERTS: the alerts the next showing
    // lists.
    virtual void SetPageMode(unsigned nCommand) = 0;
    // The hub took new alerts: a shown page fills its list again, keeping
    // the selected rows, the sort and the scroll place; a hidden one (or
    // one showing an archive) waits for its next showing.
    virtual void RefillShownList() = 0;
};
