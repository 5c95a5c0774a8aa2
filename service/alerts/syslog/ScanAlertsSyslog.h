#pragma once
// The syslog alert channel: the channel loop of CScanAlertsChannel over the
// syslog queue; Deliver serves the destinations that accept each alert.
#include "service/alerts/common/ScanAlertsChannel.h"

class CScanAlertsSyslog : public CScanAlertsChannel {
public:
    CScanAlertsSyslog()
        : CScanAlertsChannel(AlertChannel::Syslog)
    {
    }

protected:
    // A datagram an alert: a backlog goes out at up to this many a second.
    size_t AlertsPerPass() const override { return kDatagramAlertsPerPass; }
    void Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                 const std::vector<AlertDestinationEntry>& arrDestinations) override;
};
