#pragma once
// One request to the selected server's service, run off the GUI thread: a
// busy cursor while it waits (up to a minute), then, on the GUI thread, the
// message of a failure and the caller's completion. A remote server's
// service is never acted on: the message says so plainly.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CDataHub;
class CServiceControl;

enum class ServiceRequest {
    Start,   // failure: 20001
    Stop,    // failure: 20002
    ScanNow, // failure: 20010; success empties the hub
};

// The message of a failed request: the remote text for a remote server.
unsigned ServiceFailureText(ServiceRequest request, bool bRemote);

// Starts the request and returns at once. fnStarted (scan now: the service
// is known to run) and fnDone (the result) run on the GUI thread; the
// failure message is shown with pParent as its parent, and nothing is shown
// or called back when pParent has gone by then. pHub is needed for ScanNow.
void RunServiceRequest(std::shared_ptr<CServiceControl> pControl, ServiceRequest request, QWidget* pParent,
                       CDataHub* pHub, std::function<void()> fnStarted, std::function<void(bool)> fnDone);
