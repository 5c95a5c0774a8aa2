#pragma once
// The page that edits one column of a user-defined report: source, field,
// condition and value (a date and a time for the six date fields), width
// and visibility. While the user browses the source and field lists the
// page shows each entry's description. Apply writes the column into the
// editor's working list: appended for a new column, in place otherwise.
#include "viewer/core/config/ReportItem.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class QTextEdit;
class QTimeEdit;

class CReportProperty : public QWidget {
public:
    // nIndex -1: a new column; else the index of the column in the list.
    CReportProperty(std::vector<CReportPropertyItem>* pProperties, int nIndex, QWidget* pParent = nullptr);

    void OnSourceChanged();
    void OnFieldChanged();
    void OnConditionChanged();
    // Shows the description of a source (bField false) or of a field of
    // the chosen source by its place in its list; nothing for another.
    void ShowDescription(bool bField, int nIndex);
    void Apply(); // OK

    // Whether the date and time pickers stand in for the value field.
    bool ShowsPickers() const;

    QComboBox* m_pSource;
    QComboBox* m_pField;
    QComboBox* m_pCondition;
    QLineEdit* m_pValue;
    QDateEdit* m_pDate;
    QTimeEdit* m_pTime;
    QSpinBox* m_pWidth;
    QCheckBox* m_pVisible;
    QTextEdit* m_pDescription;

private:
    // The constructor's steps, in this order: the controls, their layout,
    // the source and condition lists, the column edited (none for a new
    // one), and the signals.
    void CreateControls();
    void LayOutControls();
    void FillLists();
    void ShowColumn();
    void ConnectControls();
    static void SelectData(QComboBox& box, int nId);
    // A new column's width: what its field's values need, until the user
    // sets one.
    void SetDefaultWidth();

    std::vector<CReportPropertyItem>* m_pProperties;
    int m_nIndex;
    bool m_bWidthChosen = false;
    bool m_bSettingWidth = false;
};
