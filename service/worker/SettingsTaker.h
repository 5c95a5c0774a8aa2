#pragma once
// Takes the settings for code 135 on a thread of its own, one take at a
// time, so that the control channel's thread goes on answering the other
// codes (root's among them) however long a take is: a file of some MiB is
// read and parsed whole.
//
// A code 135 that comes while a take runs does not start another: it joins
// the take that runs and is answered with that take's status when it ends,
// unless a new hand-off lies waiting then. That hand-off came after the
// take that runs took its own (or found none): a take may not answer for
// it, so the code joins the next take, which every such code shares. At
// most one take runs and one waits, however many codes come.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CSettingsTaker {
public:
    // Gets the status of its code.
    using Answer = std::function<void(uint32_t nStatus)>;
    // fnTake takes the settings once and returns the status of every code
    // it answers; it runs on the taker's thread.
    explicit CSettingsTaker(std::function<uint32_t()> fnTake);
    ~CSettingsTaker();
    CSettingsTaker(const CSettingsTaker&) = delete;
    CSettingsTaker& operator=(const CSettingsTaker&) = delete;

    // One code 135; bNewHandoff: a hand-off lies waiting now. fnAnswer is
    // called on the taker's thread once the take that answers it has ended.
    void Request(bool bNewHandoff, Answer fnAnswer);
    // Ends the thread once the take that runs has ended; codes that wait
    // for a take not begun are left unanswered (the channel closes them).
    void Stop();
    // Takes begun so far.
    size_t Takes() const;

private:
    void Run();

    std::function<uint32_t()> m_fnTake;
    mutable std::mutex m_cs;
    std::condition_variable m_cvWork;
    bool m_bTaking = false;          // a take runs, or is about to
    std::vector<Answer> m_arrTaking; // answered by the take that runs
    std::vector<Answer> m_arrNext;   // answered by the take after it
    size_t m_nTakes = 0;
    bool m_bStop = false;
    std::thread m_thread; // made by the first code
};
