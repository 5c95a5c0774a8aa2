#pragma once
// One way of reaching the monitoring service of this machine: asking its
// state, asking it to start and asking it to stop. Each request returns at
// once or after the service manager's own job; waiting for the state is the
// caller's (CServiceControl).
class IServiceBackend {
public:
    virtual ~IServiceBackend() = default;

    // 1 running, 0 installed but not running (or still starting), -1 not
    // readable: no such service, or this user may not ask.
    virtual int State() = 0;
    // The service has stopped: not merely "not running", which a service
    // still starting also is, and which must not end a stop's wait.
    virtual bool IsStopped() { return State() == 0; }
    virtual void RequestStart() = 0;
    virtual void RequestStop() = 0;
};
