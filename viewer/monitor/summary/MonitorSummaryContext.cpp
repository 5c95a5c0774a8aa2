/*
 * Gives the summary page and its panels one place to check rights, show an HTML page and report an
 * error. Each display call prefers the callback supplied by the application and otherwise opens a
 * plain Qt dialog.
 */
#include "viewer/monitor/summary/MonitorSummaryContext.h"

#include "viewer/core/hub/DataHub.h"
#include "viewer/core/identity/UserPermissions.h"
#include "viewer/resources/StringTable.h"

#include <QDialog>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

bool MonitorSummaryContext::IsPermitted(unsigned nToken) const
{
    const std::shared_ptr<const CZandrelDoc> pDoc = hub.CopySettings();
    if (pDoc->m_arrAccessUsers.empty())
        return true;
    // An unset callback counts as no tokens at all. The leading :: below is needed because this
    // method's own name hides the free function.
    const std::string strPermissions = fnPermissions ? fnPermissions() : std::string();
    return ::IsPermitted(pDoc->m_arrAccessUsers, strPermissions, LoadString(nToken));
}

void MonitorSummaryContext::ShowPage(const QString& strTitle, const std::string& strHtml) const
{
    if (fnShowPage) {
        fnShowPage(strTitle, strHtml);
        return;
    }
    // The dialog lives on the stack and exec() blocks until it closes; the layout and browser go
    // with it as its children.
    QDialog dlg;
    dlg.setWindowTitle(strTitle);
    auto* pLayout = new QVBoxLayout(&dlg);
    auto* pBrowser = new QTextBrowser(&dlg);
    pBrowser->setOpenLinks(false);
    pBrowser->setHtml(QString::fromStdString(strHtml));
    pLayout->addWidget(pBrowser);
    dlg.resize(480, 600);
    dlg.exec();
}

void MonitorSummaryContext::ShowError(unsigned nText) const
{
    if (fnError)
        fnError(nText);
    else
        QMessageBox::critical(nullptr, "Zandrel", QString::fromStdString(LoadString(nText)));
}
