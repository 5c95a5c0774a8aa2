#pragma once
// What the four alert channels share: the thread loop that once a second
// takes alerts out of the channel's queue (one, or a batch for the datagram
// channels), builds each one's texts, picks the destinations whose filters
// accept it and hands both to the channel's Deliver.
//
// A pass does nothing while the channel is switched off and its test flag
// is clear. A pass with the test flag set takes the oldest test alert first
// (the flag says one is waiting, not that the oldest queued alert is a
// test); the rest of the pass takes alerts by their keys, smallest first.
// The flag is cleared at the end of the pass unless another test alert is
// still queued.
//
// A channel may keep an alert whose destinations could not take it yet (the
// mail server is down): the alert is held and no other alert is taken until
// it is delivered; the channel says when to try it again. At the stop a
// held alert goes back to the queue, so that it is counted as not delivered.
#include <memory>
#include <string>
#include <vector>

#include "common/records/AlertItem.h"
#include "common/settings/SettingsEntries.h"
#include "service/alerts/common/AlertDelivery.h"
#include "service/alerts/common/DeliveryFailureLog.h"
#include "service/core/AlertLog.h"
#include "service/core/ServiceThread.h"

class CZandrelDoc;

// The alerts a pass of a datagram channel (traps, syslog) takes at most. A
// storm's backlog goes out in minutes rather than hours, at a pace that no
// receiver notices; the mail and command channels, whose every alert costs a
// mail session or a process, keep to one alert a pass.
inline constexpr size_t kDatagramAlertsPerPass = 100;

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

    // The alerts a pass takes at most (test alerts included).
    virtual size_t AlertsPerPass() const { return 1; }
    // Called during Deliver: the destination could not take the alert now
    // and is to be tried again (never for a test alert).
    void RetryLater(const AlertDestinationEntry& entry) { m_arrRetry.push_back(entry); }
    // Whether the held alert is to be tried in this pass.
    virtual bool RetryDue(const CZandrelDoc& doc) { return (void)doc, true; }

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
    // Builds the alert's texts and delivers it; an alert that some
    // destinations could not take is held for them.
    void DeliverAlert(const CZandrelDoc& doc, const std::string& strKey, std::unique_ptr<CAlertItem> pAlert,
                      const std::vector<AlertDestinationEntry>* parrOnly);
    // Puts a held alert back into the queue.
    void ReturnHeld();

    struct Held {
        std::string strKey;
        std::unique_ptr<CAlertItem> pAlert;
        std::vector<AlertDestinationEntry> arrDestinations; // those still to take it
    };

    AlertChannel m_channel;
    CDeliveryFailureLog m_failures;
    std::vector<AlertDestinationEntry> m_arrRetry; // filled by RetryLater during a Deliver
    std::unique_ptr<Held> m_pHeld;
};
