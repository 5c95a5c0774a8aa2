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
    void Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                 const std::vector<AlertDestinationEntry>& arrDestinations) override;
};
