#pragma once
// The uplink and downlink resolver: every ten seconds, for the whole life of
// the service, one pass copies the devices, ports, nodes and routes, resolves
// the links between the devices (CDownlinkResolver) and writes each device's
// uplink and downlink port keys. A link refused because it would make a
// device its own ancestor is logged when it is first refused.
#include <chrono>
#include <string>
#include <unordered_set>

#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

struct DownlinkInput;

class CScanDownlinksThread : public CServiceThread {
public:
    // The pause between devices while a pass resolves.
    std::chrono::milliseconds m_pause {1};

    // One pass with the settings in force.
    void RunPass();

protected:
    void Run() override;

private:
    // Copies what the resolver reads, under the database lock.
    void TakeInput(DownlinkInput& input);

    std::unordered_set<std::string> m_setRefused; // refused in the last pass: logged already
    size_t m_nInputTexts = 0;                     // the bytes of the input's texts in the last pass
    size_t m_nInputPorts = 0;                     // the ports copied in the last pass
};
