#pragma once
// The user filter's pop-up of a monitor header: a frameless tool window with
// the floating pop-ups' frame and shadow, a radio button per field and the
// value box. Only "X", Escape, "Select Filter" and Enter hide it; a click
// beside it leaves it open.
#include "viewer/widgets/LinkLabel.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>
#include <vector>

class CMonitorHeaderPanel;

class CMonitorFilterDlg : public QDialog {
public:
    // A field the user filter can look at: its button's text and the
    // caption's prefix ("Mac - ").
    struct Field {
        const char* pszButton;
        const char* pszPrefix;
    };

    CMonitorFilterDlg(std::vector<Field> arrFields, QWidget* pParent);

    // A click on a field's button: the value box is emptied and focused.
    void OnFilterField();
    // "Select Filter" or Enter: hides the pop-up and, for a value that is
    // not empty, applies the user filter of the checked field to the owner.
    void OnOK();
    // The checked field's number.
    int CheckedField() const;

    QLineEdit m_edtValue;
    std::vector<std::unique_ptr<QRadioButton>> m_arrButtons;
    CLinkLabel m_ctlClose;  // "X"
    CLinkLabel m_ctlSelect; // "Select Filter"
    CMonitorHeaderPanel* m_pHeader = nullptr;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    std::vector<Field> m_arrFields;
    QLabel m_ctlTitle;
    QLabel m_ctlPrompt;
    QLabel m_ctlSelectPicture;
};

// Fields 0 MAC, 1 addresses, 2 name.
class CDeviceFilterDlg : public CMonitorFilterDlg {
public:
    explicit CDeviceFilterDlg(QWidget* pParent);
};

// Fields 0 MAC, 1 address, 2 name, 3 port location.
class CNodeFilterDlg : public CMonitorFilterDlg {
public:
    explicit CNodeFilterDlg(QWidget* pParent);
};
