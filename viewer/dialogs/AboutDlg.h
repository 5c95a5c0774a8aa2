#pragma once
// The About box: the maker's notice, the system's information (version,
// folders, the selected server) and a link to the maker's home page.
#include "viewer/widgets/LinkLabel.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <functional>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // strInformation: the text of the information field.
    explicit CAboutDlg(const QString& strInformation, QWidget* pParent = nullptr);

    static QUrl HomePage();
    QPlainTextEdit m_edtInformation;
    QPlainTextEdit m_edtNotice;
    CLinkLabel m_ctlWebLink;
    // Opens a page in the desktop's browser. Tests replace it.
    std::function<bool(const QUrl&)> m_fnOpenUrl;

    void OnWebLink();

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QLabel m_ctlIcon;
    QLabel m_stcNotice;
    QLabel m_stcInformation;
    QPushButton m_btnOk;
};
