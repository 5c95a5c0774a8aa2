#include "service/alerts/ScanAlertsEmail.h"

// Not built yet: the alert leaves the queue undelivered.
void CScanAlertsEmail::Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                   const std::vector<AlertDestinationEntry>& arrDestinations)
{
    (void)doc;
    (void)alert;
    (void)arrDestinations;
}
