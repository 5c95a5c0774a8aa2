#pragma once
// The header above a list of the monitor page: its title, the filter the
// page applies when it fills the list, and the count of the rows shown.
// The filter menu and the user filter's pop-up set the filter through
// SetFilter; the page reads it and writes the count.
#include <QLabel>
#include <QWidget>

#include <string>

class CMonitorHeaderPanel : public QWidget {
public:
    CMonitorHeaderPanel(const QString& strTitle, unsigned nAllCommand, QWidget* pParent);

    void SetFilter(unsigned nCommand, int nField, const std::string& strValue);
    // The count as the page writes it: a decimal text, or shown "/" total.
    void SetCount(const std::string& strCount);
    QString CountText() const { return m_ctlTotal.text(); }

    unsigned m_nFilterCommand;  // the "All" command at first
    int m_nFilterField = -1;    // of the user filter; -1 after a menu filter
    std::string m_strFilterValue;

private:
    QLabel m_ctlTitle;
    QLabel m_ctlTotal;
};

// Devices: 32779 "All Devices" and the filters of the devices header; the
// user filter's fields are 0 MAC, 1 addresses, 2 name.
class CDevicesHeaderPanel : public CMonitorHeaderPanel {
public:
    explicit CDevicesHeaderPanel(QWidget* pParent);
};

// Nodes: 32808 "All Nodes" and the filters of the nodes header; the user
// filter's fields are 0 MAC, 1 address, 2 name, 3 location.
class CNodesHeaderPanel : public CMonitorHeaderPanel {
public:
    explicit CNodesHeaderPanel(QWidget* pParent);
};
