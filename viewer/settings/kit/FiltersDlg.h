#pragma once
// What the two "Set Filters" dialogs share: the "Filter properties" box a
// subclass fills, "Add", the "Included filters" list of two columns with
// "Remove filter" under it, and OK / Cancel. OK writes the filter text into
// the page's map under the key, or takes the key out when the text is
// empty; Cancel leaves the map as it was.
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>

#include <map>
#include <string>

class CLinkLabel;
class QGroupBox;

using DestinationMap = std::map<std::string, std::string>;

class CFiltersDlg : public QDialog {
    Q_OBJECT
public:
    QPushButton* m_pAdd = nullptr;     // 1040
    QTreeWidget* m_pFilters = nullptr; // 1039
    CLinkLabel* m_pRemove = nullptr;   // 1042

protected:
    CFiltersDlg(std::string strKey, DestinationMap& mapFilters, QWidget* pParent);

    // Makes "Add" (called strAdd, off until UpdateAdd says), the list with
    // the two column titles and "Remove filter". A subclass calls it after
    // making its inputs, so that Tab goes from them to "Add".
    void MakeList(const QString& strAdd, unsigned nFirstColumn, unsigned nSecondColumn);
    // Lays out pProperties above the list and the OK / Cancel buttons.
    void LayOut(QGroupBox* pProperties);
    // The filter text stored under the key; empty when there is none.
    std::string Stored() const;
    // Stores strFilter under the key (takes the key out when it is empty)
    // and closes.
    void Store(const std::string& strFilter);

private:
    std::string m_strKey;
    DestinationMap* m_pmapFilters;
};
