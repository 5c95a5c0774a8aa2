#pragma once
// What the main view asks of the devices and nodes monitor, a page of the
// monitor area below this library: which list its next showing fills, and
// a device to select in it. The page itself is made by the viewer's areas
// (ViewerAreas).
#include <QWidget>

#include <string>

class CMonitorPage : public QWidget {
public:
    using QWidget::QWidget;

    // ID_DEVICES_MONITOR or ID_NODES_MONITOR: the list the next showing
    // fills.
    virtual void SetPageMode(unsigned nCommand) = 0;
    // The next devices fill lists every device and selects strDevice (a
    // MAC); empty: none.
    virtual void SelectOnNextShow(const std::string& strDevice) = 0;
    // The hub took new data: a shown page fills its list again, keeping the
    // selected rows and the scroll place; a hidden one waits for its next
    // showing.
    virtual void RefillShownList() = 0;
};
