#pragma once
// The information window: one HTML page in a browser view under the green
// caption band, with Print and Export (and Device Web and Telnet Device
// when the page is about one device or node). The page and the two chart
// scripts it loads by relative name are written into a private folder of
// this window (0700, files created new, never through a link), which is
// removed when the window closes. The page cannot reach remote URLs.
#include "viewer/widgets/LinkLabel.h"
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPrinter;
class QPushButton;
class QTemporaryDir;
class QWebEngineProfile;
class QWebEngineView;

class CInformationDlg : public QDialog {
public:
    CInformationDlg(const QString& strTitle, const std::string& strHtml, const std::string& strWebAddress,
                    const std::string& strTelnetAddress, QWidget* pParent = nullptr);
    ~CInformationDlg() override;

    // The folder the page lies in; empty once the window has closed (or
    // when it could not be made).
    QString PageFolder() const;
    QWebEngineView& View() { return *m_pView; }

    // The page's text as the browser shows it, its lines as rows and the
    // cells of its tables (and the texts between "[sep]" markers) as cells,
    // in the report window's cell rules and separator of the chosen file
    // kind ("," for CSV, TAB for text), written by the report window's save
    // rules; done gets 0 or an errno value.
    void ExportTo(const QString& strPath, const QString& strChosenFilter, std::function<void(int)> done);

    // Opens the window (window-modal, as open() does) once its page has
    // loaded, or failed to, so that it never stands on screen undrawn while
    // the browser engine starts; at once when there is no page to load.
    // fnOpened runs when it is open.
    void OpenWhenLoaded(std::function<void()> fnOpened);

    void done(int nResult) override;

    // The environment the browser engine needs, set before the application
    // object is made: as root its sandbox cannot start.
    static void PrepareEnvironment();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    bool WritePage();
    void OnPrint();
    void OnExport();
    void LayOut();

    std::string m_strHtml, m_strWebAddress, m_strTelnetAddress;
    bool m_bLoading = false; // the page is being loaded
    std::unique_ptr<QTemporaryDir> m_pFolder;
    std::unique_ptr<QPrinter> m_pPrinter; // alive while the view prints
    QWebEngineProfile* m_pProfile;
    QWebEngineView* m_pView;
    QLabel* m_pTitle;
    CLinkLabel* m_pPrint;
    CLinkLabel* m_pExport;
    CLinkLabel* m_pWeb;
    CLinkLabel* m_pTelnet;
    QPushButton* m_pClose;
};
