#pragma once
// The name scanner: on every pass it looks up the DNS name of each device's
// preferred address and of each node's address, and stores any name found in
// the device's m_strName or the node's m_strNodeName. A failed look-up never
// clears a name found earlier.
#include <string>

#include "service/core/Collections.h"
#include "service/core/ServiceThread.h"

class CZandrelDoc;

class CScanNamesThread : public CServiceThread {
public:
    // One pass over the devices and the nodes.
    void ScanOnce(const CZandrelDoc& doc);

    // The address of a device to look up: with several addresses (";") its
    // preferred address, else the first; one address is used whole.
    static std::string DeviceAddress(const CDbItem& device, const CZandrelDoc& doc);
    // The address of a node to look up: its text cut before the first ";",
    // then before the first "(".
    static std::string NodeAddress(const std::string& strNodeIp);

protected:
    void Run() override;
};
