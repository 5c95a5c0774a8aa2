#include "service/alerts/ScanAlertsSnmp.h"

// Not built yet: the alert leaves the queue undelivered.
void CScanAlertsSnmp::Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                   const std::vector<AlertDestinationEntry>& arrDestinations)
{
    (void)doc;
    (void)alert;
    (void)arrDestinations;
}
