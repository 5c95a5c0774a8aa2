/*
 * Runs a blocking service request on a thread of its own and brings the outcome back to the GUI
 * thread as queued calls on the application object. The owner is held in a QPointer that is tested
 * on the GUI thread just before use, so a widget destroyed meanwhile gets no message and no
 * callback.
 */
#include "viewer/ServiceTask.h"

#include "viewer/core/hub/DataHub.h"
#include "viewer/core/service/ServiceControl.h"
#include "viewer/resources/StringTable.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>

// Being remote outranks the kind of request: a failed start on a remote server gives the remote
// text, not the start text.
unsigned ServiceFailureText(ServiceRequest request, bool bRemote)
{
    if (bRemote)
        return IDS_REMOTE_SERVICE;
    switch (request) {
    case ServiceRequest::Start:
        return IDS_START_FAILED;
    case ServiceRequest::Stop:
        return IDS_STOP_FAILED;
    case ServiceRequest::ScanNow:
        break;
    }
    return IDS_SCAN_NOW_FAILED;
}

void RunServiceRequest(std::shared_ptr<CServiceControl> pControl, ServiceRequest request, QWidget* pParent,
                       CDataHub* pHub, std::function<void()> fnStarted, std::function<void(bool)> fnDone)
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    QPointer<QWidget> pOwner(pParent);
    // Runs fn on the GUI thread while the owner lives.
    auto OnGuiThread = [pOwner](std::function<void()> fn) {
        QMetaObject::invokeMethod(
            qApp,
            [pOwner, fn = std::move(fn)] {
                if (pOwner)
                    fn();
            },
            Qt::QueuedConnection);
    };
    // The copies captured here keep the control alive until the request has ended. The hub is a
    // bare pointer, so it must outlive the thread.
    QThread* pThread = QThread::create([=] {
        bool bDone = false;
        switch (request) {
        case ServiceRequest::Start:
            bDone = pControl->StartServer();
            break;
        case ServiceRequest::Stop:
            bDone = pControl->StopServer();
            break;
        case ServiceRequest::ScanNow:
            // Without a hub the scan is not tried and counts as failed.
            bDone = pHub && pControl->RunScanNow(*pHub, [&] {
                if (fnStarted)
                    OnGuiThread(fnStarted);
            });
            break;
        }
        const bool bRemote = pControl->IsRemote();
        QMetaObject::invokeMethod(
            qApp,
            [=] {
                // Comes before the owner test: the cursor belongs to the whole application and
                // must be restored even when the owner is gone.
                QGuiApplication::restoreOverrideCursor();
                if (!pOwner)
                    return;
                if (!bDone) {
                    auto* pBox =
                        new QMessageBox(QMessageBox::Information, "Zandrel",
                                        QString::fromStdString(LoadString(ServiceFailureText(request, bRemote))),
                                        QMessageBox::Ok, pOwner);
                    pBox->setAttribute(Qt::WA_DeleteOnClose);
                    pBox->open();
                }
                // The box above does not block, so the completion runs while the message is still
                // open.
                if (fnDone)
                    fnDone(bDone);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(pThread, &QThread::finished, pThread, &QObject::deleteLater);
    pThread->start();
}
