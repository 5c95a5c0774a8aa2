// The channel frame: which alert a pass takes, the switch and the test flag,
// the destinations it hands on, and that the alert is gone afterwards.
#include "service/alerts/common/ScanAlertsChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "service/core/RunState.h"
#include "tests/support/TestWorker.h"
#include "tests/support/WaitLimit.h"

namespace {

struct Delivery {
    std::string strKey;
    std::string strType;
    std::string strTitle;
    std::string strDescription;
    std::vector<std::string> arrDestinations;
};

class CRecordingChannel : public CScanAlertsChannel {
public:
    explicit CRecordingChannel(AlertChannel channel)
        : CScanAlertsChannel(channel)
    {
    }

    std::vector<Delivery> Deliveries()
    {
        std::lock_guard lock(m_mutex);
        return m_arrDeliveries;
    }
    int m_nAfterPasses = 0;
    size_t m_nPerPass = 1;
    std::vector<std::string> m_arrDown; // destinations that cannot take an alert now
    bool m_bRetryDue = true;

protected:
    size_t AlertsPerPass() const override { return m_nPerPass; }
    bool RetryDue(const CZandrelDoc&) override { return m_bRetryDue; }
    void Deliver(const CZandrelDoc&, const ChannelAlert& alert,
                 const std::vector<AlertDestinationEntry>& arrDestinations) override
    {
        Delivery d {alert.strKey, alert.alert.m_strType, alert.texts.strTitle, alert.texts.strDescription, {}};
        for (const AlertDestinationEntry& entry : arrDestinations) {
            d.arrDestinations.push_back(entry.strDestination);
            if (std::find(m_arrDown.begin(), m_arrDown.end(), entry.strDestination) != m_arrDown.end())
                RetryLater(entry);
        }
        std::lock_guard lock(m_mutex);
        m_arrDeliveries.push_back(std::move(d));
    }
    void AfterPass(const CZandrelDoc&) override { ++m_nAfterPasses; }

private:
    std::mutex m_mutex;
    std::vector<Delivery> m_arrDeliveries;
};

class ScanAlertsChannel : public ::testing::Test {
protected:
    ScanAlertsChannel()
    {
        CZandrelDoc& doc = m_worker.m_doc;
        doc.m_arrSeverityNames = {"Critical", "Major", "Minor", "Warning", "Normal", "Info"};
        doc.m_arrAlertTitles.assign(15, "now $current");
        doc.m_arrAlertDescriptions.assign(15, "$severity: $before to $current");
        m_worker.ApplyDoc();
    }

    void Apply(AlertChannel channel, bool bOn, std::vector<std::string> arrList)
    {
        CZandrelDoc& doc = m_worker.m_doc;
        const auto set = [&](int32_t& bSwitch, std::vector<std::string>& arr) {
            bSwitch = bOn ? 1 : 0;
            arr = std::move(arrList);
        };
        switch (channel) {
        case AlertChannel::Email:
            set(doc.m_bEmailAlerts, doc.m_arrEmailRecipients);
            break;
        case AlertChannel::Trap:
            set(doc.m_bTrapAlerts, doc.m_arrTrapManagers);
            break;
        case AlertChannel::Syslog:
            set(doc.m_bSyslogAlerts, doc.m_arrSyslogListeners);
            break;
        case AlertChannel::Run:
            set(doc.m_bRunAlerts, doc.m_arrRunCommands);
            break;
        }
        m_worker.ApplyDoc();
    }

    CAlertLog& Log() { return m_worker.m_frm.Alerts(); }

    void Queue(AlertChannel channel, const std::string& strKey, const std::string& strType = "Device State",
               const std::string& strMac = "0000AA000001")
    {
        auto p = std::make_unique<CAlertItem>();
        p->m_strKind = "State";
        p->m_strType = strType;
        p->m_strMac = strMac;
        p->m_nSeverity = 1;
        p->m_strBefore = "up";
        p->m_strCurrent = "down";
        std::lock_guard lock(Log().m_csAlerts);
        Log().Queue(channel).SetAt(strKey, std::move(p));
    }

    size_t QueueSize(AlertChannel channel)
    {
        std::lock_guard lock(Log().m_csAlerts);
        return Log().Queue(channel).GetCount();
    }

    std::unique_ptr<CRecordingChannel> Channel(AlertChannel channel)
    {
        auto p = std::make_unique<CRecordingChannel>(channel);
        p->m_ctx.m_pHost = &m_worker.m_frm;
        return p;
    }

    ztest::CTestWorker m_worker;
};

std::vector<std::string> KeysOf(const std::vector<Delivery>& arr)
{
    std::vector<std::string> keys;
    for (const Delivery& d : arr)
        keys.push_back(d.strKey);
    return keys;
}

} // namespace

// One alert per pass, smallest key first (seconds, then the number within
// the second), each delivered with its texts and then gone from the queue.
TEST_F(ScanAlertsChannel, TakesTheSmallestKeyOnePerPass)
{
    for (AlertChannel channel : {AlertChannel::Email, AlertChannel::Trap, AlertChannel::Syslog, AlertChannel::Run}) {
        Apply(channel, true, {"d1"});
        for (const char* strKey : {"1000.10", "999.3", "1000.2", "1000.0"})
            Queue(channel, strKey);
        auto pChannel = Channel(channel);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(pChannel->RunPass());
        EXPECT_FALSE(pChannel->RunPass());
        const std::vector<Delivery> arr = pChannel->Deliveries();
        EXPECT_EQ(KeysOf(arr), (std::vector<std::string> {"999.3", "1000.0", "1000.2", "1000.10"}));
        ASSERT_FALSE(arr.empty());
        EXPECT_EQ(arr[0].strTitle, "now down");
        EXPECT_EQ(arr[0].strDescription, "Major: up to down");
        EXPECT_EQ(arr[0].arrDestinations, std::vector<std::string> {"d1"});
        EXPECT_EQ(QueueSize(channel), 0u);
        EXPECT_EQ(pChannel->m_nAfterPasses, 5);
    }
}

// Each destination's filter is asked; the run channel's filter starts after
// the last bar, so its parameters may hold one. An empty list still takes
// the alert out of the queue.
TEST_F(ScanAlertsChannel, HandsOnTheAcceptingDestinationsInListOrder)
{
    struct Case {
        AlertChannel channel;
        std::vector<std::string> arrList;
        std::string strType;
        std::string strMac;
        std::vector<std::string> arrExpected;
    };
    const Case cases[] = {
        {AlertChannel::Email,
         {"all@x", "ports@x|3/Port State;", "never@x|9/x;", "mac@x|0/00aa*;", "desc@x|4/major:*"},
         "Device State",
         "00AA00000001",
         {"all@x", "mac@x", "desc@x"}},
        {AlertChannel::Trap,
         {"10.0.0.1|0/11*;3/Port State", "10.0.0.2|1/10.*"},
         "Port State",
         "0000AA000001",
         {"10.0.0.1"}},
        {AlertChannel::Syslog, {}, "Device State", "0000AA000001", {}},
        {AlertChannel::Run,
         {"n;prog;a|b;;;;|3/Device*", "m;prog;;;;;|3/Port*"},
         "Device State",
         "0000AA000001",
         {"n;prog;a|b;;;;"}},
    };
    for (const Case& c : cases) {
        Apply(c.channel, true, c.arrList);
        Queue(c.channel, "1000.0", c.strType, c.strMac);
        auto pChannel = Channel(c.channel);
        EXPECT_TRUE(pChannel->RunPass());
        const std::vector<Delivery> arr = pChannel->Deliveries();
        ASSERT_EQ(arr.size(), 1u);
        EXPECT_EQ(arr[0].arrDestinations, c.arrExpected) << "channel " << static_cast<int>(c.channel);
        EXPECT_EQ(QueueSize(c.channel), 0u);
    }
}

// Switched off, a pass leaves the queue alone; a test request is served
// even then, and a test pass takes the test alert, not an older real one
// queued before the channel was switched off. The flag falls back after
// the pass that served the last queued test alert.
TEST_F(ScanAlertsChannel, SwitchAndTestFlag)
{
    const AlertChannel channel = AlertChannel::Syslog;
    Apply(channel, false, {"d1"});
    Queue(channel, "5.0");
    auto pChannel = Channel(channel);
    EXPECT_FALSE(pChannel->RunPass());
    EXPECT_EQ(pChannel->m_nAfterPasses, 0);
    EXPECT_EQ(QueueSize(channel), 1u);

    Log().QueueTestAlert(channel, 2000);
    Log().QueueTestAlert(channel, 2000);
    EXPECT_EQ(Log().TestFlag(channel).load(), 1);
    EXPECT_TRUE(pChannel->RunPass());
    EXPECT_EQ(Log().TestFlag(channel).load(), 1); // a second test alert waits
    EXPECT_TRUE(pChannel->RunPass());
    EXPECT_EQ(Log().TestFlag(channel).load(), 0);
    EXPECT_FALSE(pChannel->RunPass());
    std::vector<Delivery> arr = pChannel->Deliveries();
    EXPECT_EQ(KeysOf(arr), (std::vector<std::string> {"2000.0", "2000.1"}));
    ASSERT_EQ(arr.size(), 2u);
    EXPECT_EQ(arr[0].strType, "Test Message");
    EXPECT_EQ(QueueSize(channel), 1u); // the real alert waits for the switch

    // Switched on, a test pass still serves the test alert first.
    Apply(channel, true, {"d1"});
    Log().QueueTestAlert(channel, 3000);
    EXPECT_TRUE(pChannel->RunPass());
    EXPECT_TRUE(pChannel->RunPass());
    arr = pChannel->Deliveries();
    EXPECT_EQ(KeysOf(arr), (std::vector<std::string> {"2000.0", "2000.1", "3000.0", "5.0"}));
    EXPECT_EQ(Log().TestFlag(channel).load(), 0);
}

// A pass of a batching channel takes its batch in key order, a test alert
// first when one is flagged.
TEST_F(ScanAlertsChannel, ABatchIsTakenInKeyOrder)
{
    const AlertChannel channel = AlertChannel::Trap;
    Apply(channel, true, {"d1"});
    for (const char* pszKey : {"1000.10", "999.3", "1000.2", "1000.0", "998.0", "1001.0", "1000.1"})
        Queue(channel, pszKey);
    Log().QueueTestAlert(channel, 2000);
    auto pChannel = Channel(channel);
    pChannel->m_nPerPass = 3;
    EXPECT_TRUE(pChannel->RunPass());
    EXPECT_EQ(KeysOf(pChannel->Deliveries()), (std::vector<std::string> {"2000.0", "998.0", "999.3"}));
    EXPECT_TRUE(pChannel->RunPass());
    EXPECT_TRUE(pChannel->RunPass());
    EXPECT_FALSE(pChannel->RunPass());
    EXPECT_EQ(
        KeysOf(pChannel->Deliveries()),
        (std::vector<std::string> {"2000.0", "998.0", "999.3", "1000.0", "1000.1", "1000.2", "1000.10", "1001.0"}));
}

// An alert that a destination could not take is held: nothing passes it
// until it is tried again, for the destinations still owed it only. A test
// alert is never held; a held alert goes back to the queue at the stop.
TEST_F(ScanAlertsChannel, AnAlertADestinationCouldNotTakeWaitsForIt)
{
    const AlertChannel channel = AlertChannel::Email;
    Apply(channel, true, {"up", "down"});
    Queue(channel, "10.0");
    Queue(channel, "10.1");
    auto pChannel = Channel(channel);
    pChannel->m_nPerPass = 5;
    pChannel->m_arrDown = {"down"};
    EXPECT_TRUE(pChannel->RunPass());
    pChannel->m_bRetryDue = false;
    Log().QueueTestAlert(channel, 20);
    EXPECT_TRUE(pChannel->RunPass()); // the test alert only
    EXPECT_FALSE(pChannel->RunPass());
    EXPECT_EQ(QueueSize(channel), 1u);
    pChannel->m_bRetryDue = true;
    EXPECT_TRUE(pChannel->RunPass()); // "10.0" again, still held
    pChannel->m_arrDown.clear();
    EXPECT_TRUE(pChannel->RunPass());
    const std::vector<Delivery> arr = pChannel->Deliveries();
    EXPECT_EQ(KeysOf(arr), (std::vector<std::string> {"10.0", "20.0", "10.0", "10.0", "10.1"}));
    ASSERT_EQ(arr.size(), 5u);
    EXPECT_EQ(arr[1].arrDestinations, (std::vector<std::string> {"up", "down"}));
    EXPECT_EQ(arr[2].arrDestinations, std::vector<std::string> {"down"});
    EXPECT_EQ(arr[3].arrDestinations, std::vector<std::string> {"down"});
    EXPECT_EQ(arr[4].arrDestinations, (std::vector<std::string> {"up", "down"}));
    EXPECT_EQ(QueueSize(channel), 0u);

    // A held alert when the service stops is queued again.
    Queue(channel, "30.0");
    Queue(channel, "30.1");
    auto pThread = Channel(channel);
    pThread->m_arrDown = {"down"};
    pThread->m_bRetryDue = false;
    pThread->Start();
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (pThread->Deliveries().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    CRunState::Stop();
    EXPECT_TRUE(CRunState::WaitFor(std::chrono::steady_clock::now() + kWaitLimit, [&] { return pThread->HasEnded(); }));
    pThread->Join();
    CRunState::Reset();
    EXPECT_EQ(KeysOf(pThread->Deliveries()), std::vector<std::string> {"30.0"});
    EXPECT_EQ(QueueSize(channel), 2u);
}

// The running thread serves its queue about once a second and ends when the
// service stops.
TEST_F(ScanAlertsChannel, ThreadServesTheQueueUntilStopped)
{
    Apply(AlertChannel::Run, true, {"n;prog;;;;;"});
    Queue(AlertChannel::Run, "7.0");
    Queue(AlertChannel::Run, "7.1");
    auto pChannel = Channel(AlertChannel::Run);
    pChannel->Start();
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (pChannel->Deliveries().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool bServed = pChannel->Deliveries().size() == 2;
    CRunState::Stop();
    EXPECT_TRUE(
        CRunState::WaitFor(std::chrono::steady_clock::now() + kWaitLimit, [&] { return pChannel->HasEnded(); }));
    pChannel->Join();
    CRunState::Reset();
    EXPECT_TRUE(bServed);
    EXPECT_EQ(KeysOf(pChannel->Deliveries()), (std::vector<std::string> {"7.0", "7.1"}));
}
