/*
 * Applies one polled interface row to its port record and collects the alerts that follow from it.
 * UpdatePortRecord compares the sample with what the record still holds from the previous poll, in
 * a fixed order: state alerts, new rates, threshold alerts, stored rates and maxima, and last the
 * polled fields that become the next poll's baseline. Earlier stages read old values that later
 * ones overwrite, so the steps cannot be swapped freely. The kMetrics table lets the same loops
 * serve receive, transmit, errors and broadcasts.
 */
#include "service/scan/interfaces/PortUpdate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "common/records/DbItem.h"
#include "common/text/DecimalText.h"
#include "common/settings/ZandrelDoc.h"
#include "common/text/IfTypeName.h"
#include "service/scan/interfaces/PortRates.h"

namespace {

// The four metrics of a port, in the order of the threshold tests.
struct Metric {
    // Indexes of the port's texts.
    uint8_t nRate;
    uint8_t nMax;
    uint8_t nMaxTime;
    uint8_t nLevel;
    // A pointer to the settings member, so that one loop can read a different threshold for each
    // metric. A negative threshold switches the metric's test off.
    int32_t CZandrelDoc::*pThreshold;
    const char* pszType;
    const char* pszSuffix;

    CRecordText Rate(CDbItem& port) const { return RecordTextAt(port, nRate); }
    CRecordText Max(CDbItem& port) const { return RecordTextAt(port, nMax); }
    CRecordText MaxTime(CDbItem& port) const { return RecordTextAt(port, nMaxTime); }
    CRecordText Level(CDbItem& port) const { return RecordTextAt(port, nLevel); }
};

// The order must match the enum below: NewRates fills its array by enum name, while the loops pair
// rates[i] with kMetrics[i]. Swapping two rows would store one metric's rate under another.
const std::array<Metric, 4> kMetrics = {{
    {CDbItem::k_m_strRcvRate, CDbItem::k_m_strMaxRcvRate, CDbItem::k_m_strMaxRcvTime, CDbItem::k_m_strRcvSeverity,
     &CZandrelDoc::m_nReceiveThreshold, "Receive Threshold", "%"},
    {CDbItem::k_m_strXmtRate, CDbItem::k_m_strMaxXmtRate, CDbItem::k_m_strMaxXmtTime, CDbItem::k_m_strXmtSeverity,
     &CZandrelDoc::m_nTransmitThreshold, "Transmit Threshold", "%"},
    {CDbItem::k_m_strErrRate, CDbItem::k_m_strMaxErrRate, CDbItem::k_m_strMaxErrTime, CDbItem::k_m_strErrSeverity,
     &CZandrelDoc::m_nErrorsThreshold, "Errors Threshold", " p/s"},
    {CDbItem::k_m_strBcastRate, CDbItem::k_m_strMaxBcastRate, CDbItem::k_m_strMaxBcastTime,
     CDbItem::k_m_strBcastSeverity, &CZandrelDoc::m_nBroadcastsThreshold, "Broadcasts Threshold", " p/s"},
}};

enum {
    kReceive,
    kTransmit,
    kErrors,
    kBroadcasts
};

bool Contains(const std::vector<std::string>& arr, std::string_view str)
{
    return std::find(arr.begin(), arr.end(), str) != arr.end();
}

// A type number outside the range of int gives an empty label instead of being narrowed to some
// other type.
std::string TypeLabel(const PortSample& sample)
{
    int64_t nType = ReadDecimal(sample.strType);
    if (nType < std::numeric_limits<int>::min() || nType > std::numeric_limits<int>::max())
        return {};
    return GetIfTypeName(static_cast<int>(nType));
}

bool ThresholdsApply(std::string_view strLabel, const CZandrelDoc& doc)
{
    switch (GetPortKind(strLabel)) {
    case PortKind::Ethernet:
        return doc.m_bThresholdEthernetPorts != 0;
    case PortKind::Wireless:
        return doc.m_bThresholdWirelessPorts != 0;
    case PortKind::Virtual:
        return doc.m_bThresholdVirtualPorts != 0;
    case PortKind::Other:
        return doc.m_bThresholdOtherPorts != 0;
    }
    return false;
}

// The fields every poll writes, to an existing port and a new one alike.
void SetPolledFields(CDbItem& port, const PortSample& sample)
{
    // These counters, the uptime and the discontinuity time are what the next poll is compared
    // with, so an update must have computed its rates before it gets here. An unknown uptime (-1)
    // is stored as an empty text, which makes the next poll skip its uptime comparisons.
    port.m_strPrevInOctets = sample.strInOctets;
    port.m_strPrevOutOctets = sample.strOutOctets;
    port.m_strPrevInErrors = sample.strInErrors;
    port.m_strPrevBcastPkts = sample.strBcastPkts;
    port.m_strPrevUpTime = sample.nUpTime >= 0 ? FormatDecimal(sample.nUpTime) : std::string();
    port.m_strPrevDiscontinuity = sample.strDiscontinuity;
    port.m_strPortSpeed = sample.strSpeed;
    port.m_strPortAdminStatus = GetAdminText(sample.strAdminStatus);
    port.m_strPortType = TypeLabel(sample);
    port.m_strPortPhysAddress = sample.strPhysAddress;
    port.m_strPortLastChange = sample.strLastChange;
}

// Whether the device's counters started again since the port's last poll:
// its uptime went back or is shorter than the time since that poll, or the
// interface's counter discontinuity time changed. (The uptime itself wraps
// after 497 days, which costs one sample.)
bool CountersRestarted(const CDbItem& port, const PortSample& sample, int64_t nSeconds)
{
    if (sample.nUpTime >= 0) {
        // Uptime is in hundredths of a second: 60 s after the last poll, an uptime of 4500 (45 s)
        // is below 6000, so the device started in between.
        if (sample.nUpTime < nSeconds * 100)
            return true;
        // Catches a restart right after the last poll, which the test above can miss: an uptime of
        // 6100 passes it at 60 s, but is still below a previous 1000000.
        if (!port.m_strPrevUpTime.empty() && sample.nUpTime < ReadDecimal(port.m_strPrevUpTime))
            return true;
    }
    // A missing text on either side proves nothing, so only two present and different values count
    // as a change.
    return !sample.strDiscontinuity.empty() && !port.m_strPrevDiscontinuity.empty()
        && sample.strDiscontinuity != port.m_strPrevDiscontinuity.View();
}

// The seconds the rates of a poll are taken over: the device's uptime
// between the two reads where it agrees with the whole seconds between the
// polls' clocks (which may be up to a second off the true interval), else
// those whole seconds.
double PollSeconds(const CDbItem& port, const PortSample& sample, int64_t nSeconds)
{
    if (sample.nUpTime >= 0 && !port.m_strPrevUpTime.empty()) {
        const double dUp = static_cast<double>(sample.nUpTime - ReadDecimal(port.m_strPrevUpTime)) / 100;
        // With 60 s between the polls, uptimes of 100000 and 106050 give 60.5 s, which is used. A
        // difference of 65 s is too far off, and the 60 s stand.
        if (dUp > 0 && std::abs(dUp - static_cast<double>(nSeconds)) < 2)
            return dUp;
    }
    return static_cast<double>(nSeconds);
}

// The new rate texts of the four metrics (an empty text is no new value),
// and whether the octet counters cannot be read at this interval.
struct NewValues {
    std::array<std::string, 4> rates;
    bool bNotMeasurable = false;
};

NewValues NewRates(const CDbItem& port, const PortSample& sample, int64_t nSeconds)
{
    NewValues values;
    std::array<std::string, 4>& rates = values.rates;
    const double dSpeed = ReadNumber(sample.strSpeed);
    // The device's own bit rates need no earlier counter, so they are set before the restart check
    // and survive it. The octet counters below fill only what is still empty.
    if (sample.bVendorRates && dSpeed > 0) {
        rates[kReceive] = FormatBitRateUtilisation(sample.dVendorInBits, dSpeed);
        rates[kTransmit] = FormatBitRateUtilisation(sample.dVendorOutBits, dSpeed);
    }
    // The bounds of an increase: the counters' reads may be up to a second
    // further apart than the seconds the rate is taken over, but a wrap must
    // fit the port's speed over those seconds.
    const double dSeconds = PollSeconds(port, sample, nSeconds);
    CounterBounds octetBounds {MaxOctets(dSpeed, dSeconds + 1), MaxOctets(dSpeed, dSeconds), sample.bWideOctets};
    // With an unknown speed the default bounds stay: any growth is accepted, but a decrease counts
    // as a reset, never as a wrap.
    CounterBounds packetBounds;
    if (dSpeed > 0)
        packetBounds = {MaxPackets(dSpeed, dSeconds + 1), MaxPackets(dSpeed, dSeconds), false};
    // At 1 Gbit/s and 60 s the bound is 125,000,000 * 61, about 7.6 billion octets and above 2^32,
    // so 32-bit counters cannot be read. Set before the restart return, so that the note after the
    // speed does not vanish for that one poll.
    values.bNotMeasurable = dSpeed > 0 && !sample.bVendorRates && WrapsUnseen(octetBounds);
    if (CountersRestarted(port, sample, nSeconds))
        return values;
    auto octets = [&](const std::string& strPrev, const std::string& strCur) -> std::string {
        if (dSpeed <= 0)
            return {};
        std::optional<double> inc = CounterIncrease(strPrev, strCur, octetBounds);
        return inc ? FormatUtilisation(*inc, dSeconds, dSpeed) : std::string();
    };
    auto packets = [&](const std::string& strPrev, const std::string& strCur, bool bWide) -> std::string {
        CounterBounds bounds = packetBounds;
        bounds.bWide = bWide;
        std::optional<double> inc = CounterIncrease(strPrev, strCur, bounds);
        // Dividing the bound by the same dSeconds + 1 it was built with gives back the port's
        // packets per second. An increase may hold a second more traffic than dSeconds covers, and
        // this cap keeps the rate from exceeding what the speed allows. An infinite bound stays
        // infinite.
        return inc ? FormatPerSecond(*inc, dSeconds, bounds.dMaxIncrease / (dSeconds + 1)) : std::string();
    };
    if (rates[kReceive].empty())
        rates[kReceive] = octets(port.m_strPrevInOctets, sample.strInOctets);
    if (rates[kTransmit].empty())
        rates[kTransmit] = octets(port.m_strPrevOutOctets, sample.strOutOctets);
    rates[kErrors] = packets(port.m_strPrevInErrors, sample.strInErrors, false);
    rates[kBroadcasts] = packets(port.m_strPrevBcastPkts, sample.strBcastPkts, sample.bWideBcast);
    return values;
}

// Must run before the new rates are stored, because the alert's "before" text is the rate still in
// the record. The stored level remembers the band last alerted, so a port that stays in one band
// raises a single alert.
void CheckThresholds(CDbItem& port, const std::array<std::string, 4>& rates, const CZandrelDoc& doc,
                     std::vector<PortAlert>& alerts)
{
    for (size_t i = 0; i < kMetrics.size(); ++i) {
        const Metric& m = kMetrics[i];
        const int32_t nThreshold = doc.*m.pThreshold;
        if (rates[i].empty() || nThreshold < 0)
            continue;
        const double dValue = ReadNumber(rates[i]);
        CRecordText strLevel = m.Level(port);
        PortAlert alert {0, "Threshold", m.pszType, m.Rate(port) + m.pszSuffix, rates[i] + m.pszSuffix};
        // The threshold decides whether to alert and the value alone decides the band: with a
        // threshold of 10, a rate of 70 is "High", a later 75 raises nothing, and 85 raises
        // "Severe". A fall from "Severe" to "High" also alerts.
        if (dValue > nThreshold) {
            std::optional<SeverityBand> band = GetSeverityBand(dValue);
            if (band && strLevel != band->pszWord) {
                strLevel = band->pszWord;
                alert.nSeverity = band->nSeverity;
                alerts.push_back(std::move(alert));
            }
        } else if (doc.m_bThresholdBackToNormal && !strLevel.empty()) {
            // Clearing the level lets the next crossing alert again, even in the same band. This
            // alert keeps severity 0.
            strLevel.clear();
            alerts.push_back(std::move(alert));
        }
    }
}

} // namespace

std::string GetAdminText(std::string_view strAdminStatus)
{
    if (strAdminStatus.empty())
        return {};
    switch (ReadDecimal(strAdminStatus)) {
    case 1:
        return "up";
    case 2:
        return "down";
    case 3:
        return "testing";
    default:
        return {};
    }
}

bool NeedsHighSpeed(std::string_view strSpeed)
{
    return ReadNumber(strSpeed) > 1000000000.0;
}

std::string PortSpeed(std::string_view strIfSpeed, std::string_view strHighSpeed)
{
    // Only a text made up wholly of digits counts as a high speed, so other answers fall back to
    // ifSpeed. A value of 10000 becomes 10000000000 bit/s.
    const bool bHigh = !strHighSpeed.empty() && strHighSpeed.find_first_not_of("0123456789") == std::string_view::npos;
    const bool bCeiling = ReadNumber(strIfSpeed) >= 4294967295.0;
    if (bCeiling && (!bHigh || ReadDecimal(strHighSpeed) == 0))
        return {};
    if (bHigh)
        return FormatDecimal(ReadDecimal(strHighSpeed) * 1000000);
    return std::string(strIfSpeed);
}

bool HasVendorBitRates(std::string_view strSysObjectId)
{
    return strSysObjectId.starts_with("1.3.6.1.4.1.9");
}

void UpdatePortRecord(CDbItem& port, const std::string& strDevice, const PortSample& sample, const CZandrelDoc& doc,
                      int64_t now, std::vector<PortAlert>& alerts)
{
    const std::string strNow = FormatDecimal(now);
    const std::string strKey = strDevice + "/" + sample.strIfIndex;
    const int64_t nOper = ReadDecimal(sample.strOperStatus);

    // Unmanaged ports and devices listed without ports lose only their alerts; their rates, maxima
    // and other fields are still updated.
    const bool bAlerts = doc.m_bAlertsScan != 0 && !Contains(doc.m_arrUnmanagedPorts, strKey)
        && !Contains(doc.m_arrDevicesWithoutPorts, strDevice);

    if (bAlerts) {
        // An empty list means that every port is watched, not none.
        auto listed = [&strKey](const std::vector<std::string>& arr) { return arr.empty() || Contains(arr, strKey); };
        // m_bPortUp still holds the last poll's state here; it is overwritten further down. An
        // operational status other than 1 or 2 raises neither alert.
        if (nOper == 1 && doc.m_bAlertPortUp && port.m_bPortUp == 0 && listed(doc.m_arrPortUpPorts))
            alerts.push_back({0, "State", "Port State", "down", "up"});
        if (nOper == 2 && doc.m_bAlertPortDown && port.m_bPortUp == 1 && listed(doc.m_arrPortDownPorts))
            alerts.push_back({0, "State", "Port State", "up", "down"});
    }

    const int64_t nLastSeen = ReadDecimal(port.m_strPortLastSeen);
    bool bNotMeasurable = false;
    // Requiring time to have passed keeps the interval at one second or more, so that the rates
    // never divide by zero.
    if (nOper == 1 && now > nLastSeen) {
        const NewValues values = NewRates(port, sample, now - nLastSeen);
        const std::array<std::string, 4>& rates = values.rates;
        bNotMeasurable = values.bNotMeasurable;

        const bool bAnyThreshold =
            std::any_of(kMetrics.begin(), kMetrics.end(), [&doc](const Metric& m) { return doc.*m.pThreshold >= 0; });
        if (bAlerts && bAnyThreshold && ThresholdsApply(TypeLabel(sample), doc))
            CheckThresholds(port, rates, doc, alerts);

        for (size_t i = 0; i < kMetrics.size(); ++i) {
            const Metric& m = kMetrics[i];
            if (!rates[i].empty())
                m.Rate(port) = rates[i];
            // Compares numbers, not texts, since "9" would sort above "10". An equal rate keeps
            // the time at which the maximum was first reached.
            if (ReadNumber(m.Max(port)) < ReadNumber(m.Rate(port))) {
                m.Max(port) = m.Rate(port);
                m.MaxTime(port) = strNow;
            }
        }
    }

    for (const Metric& m : kMetrics) {
        // A changed last-change time starts the maxima afresh from the current rate, whether the
        // port is up or not. This has to come before SetPolledFields, which stores the new time
        // and would hide the change.
        if (sample.strLastChange != port.m_strPortLastChange) {
            m.Max(port) = m.Rate(port);
            m.MaxTime(port) = strNow;
        }
        if (m.Rate(port).empty())
            m.Rate(port) = "0";
        if (m.Max(port).empty())
            m.Max(port) = "0";
    }

    // Read before the flag is cleared below: a port that returns after being removed counts as
    // first seen now.
    if (port.m_bPortRemoved)
        port.m_strPortFirstSeen = strNow;
    if (nOper == 1)
        port.m_strPortLastUp = strNow;
    port.m_bPortUp = nOper == 1 ? 1 : 0;
    port.m_bPortRemoved = 0;
    port.m_strPortLastSeen = strNow;
    SetPolledFields(port, sample);
    // Has to follow SetPolledFields, which writes the plain speed. The note does not disturb later
    // polls, because rates are computed from the sample's speed and not from this text.
    if (bNotMeasurable)
        port.m_strPortSpeed = sample.strSpeed + std::string(kRateNotMeasurable);
    // A description already in the record is kept, even when the device now reports another.
    if (port.m_strPortDescr.empty())
        port.m_strPortDescr = sample.strDescr.empty() ? sample.strIfIndex : sample.strDescr;
}

// The stored counters and last-seen time are the baseline from which the next poll can compute the
// first rates. The caller owns the record.
std::unique_ptr<CDbItem> NewPortRecord(const std::string& strDevice, const PortSample& sample, int64_t now)
{
    const std::string strNow = FormatDecimal(now);
    auto pPort = std::make_unique<CDbItem>();
    SetPolledFields(*pPort, sample);
    pPort->m_strPortDevice = strDevice;
    pPort->m_strPortIfIndex = sample.strIfIndex;
    for (const Metric& m : kMetrics) {
        m.Rate(*pPort) = "0";
        m.Max(*pPort) = "0";
        m.MaxTime(*pPort) = strNow;
    }
    pPort->m_bPortRemoved = 0;
    pPort->m_strPortLastSeen = strNow;
    pPort->m_strPortFirstSeen = strNow;
    pPort->m_strPortDescr = sample.strDescr.empty() ? sample.strIfIndex : sample.strDescr;
    const bool bUp = ReadDecimal(sample.strOperStatus) == 1;
    if (bUp)
        pPort->m_strPortLastUp = strNow;
    pPort->m_bPortUp = bUp ? 1 : 0;
    return pPort;
}
