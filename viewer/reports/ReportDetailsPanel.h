#pragma once
// The details beside the reports list: the title "Report Details", a
// read-only text (the selected report's name and description, or the
// page's help without a selection) and, with a selection only, the
// actions of the page's mode. Names and descriptions are plain text.
#include <QWidget>

#include <string>

class CLinkLabel;
class QLabel;
class QTextEdit;

class CReportDetailsPanel : public QWidget {
public:
    // bUser: the user-defined reports' actions (view, edit, remove); else
    // the built-in reports' (view).
    CReportDetailsPanel(bool bUser, QWidget* pParent);

    // The help text on white, no actions.
    void ShowHelp();
    // The name bold, then (when there is a description, or always for the
    // built-in reports) an empty line, "Description: " bold and the
    // description; the selection colour and the actions.
    void ShowReport(const std::string& strName, const std::string& strDescription);

    QTextEdit* m_pText;
    QWidget* m_pActions;
    CLinkLabel* m_pView;
    CLinkLabel* m_pEdit = nullptr;   // user-defined reports only
    CLinkLabel* m_pRemove = nullptr; // user-defined reports only

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void SetSelection(bool bSelection);

    bool m_bUser;
    bool m_bSelection = false;
    QLabel* m_pTitle;
};
