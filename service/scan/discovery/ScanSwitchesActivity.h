#pragma once
// Switch availability: every pass probes every address of every managed
// device, in up to (retries + 5) rounds with growing waits. A device is up
// when any of its addresses answered in any round and down when none did;
// its availability figures follow, addresses it no longer answers on while
// it answers on another are dropped, and changes raise "Device State"
// alerts. The device exclusion lists are enforced on known devices here.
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
    void ProbeRound(const CZandrelDoc& doc, int nRound, AddressMap& mapPending, DeviceMap& mapAnswered);
    void Conclude(const CZandrelDoc& doc, const AddressMap& mapPending, const DeviceMap& mapAnswered);
};
