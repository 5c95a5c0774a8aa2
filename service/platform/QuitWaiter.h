#pragma once
// The service thread's "message loop": it waits until SIGTERM, SIGINT or a
// posted quit (the stop control code) arrives.
//
// BlockStopSignals() must run in the main thread before any other thread is
// created, so that every thread inherits the blocked mask and the signals are
// only ever taken here, through a signalfd.

namespace zsig {

void BlockStopSignals();

class CQuitWaiter {
public:
    CQuitWaiter();
    ~CQuitWaiter();
    CQuitWaiter(const CQuitWaiter&) = delete;
    CQuitWaiter& operator=(const CQuitWaiter&) = delete;

    // Posts the quit message (thread-safe, async-signal-safe).
    void PostQuit();
    // Waits until a stop signal or PostQuit; returns the signal number, or 0
    // for a posted quit.
    int Wait();

private:
    int m_nSignalFd = -1;
    int m_nEventFd = -1;
};

} // namespace zsig
