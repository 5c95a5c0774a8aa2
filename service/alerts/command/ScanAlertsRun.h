#pragma once
// The run-command alert channel: the channel loop of CScanAlertsChannel over the
// run queue; Deliver serves the destinations that accept each alert.
#include "service/alerts/common/ScanAlertsChannel.h"

class CScanAlertsRun : public CScanAlertsChannel {
public:
    CScanAlertsRun()
        : CScanAlertsChannel(AlertChannel::Run)
    {
    }

protected:
    void Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                 const std::vector<AlertDestinationEntry>& arrDestinations) override;
};
