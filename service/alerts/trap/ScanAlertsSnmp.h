#pragma once
// The SNMP trap alert channel: the channel loop of CScanAlertsChannel over the
// trap queue; Deliver serves the destinations that accept each alert.
#include "service/alerts/common/ScanAlertsChannel.h"

class CScanAlertsSnmp : public CScanAlertsChannel {
public:
    CScanAlertsSnmp()
        : CScanAlertsChannel(AlertChannel::Trap)
    {
    }

protected:
    // A datagram an alert: a backlog goes out at up to this many a second.
    size_t AlertsPerPass() const override { return kDatagramAlertsPerPass; }
    void Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                 const std::vector<AlertDestinationEntry>& arrDestinations) override;
};
