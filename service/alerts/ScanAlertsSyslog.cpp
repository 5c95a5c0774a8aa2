#include "service/alerts/ScanAlertsSyslog.h"

// Not built yet: the alert leaves the queue undelivered.
void CScanAlertsSyslog::Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                   const std::vector<AlertDestinationEntry>& arrDestinations)
{
    (void)doc;
    (void)alert;
    (void)arrDestinations;
}
