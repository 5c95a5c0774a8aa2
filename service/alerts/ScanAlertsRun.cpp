#include "service/alerts/ScanAlertsRun.h"

// Not built yet: the alert leaves the queue undelivered.
void CScanAlertsRun::Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                   const std::vector<AlertDestinationEntry>& arrDestinations)
{
    (void)doc;
    (void)alert;
    (void)arrDestinations;
}
