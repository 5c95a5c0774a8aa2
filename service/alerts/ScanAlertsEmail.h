#pragma once
// The e-mail alert channel: the channel loop of CScanAlertsChannel over the
// email queue; Deliver serves the destinations that accept each alert.
#include "service/alerts/ScanAlertsChannel.h"

class CScanAlertsEmail : public CScanAlertsChannel {
public:
    CScanAlertsEmail() : CScanAlertsChannel(AlertChannel::Email) {}

protected:
    void Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                 const std::vector<AlertDestinationEntry>& arrDestinations) override;
};
