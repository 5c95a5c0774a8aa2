#pragma once
// The listener of one batch of probes: it reads the answers that arrive on
// the probe socket and keeps, each once and in order of first answer, the
// addresses they are credited to and when those answers came. The prober
// starts it before its first probe, stops it after the batch's wait, and
// reads the list only then.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class CProbeBatch;

class CScanSwitchesResponse {
public:
    CScanSwitchesResponse() = default;
    ~CScanSwitchesResponse();
    CScanSwitchesResponse(const CScanSwitchesResponse&) = delete;
    CScanSwitchesResponse& operator=(const CScanSwitchesResponse&) = delete;

    // Starts the thread; set the members first.
    void Start();
    // Clears m_bRun and waits for the thread, which ends within about a
    // fifth of a second.
    void Stop();

    std::atomic<bool> m_bRun {true};
    int m_socket = -1;                                     // the probe socket, owned by the prober
    std::vector<std::string>* m_plistResponders = nullptr; // owned by the prober
    // When set, the time of each responder's first answer, beside it in
    // m_plistResponders, by m_fnNow (the system's clock when empty).
    std::vector<int64_t>* m_plistTimes = nullptr; // owned by the prober
    std::function<int64_t()> m_fnNow;
    const CProbeBatch* m_pBatch = nullptr; // owned by the prober
    uint16_t m_nAgentPort = 161;           // answers come from this port

private:
    void Run();

    std::thread m_thread;
};
