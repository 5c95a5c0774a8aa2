#include "viewer/MainFrame.h"

#include <QShowEvent>

CMainFrame::CMainFrame(QWidget* pParent) : QMainWindow(pParent)
{
    setWindowTitle("Zandrel");
    resize(1024, 720);
}

void CMainFrame::Reveal()
{
    showNormal();
    raise();
    activateWindow();
}

void CMainFrame::SetDocumentTitle(const QString& strTitle)
{
    setWindowTitle("Zandrel - " + strTitle);
}

void CMainFrame::showEvent(QShowEvent* pEvent)
{
    QMainWindow::showEvent(pEvent);
    if (!pEvent->spontaneous())
        emit shown();
}
