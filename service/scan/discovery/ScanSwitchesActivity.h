#pragma once
// Switch availability: every pass probes every address of every managed
// device, in up to (retries + 5) rounds with growing waits. A device is up
// when any of its addresses answered in any round and down when none did;
// its availability figures follow, addresses it no longer answers on while
// it answers on another are dropped, and changes raise "Device State"
// alerts. The device exclusion lists are enforced on known devices here.
//
// Each round reads the settings in force, so a change reaches the next
// round. Round r waits time-out x r x 5 ms for answers, unless the waits of
// the retries + 5 rounds would add up to more than kPassWaitBudget: then
// every round's wait is scaled by the same factor to fit it (they still grow
// with the round number), and no pass waits longer in all (a settings change
// within the pass cannot stretch it). Retries count as 0 to 100, the range
// of the settings field. So a switch that answered just before it went
// silent is reported down at the end of the next pass: within two passes'
// waits and the 10 s between passes, about 8 minutes and 10 seconds, plus
// 1 ms per probe. With the first-run values (1000 ms, 1 retry) the six
// rounds wait 5, 10, ... 30 s, 105 s in all, unscaled.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "service/core/ServiceThread.h"
#include "service/scan/discovery/SwitchProber.h"

class CDbItem;
class CZandrelDoc;

class CScanSwitchesActivity : public CServiceThread {
public:
    // One whole pass with the settings in force.
    void RunPass();

    // The probes; tests point them at their own agents.
    CSwitchProber m_prober;

    // The most the waits of one pass's rounds add up to.
    static constexpr std::chrono::milliseconds kPassWaitBudget {240000};
    // The number of rounds for the retries setting.
    static int RoundCount(int nRetries);
    // The wait after the probes of round nRound (from 1) for the time-out
    // (ms) and retries settings, before the pass's budget is applied.
    static std::chrono::milliseconds RoundWait(int nTimeout, int nRetries, int nRound);

protected:
    void Run() override;

private:
    using AddressMap = std::map<std::string, CDbItem*>; // address to device, not yet heard from
    struct Answer {
        CDbItem* pDevice = nullptr;
        int64_t nSeen = 0; // when its latest answer of the pass came
    };
    using DeviceMap = std::map<std::string, Answer>; // MAC to device that answered

    void SelectAddresses(const CZandrelDoc& doc, AddressMap& mapPending);
    void ProbeRound(const CZandrelDoc& doc, std::chrono::milliseconds wait, AddressMap& mapPending,
                    DeviceMap& mapAnswered);
    void Conclude(const CZandrelDoc& doc, const AddressMap& mapPending, const DeviceMap& mapAnswered);
};
