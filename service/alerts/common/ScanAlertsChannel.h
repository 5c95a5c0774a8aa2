#pragma once
// What the four alert channels share: the thread loop that once a second
// takes one alert out of the channel's queue, builds its texts, picks the
// destinations whose filters accept it and hands both to the channel's
// Deliver.
//
// A pass does nothing while the channel is switched off and its test flag
// is clear. A pass with the test flag set takes the oldest test alert (the
// flag says one is waiting, not that the oldest queued alert is a test);
// any other pass takes the alert with the smallest key. The flag is cleared
// at the end of the pass unless another test alert is still queued.
#include <string>
#include <vector>

#include "common/records/AlertItem.h"
#include "common/settings/SettingsEntries.h"
#include "service/alerts/common/AlertDelivery.h"
#include "service/alerts/common/DeliveryFailureLog.h"
#include "service/core/AlertLog.h"
#include "service/core/ServiceThread.h"

class CZandrelDoc;

// One alert as a channel delivers it.
struct ChannelAlert {
    std::string strKey;
    const CAlertItem& alert;
    AlertTexts texts; // title, description and severity text, tokens replaced
};

class CScanAlertsChannel : public CServiceThread {
public:
    explicit CScanAlertsChannel(AlertChannel channel);

    AlertChannel Channel() const { return m_channel; }

    // One pass of the loop (without the pause); true when it took an alert.
    bool RunPass();

    // The channel's switch and destination list in the settings.
    static bool IsSwitchedOn(const CZandrelDoc& doc, AlertChannel channel);
    static const std::vector<std::string>& DestinationList(const CZandrelDoc& doc, AlertChannel channel);
    // The entries of the channel's list whose filters accept the alert, in
    // list order (the run channel's filter starts after the last "|").
    static std::vector<AlertDestinationEntry> AcceptingDestinations(const CZandrelDoc& doc, AlertChannel channel,
                                                                    const ChannelAlert& alert);

protected:
    // The loop: a pass, then one second's pause, while the service runs.
    void Run() override;

    // Delivers the alert to the accepting destinations, one after the other;
    // called for every alert taken, also when no destination accepts it. It
    // runs outside the alerts lock; a failure is the channel's own affair:
    // the alert is deleted after this returns, whatever became of it.
    virtual void Deliver(const CZandrelDoc& doc, const ChannelAlert& alert,
                         const std::vector<AlertDestinationEntry>& arrDestinations) = 0;

    // Runs at the end of every pass that was not skipped, after the alert
    // (if any) was delivered: the e-mail channel's report step.
    virtual void AfterPass(const CZandrelDoc& doc) { (void)doc; }

    // Logs a delivery to strDestination that failed, at most one line a
    // minute for each destination of the channel.
    void ReportFailure(const std::string& strDestination, const std::string& strKind, const std::string& strWhy);

private:
    AlertChannel m_channel;
    CDeliveryFailureLog m_failures;
};
