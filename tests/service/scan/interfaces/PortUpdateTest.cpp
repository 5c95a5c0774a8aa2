// The port update: state alerts, rates from counters, threshold alerts by
// band, maxima and the record's fields, against a clock the test sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/records/DbItem.h"
#include "common/settings/ZandrelDoc.h"
#include "common/text/DecimalText.h"
#include "service/scan/interfaces/PortUpdate.h"

namespace {

const std::string kDevice = "0016E3000100";
const std::string kKey = kDevice + "/3";

class PortUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.SetFirstRunValues();
        doc.m_bAlertPortUp = doc.m_bAlertPortDown = 1;
        doc.m_nReceiveThreshold = 50;
        sample.strIfIndex = "3";
        sample.strDescr = "Port 3";
        sample.strType = "6";
        sample.strSpeed = "100000000";
        sample.strPhysAddress = "0016E3000103";
        sample.strAdminStatus = "1";
        sample.strOperStatus = "1";
        sample.strLastChange = "100";
        SetCounters();
        port = NewPortRecord(kDevice, sample, now);
    }

    void SetCounters()
    {
        sample.strInOctets = std::to_string(inOctets);
        sample.strOutOctets = std::to_string(outOctets);
        sample.strInErrors = std::to_string(inErrors);
        sample.strBcastPkts = bBcastAnswered ? std::to_string(bcastPkts) : std::string();
    }

    // One poll nSeconds after the previous one, with the counters as they are.
    std::vector<PortAlert> Poll(int64_t nSeconds = 10)
    {
        now += nSeconds;
        SetCounters();
        std::vector<PortAlert> alerts;
        UpdatePortRecord(*port, kDevice, sample, doc, now, alerts);
        return alerts;
    }

    // One poll after 10 s in which the port received at dPercent of its
    // 100 Mbit/s.
    std::vector<PortAlert> PollReceiving(double dPercent)
    {
        inOctets += static_cast<uint64_t>(dPercent * 1250000);
        return Poll(10);
    }

    CZandrelDoc doc;
    PortSample sample;
    std::unique_ptr<CDbItem> port;
    int64_t now = 1700000000;
    uint64_t inOctets = 1000;
    uint64_t outOctets = 2000;
    uint64_t inErrors = 0;
    uint64_t bcastPkts = 0;
    bool bBcastAnswered = true;
};

void ExpectAlert(const PortAlert& a, int nSeverity, const char* pszType, const char* pszBefore, const char* pszCurrent)
{
    EXPECT_EQ(a.nSeverity, nSeverity);
    EXPECT_EQ(a.strKind, nSeverity == 0 && std::string(pszType) == "Port State" ? "State" : "Threshold");
    EXPECT_EQ(a.strType, pszType);
    EXPECT_EQ(a.strBefore, pszBefore);
    EXPECT_EQ(a.strCurrent, pszCurrent);
}

TEST_F(PortUpdateTest, NewPortHasZeroRatesAndNoAlerts)
{
    EXPECT_EQ(port->m_strPortDevice, kDevice);
    EXPECT_EQ(port->m_strPortIfIndex, "3");
    EXPECT_EQ(port->m_strPortType, "ethernet-csmacd");
    EXPECT_EQ(port->m_strPortAdminStatus, "up");
    EXPECT_EQ(port->m_strRcvRate, "0");
    EXPECT_EQ(port->m_strMaxBcastRate, "0");
    EXPECT_EQ(port->m_strMaxRcvTime, "1700000000");
    EXPECT_EQ(port->m_strPortFirstSeen, "1700000000");
    EXPECT_EQ(port->m_strPortLastUp, "1700000000");
    EXPECT_EQ(port->m_bPortUp, 1);
    EXPECT_EQ(port->m_strPrevInOctets, "1000");

    sample.strDescr.clear();
    sample.strOperStatus = "2";
    sample.strAdminStatus = "7";
    auto pDown = NewPortRecord(kDevice, sample, now);
    EXPECT_EQ(pDown->m_strPortDescr, "3");
    EXPECT_EQ(pDown->m_strPortAdminStatus, "");
    EXPECT_EQ(pDown->m_strPortLastUp, "");
    EXPECT_EQ(pDown->m_bPortUp, 0);
}

TEST_F(PortUpdateTest, ReceiveRateFromOctets)
{
    inOctets += 12500000; // 1,250,000 octets a second on 100 Mbit/s
    outOctets += 125000;
    inErrors += 30;
    bcastPkts += 5000;
    EXPECT_TRUE(Poll(10).empty());
    EXPECT_EQ(port->m_strRcvRate, "10.000");
    EXPECT_EQ(port->m_strXmtRate, "0.100");
    EXPECT_EQ(port->m_strErrRate, "3");
    EXPECT_EQ(port->m_strBcastRate, "500");
    EXPECT_EQ(port->m_strMaxRcvRate, "10.000");
    EXPECT_EQ(port->m_strMaxRcvTime, "1700000010");
    EXPECT_EQ(port->m_strPortLastSeen, "1700000010");
}

TEST_F(PortUpdateTest, ReceiveThresholdBandsUpAndDown)
{
    struct Step {
        double dPercent;
        int nSeverity; // -1: no alert
        const char* pszBefore;
        const char* pszCurrent;
        const char* pszLevel;
    };
    const Step steps[] = {
        {55, 3, "0%", "55.000%", "Elevated"},
        {58, -1, "", "", "Elevated"}, // same band: nothing
        {85, 5, "58.000%", "85.000%", "Severe"},
        {65, 4, "85.000%", "65.000%", "High"},
        {52, 3, "65.000%", "52.000%", "Elevated"},
        {45, 0, "52.000%", "45.000%", ""}, // at or below the threshold
        {30, -1, "", "", ""},
        {20, -1, "", "", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dPercent);
        auto alerts = PollReceiving(s.dPercent);
        if (s.nSeverity < 0) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            ExpectAlert(alerts[0], s.nSeverity, "Receive Threshold", s.pszBefore, s.pszCurrent);
        }
        EXPECT_EQ(port->m_strRcvSeverity, s.pszLevel);
    }
    EXPECT_EQ(port->m_strMaxRcvRate, "85.000");
}

TEST_F(PortUpdateTest, BackToNormalOff)
{
    doc.m_bThresholdBackToNormal = 0;
    ASSERT_EQ(PollReceiving(55).size(), 1u);
    EXPECT_TRUE(PollReceiving(30).empty());
    EXPECT_EQ(port->m_strRcvSeverity, "Elevated");
}

TEST_F(PortUpdateTest, LowThresholdRaisesLowBand)
{
    doc.m_nReceiveThreshold = 10;
    auto alerts = PollReceiving(15);
    ASSERT_EQ(alerts.size(), 1u);
    ExpectAlert(alerts[0], 1, "Receive Threshold", "0%", "15.000%");
    EXPECT_EQ(port->m_strRcvSeverity, "Low");
}

TEST_F(PortUpdateTest, AllFourMetricsAndTheirSwitches)
{
    doc.m_nReceiveThreshold = 50;
    doc.m_nTransmitThreshold = 50;
    doc.m_nErrorsThreshold = 10;
    doc.m_nBroadcastsThreshold = 10;
    inOctets += 90 * 1250000;
    outOctets += 70 * 1250000;
    inErrors += 500;   // 50 a second
    bcastPkts += 1000; // 100 a second
    auto alerts = Poll(10);
    ASSERT_EQ(alerts.size(), 4u);
    ExpectAlert(alerts[0], 5, "Receive Threshold", "0%", "90.000%");
    ExpectAlert(alerts[1], 4, "Transmit Threshold", "0%", "70.000%");
    ExpectAlert(alerts[2], 3, "Errors Threshold", "0 p/s", "50 p/s");
    ExpectAlert(alerts[3], 5, "Broadcasts Threshold", "0 p/s", "100 p/s");

    // -1 turns off only its own metric: no back-to-normal for it either.
    doc.m_nErrorsThreshold = -1;
    auto quiet = Poll(10); // every counter unchanged: all four rates 0
    ASSERT_EQ(quiet.size(), 3u);
    EXPECT_EQ(quiet[0].strType, "Receive Threshold");
    EXPECT_EQ(quiet[1].strType, "Transmit Threshold");
    EXPECT_EQ(quiet[2].strType, "Broadcasts Threshold");
    EXPECT_EQ(port->m_strErrSeverity, "Elevated");

    // All four off: nothing at all.
    doc.m_nReceiveThreshold = doc.m_nTransmitThreshold = doc.m_nErrorsThreshold = doc.m_nBroadcastsThreshold = -1;
    inOctets += 90 * 1250000;
    EXPECT_TRUE(Poll(10).empty());
    EXPECT_EQ(port->m_strRcvRate, "90.000");
}

TEST_F(PortUpdateTest, PortKindsSelectThresholds)
{
    const struct {
        const char* pszType;
        int32_t CZandrelDoc::*pSwitch;
    } kinds[] = {
        {"6", &CZandrelDoc::m_bThresholdEthernetPorts},
        {"71", &CZandrelDoc::m_bThresholdWirelessPorts},
        {"53", &CZandrelDoc::m_bThresholdVirtualPorts},
        {"62", &CZandrelDoc::m_bThresholdOtherPorts},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.pszType);
        sample.strType = k.pszType;
        doc.m_bThresholdEthernetPorts = doc.m_bThresholdWirelessPorts = 1;
        doc.m_bThresholdVirtualPorts = doc.m_bThresholdOtherPorts = 1;
        doc.*k.pSwitch = 0;
        EXPECT_TRUE(PollReceiving(90).empty());
        doc.*k.pSwitch = 1;
        EXPECT_EQ(PollReceiving(95).size(), 1u);
        EXPECT_EQ(PollReceiving(0).size(), 1u); // back to normal
    }
}

TEST_F(PortUpdateTest, UnmanagedPortsAndDevicesGetRatesWithoutAlerts)
{
    const struct {
        const char* pszName;
        std::vector<std::string> CZandrelDoc::*pList;
        std::string strEntry;
    } cases[] = {
        {"unmanaged port", &CZandrelDoc::m_arrUnmanagedPorts, kKey},
        {"device without ports", &CZandrelDoc::m_arrDevicesWithoutPorts, kDevice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        SetUp();
        doc.*c.pList = {c.strEntry};
        EXPECT_TRUE(PollReceiving(90).empty());
        EXPECT_EQ(port->m_strRcvRate, "90.000");
        sample.strOperStatus = "2";
        EXPECT_TRUE(Poll().empty());
        EXPECT_EQ(port->m_bPortUp, 0);
    }
}

TEST_F(PortUpdateTest, PortStateAlerts)
{
    sample.strOperStatus = "7"; // lowerLayerDown: no alert
    EXPECT_TRUE(Poll().empty());
    EXPECT_EQ(port->m_bPortUp, 0);
    sample.strOperStatus = "1";
    auto up = Poll();
    ASSERT_EQ(up.size(), 1u);
    ExpectAlert(up[0], 0, "Port State", "down", "up");
    sample.strOperStatus = "2";
    auto down = Poll();
    ASSERT_EQ(down.size(), 1u);
    ExpectAlert(down[0], 0, "Port State", "up", "down");
    EXPECT_TRUE(Poll().empty()); // still down

    // The lists name the ports that raise them; other ports stay quiet.
    doc.m_arrPortUpPorts = {kDevice + "/4"};
    sample.strOperStatus = "1";
    EXPECT_TRUE(Poll().empty());
    doc.m_arrPortDownPorts = {kKey};
    sample.strOperStatus = "2";
    EXPECT_EQ(Poll().size(), 1u);
    doc.m_bAlertPortUp = 0;
    sample.strOperStatus = "1";
    EXPECT_TRUE(Poll().empty());
    doc.m_bAlertsScan = 0;
    sample.strOperStatus = "2";
    EXPECT_TRUE(Poll().empty());
}

TEST_F(PortUpdateTest, DownPortKeepsRatesAndRaisesNoThreshold)
{
    PollReceiving(55);
    sample.strOperStatus = "2";
    doc.m_bAlertPortDown = 0;
    inOctets += 999999999;
    EXPECT_TRUE(Poll().empty());
    EXPECT_EQ(port->m_strRcvRate, "55.000");
    EXPECT_EQ(port->m_strRcvSeverity, "Elevated");
    EXPECT_EQ(port->m_strPrevInOctets, std::to_string(inOctets));
}

TEST_F(PortUpdateTest, MetricWithoutNewValueKeepsItsLevel)
{
    PollReceiving(55);
    ASSERT_EQ(port->m_strRcvSeverity, "Elevated");

    // A record read back from the file after a start has no previous counters.
    port->m_strPrevInOctets.clear();
    port->m_strPrevOutOctets.clear();
    port->m_strPrevInErrors.clear();
    port->m_strPrevBcastPkts.clear();
    EXPECT_TRUE(PollReceiving(55).empty());
    EXPECT_EQ(port->m_strRcvSeverity, "Elevated");
    EXPECT_EQ(port->m_strRcvRate, "55.000");

    // No speed: no utilisation, no alert.
    sample.strSpeed = "0";
    EXPECT_TRUE(PollReceiving(55).empty());
    EXPECT_EQ(port->m_strRcvSeverity, "Elevated");
    sample.strSpeed = "100000000";

    // A counter that was reset: no value, no alert.
    inOctets = 10;
    EXPECT_TRUE(Poll().empty());
    EXPECT_EQ(port->m_strRcvRate, "55.000");
}

TEST_F(PortUpdateTest, IdlePortFallsBackToZero)
{
    PollReceiving(55);
    auto alerts = Poll(); // counters unchanged
    ASSERT_EQ(alerts.size(), 1u);
    ExpectAlert(alerts[0], 0, "Receive Threshold", "55.000%", "0.000%");
    EXPECT_EQ(port->m_strRcvRate, "0.000");
    EXPECT_EQ(port->m_strMaxRcvRate, "55.000");
}

TEST_F(PortUpdateTest, CounterWrapRestartAndZeroInterval)
{
    // Wrap once: 2^32 - 5,000,000 to 7,500,000 is 12,500,000 octets in 10 s.
    port->m_strPrevInOctets = std::to_string(4294967296ULL - 5000000);
    inOctets = 7500000;
    EXPECT_TRUE(Poll().empty());
    EXPECT_EQ(port->m_strRcvRate, "10.000");

    // A device restart: its uptime (hundredths) is shorter than the 10 s
    // since the last poll. The counters started again; no value, no alert,
    // and the next poll computes from the new counters.
    PollReceiving(55);
    ASSERT_EQ(port->m_strRcvSeverity, "Elevated");
    sample.nUpTime = 500;
    inOctets = 100000000; // looks like 80% if taken at face value
    EXPECT_TRUE(Poll().empty());
    EXPECT_EQ(port->m_strRcvRate, "55.000");
    EXPECT_EQ(port->m_strRcvSeverity, "Elevated");
    EXPECT_EQ(port->m_strPrevInOctets, "100000000");
    sample.nUpTime = 1500;
    inOctets += 12500000;
    ASSERT_EQ(Poll().size(), 1u); // back to normal at 10%
    EXPECT_EQ(port->m_strRcvRate, "10.000");

    // A second poll within the same second computes nothing.
    inOctets += 99999999;
    EXPECT_TRUE(Poll(0).empty());
    EXPECT_EQ(port->m_strRcvRate, "10.000");
    EXPECT_EQ(port->m_strPrevInOctets, std::to_string(inOctets));
}

// A poll across a counter discontinuity gives no rate and no alert: the port
// keeps its last rates and level, and the poll after it computes from the
// new counters.
TEST_F(PortUpdateTest, DiscontinuitiesGiveNoSample)
{
    struct Case {
        const char* pszName;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"uptime went back, counters re-based forward",
         [this] {
             sample.nUpTime = 1000032;
             inOctets += 40000000;
             outOctets += 900000000;
         }},
        {"uptime went back, counters cleared",
         [this] {
             sample.nUpTime = 1000032;
             inOctets = outOctets = inErrors = bcastPkts = 0;
         }},
        {"uptime shorter than the interval",
         [this] {
             sample.nUpTime = 500;
             inOctets += 100000000;
         }},
        {"discontinuity time changed",
         [this] {
             sample.strDiscontinuity = "1048500";
             inOctets += 100000000;
         }},
        {"no uptime, counter jumped beyond the port's speed",
         [this] {
             sample.nUpTime = -1;
             inOctets += 1000000000;
         }},
        {"no uptime, 32-bit counter cleared",
         [this] {
             sample.nUpTime = -1;
             inOctets = 500;
         }},
        {"64-bit counter went down",
         [this] {
             inOctets = 5000000000;
             Poll();
             PollReceiving(55);
             inOctets -= 1000;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        inOctets = 1000;
        outOctets = 2000;
        inErrors = bcastPkts = 0;
        sample.nUpTime = 1040000;
        sample.strDiscontinuity = "0";
        SetCounters();
        port = NewPortRecord(kDevice, sample, now);
        sample.nUpTime += 1000;
        ASSERT_EQ(PollReceiving(55).size(), 1u);
        sample.nUpTime += 1000;
        ASSERT_TRUE(PollReceiving(55).empty());
        const std::string strErrRate = port->m_strErrRate;

        c.change();
        EXPECT_TRUE(Poll().empty());
        EXPECT_EQ(port->m_strRcvRate, "55.000");
        EXPECT_EQ(port->m_strXmtRate, "0.000");
        EXPECT_EQ(port->m_strErrRate, strErrRate);
        EXPECT_EQ(port->m_strRcvSeverity, "Elevated");
        EXPECT_EQ(port->m_strPrevInOctets, std::to_string(inOctets));

        // The next poll starts afresh: 10 % is back to normal.
        if (sample.nUpTime >= 0)
            sample.nUpTime += 1000;
        const std::vector<PortAlert> alerts = PollReceiving(10);
        ASSERT_EQ(alerts.size(), 1u);
        ExpectAlert(alerts[0], 0, "Receive Threshold", "55.000%", "10.000%");
        EXPECT_EQ(port->m_strXmtRate, "0.000");
    }
}

// Counters cleared on a 1 Gbit/s port (no discontinuity time, the uptime
// running on) at a 10 s pass, thresholds at 40 %: whatever the counter stood
// at, no alert, and no rate or maximum above the port's true 10 %.
TEST_F(PortUpdateTest, ClearedCountersGiveNoFalseRate)
{
    doc.m_nReceiveThreshold = doc.m_nTransmitThreshold = 40;
    sample.strSpeed = "1000000000";
    const uint64_t kTenPercent = 125000000; // octets in 10 s at 10 % of 1 Gbit/s
    for (const uint64_t nBefore : {1000000ULL, 2000000000ULL, 3000000000ULL, 4294000000ULL}) {
        SCOPED_TRACE(nBefore);
        // 10 s before, 10 % less (through a wrap for the lowest).
        inOctets = outOctets = (nBefore + 4294967296ULL - kTenPercent) % 4294967296ULL;
        sample.nUpTime = 1000000;
        SetCounters();
        port = NewPortRecord(kDevice, sample, now);
        inOctets = outOctets = nBefore;
        sample.nUpTime += 1000;
        EXPECT_TRUE(Poll(10).empty());
        ASSERT_EQ(port->m_strRcvRate, "10.000");

        inOctets = outOctets = 500;
        sample.nUpTime += 1000;
        EXPECT_TRUE(Poll(10).empty());
        for (const std::string& strRate : {port->m_strRcvRate.str(), port->m_strXmtRate.str(),
                                           port->m_strMaxRcvRate.str(), port->m_strMaxXmtRate.str()})
            EXPECT_LE(ReadNumber(strRate), 10) << strRate;

        inOctets = outOctets = 500 + kTenPercent;
        sample.nUpTime += 1000;
        EXPECT_TRUE(Poll(10).empty());
        EXPECT_EQ(port->m_strRcvRate, "10.000");
        EXPECT_EQ(port->m_strMaxRcvRate, "10.000");
    }
}

// A 10 Gbit/s port at half its speed: its 64-bit counters read 50 % and
// raise one alert; its 32-bit counters give no rate at any pass, and its
// speed text says why.
TEST_F(PortUpdateTest, FastPortsNeedWideCounters)
{
    doc.m_nReceiveThreshold = 40;
    sample.strSpeed = "10000000000";
    const uint64_t kHalf = 6250000000; // octets in 10 s
    sample.bWideOctets = true;
    inOctets = 7000000000;
    SetCounters();
    port = NewPortRecord(kDevice, sample, now);
    int nAlerts = 0;
    for (int i = 0; i < 3; ++i) {
        inOctets += kHalf;
        nAlerts += static_cast<int>(Poll(10).size());
        EXPECT_EQ(port->m_strRcvRate, "50.000");
    }
    EXPECT_EQ(nAlerts, 1);
    EXPECT_EQ(port->m_strPortSpeed, "10000000000");

    // The same traffic on 32-bit counters: whatever they show, no rate.
    sample.bWideOctets = false;
    port = NewPortRecord(kDevice, sample, now);
    for (const uint64_t nStep : {kHalf % 4294967296ULL, 1000ULL}) {
        inOctets = (inOctets + nStep) % 4294967296ULL;
        EXPECT_TRUE(Poll(10).empty());
        EXPECT_EQ(port->m_strRcvRate, "0");
        EXPECT_EQ(port->m_strPortSpeed, "10000000000" + std::string(kRateNotMeasurable));
        EXPECT_EQ(ReadNumber(port->m_strPortSpeed), 1e10);
    }
    // The device's own bit rates need no counters.
    sample.bVendorRates = true;
    sample.dVendorInBits = 5e9;
    Poll(10);
    EXPECT_EQ(port->m_strRcvRate, "50.000");
    EXPECT_EQ(port->m_strPortSpeed, "10000000000");
}

// The rates are taken over the device's uptime between the reads where it
// agrees with the clock's whole seconds, else over those seconds.
TEST_F(PortUpdateTest, RatesOverTheDevicesUptime)
{
    sample.nUpTime = 500000;
    SetCounters();
    port = NewPortRecord(kDevice, sample, now);
    const struct {
        int64_t nTicks;
        const char* pszRate;
    } cases[] = {
        {1050, "9.524"},  // 10.5 s by the device: 12,500,000 octets over 10.5 s
        {950, "10.526"},  // 9.5 s
        {1000, "10.000"}, // agrees
        {8000, "10.000"}, // 80 s is not what passed: the clock's 10 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nTicks);
        sample.nUpTime += c.nTicks;
        inOctets += 12500000;
        Poll(10);
        EXPECT_EQ(port->m_strRcvRate, c.pszRate);
    }
}

TEST_F(PortUpdateTest, DeviceBitRates)
{
    sample.bVendorRates = true;
    sample.dVendorInBits = 25000000;
    sample.dVendorOutBits = 150000000;
    inOctets += 1250000 * 10;
    Poll();
    EXPECT_EQ(port->m_strRcvRate, "25.000");
    EXPECT_EQ(port->m_strXmtRate, "100");
    EXPECT_TRUE(HasVendorBitRates("1.3.6.1.4.1.9.1.516"));
    EXPECT_FALSE(HasVendorBitRates("1.3.6.1.4.1.8072.3.2.10"));
}

TEST_F(PortUpdateTest, MaximaFollowRatesAndResetOnInterfaceChange)
{
    PollReceiving(40);
    PollReceiving(20);
    EXPECT_EQ(port->m_strMaxRcvRate, "40.000");
    EXPECT_EQ(port->m_strMaxRcvTime, "1700000010");

    // A changed ifLastChange resets the maxima to the rates, even when down.
    sample.strOperStatus = "2";
    sample.strLastChange = "9999";
    Poll();
    EXPECT_EQ(port->m_strMaxRcvRate, "20.000");
    EXPECT_EQ(port->m_strMaxRcvTime, "1700000030");
    EXPECT_EQ(port->m_strPortLastChange, "9999");
}

TEST_F(PortUpdateTest, FieldsOfAnExistingPort)
{
    port->m_strPortDescr = "uplink"; // set by the alias scanner
    port->m_bPortRemoved = 1;
    sample.strSpeed = "10000000000";
    sample.bWideOctets = true;
    sample.strType = "117";
    sample.strAdminStatus = "3";
    sample.strPhysAddress = "0016E30001FF";
    bBcastAnswered = false;
    Poll();
    EXPECT_EQ(port->m_strPortDescr, "uplink");
    EXPECT_EQ(port->m_bPortRemoved, 0);
    EXPECT_EQ(port->m_strPortFirstSeen, "1700000010");
    EXPECT_EQ(port->m_strPortSpeed, "10000000000");
    EXPECT_EQ(port->m_strPortType, "gigabitEthernet");
    EXPECT_EQ(port->m_strPortAdminStatus, "testing");
    EXPECT_EQ(port->m_strPortPhysAddress, "0016E30001FF");
    EXPECT_EQ(port->m_strPrevBcastPkts, "");

    port->m_strPortDescr.clear();
    Poll();
    EXPECT_EQ(port->m_strPortDescr, "Port 3");
    EXPECT_EQ(port->m_strPortFirstSeen, "1700000010");
}

TEST(PortUpdateHelpers, AdminTextAndHighSpeed)
{
    EXPECT_EQ(GetAdminText("1"), "up");
    EXPECT_EQ(GetAdminText("2"), "down");
    EXPECT_EQ(GetAdminText("3"), "testing");
    EXPECT_EQ(GetAdminText("4"), "");
    EXPECT_EQ(GetAdminText(""), "");
    EXPECT_TRUE(NeedsHighSpeed("4294967295"));
    EXPECT_FALSE(NeedsHighSpeed("1000000000"));
    EXPECT_FALSE(NeedsHighSpeed(""));
}

TEST(PortUpdateHelpers, SpeedFromIfSpeedAndHighSpeed)
{
    const struct {
        const char* pszIfSpeed;
        const char* pszHigh;
        const char* pszSpeed;
    } cases[] = {
        {"4294967295", "10000", "10000000000"},
        {"4294967295", "0", ""}, // at the ceiling without a usable high speed: unknown
        {"4294967295", "", ""},
        {"4294967295", "fast", ""},
        {"2000000000", "2000", "2000000000"},
        {"2000000000", "", "2000000000"},
        {"2000000000", "0", "0"}, // below the ceiling the high speed stands as given
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pszIfSpeed) + " " + c.pszHigh);
        EXPECT_EQ(PortSpeed(c.pszIfSpeed, c.pszHigh), c.pszSpeed);
    }

    // An unknown speed gives no utilisation and no alert.
    CZandrelDoc doc;
    doc.SetFirstRunValues();
    doc.m_nReceiveThreshold = 0;
    PortSample sample;
    sample.strIfIndex = "1";
    sample.strType = "6";
    sample.strOperStatus = "1";
    sample.strInOctets = "1000";
    auto port = NewPortRecord(kDevice, sample, 1700000000);
    sample.strInOctets = "900000000";
    std::vector<PortAlert> alerts;
    UpdatePortRecord(*port, kDevice, sample, doc, 1700000010, alerts);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(port->m_strRcvRate, "0");
    EXPECT_EQ(port->m_strPortSpeed, "");
}

} // namespace
