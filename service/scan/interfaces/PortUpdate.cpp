#include "service/scan/interfaces/PortUpdate.h"

#include <algorithm>
#include <array>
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
    int32_t CZandrelDoc::*pThreshold;
    const char* pszType;
    const char* pszSuffix;

    CRecordText Rate(CDbItem& port) const { return RecordTextAt(port, nRate); }
    CRecordText Max(CDbItem& port) const { return RecordTextAt(port, nMax); }
    CRecordText MaxTime(CDbItem& port) const { return RecordTextAt(port, nMaxTime); }
    CRecordText Level(CDbItem& port) const { return RecordTextAt(port, nLevel); }
};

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
        if (sample.nUpTime < nSeconds * 100)
            return true;
        if (!port.m_strPrevUpTime.empty() && sample.nUpTime < ReadDecimal(port.m_strPrevUpTime))
            return true;
    }
    return !sample.strDiscontinuity.empty() && !port.m_strPrevDiscontinuity.empty()
        && sample.strDiscontinuity != port.m_strPrevDiscontinuity.View();
}

// The new rate texts of the four metrics; an empty text is no new value.
std::array<std::string, 4> NewRates(const CDbItem& port, const PortSample& sample, int64_t nSeconds)
{
    std::array<std::string, 4> rates;
    const double dSpeed = ReadNumber(sample.strSpeed);
    if (sample.bVendorRates && dSpeed > 0) {
        rates[kReceive] = FormatBitRateUtilisation(sample.dVendorInBits, dSpeed);
        rates[kTransmit] = FormatBitRateUtilisation(sample.dVendorOutBits, dSpeed);
    }
    if (CountersRestarted(port, sample, nSeconds))
        return rates;
    // The most a counter can have grown: the whole seconds between the two
    // polls' clocks may be up to one short of the time between the reads.
    const double dMaxOctets = MaxOctets(dSpeed, nSeconds + 1);
    const double dMaxPackets = dSpeed > 0 ? MaxPackets(dSpeed, nSeconds + 1) : std::numeric_limits<double>::infinity();
    auto octets = [&](const std::string& strPrev, const std::string& strCur) -> std::string {
        if (dSpeed <= 0)
            return {};
        std::optional<double> inc = CounterIncrease(strPrev, strCur, dMaxOctets);
        return inc ? FormatUtilisation(*inc, nSeconds, dSpeed) : std::string();
    };
    auto packets = [&](const std::string& strPrev, const std::string& strCur) -> std::string {
        std::optional<double> inc = CounterIncrease(strPrev, strCur, dMaxPackets);
        return inc ? FormatPerSecond(*inc, nSeconds, dMaxPackets / static_cast<double>(nSeconds + 1)) : std::string();
    };
    if (rates[kReceive].empty())
        rates[kReceive] = octets(port.m_strPrevInOctets, sample.strInOctets);
    if (rates[kTransmit].empty())
        rates[kTransmit] = octets(port.m_strPrevOutOctets, sample.strOutOctets);
    rates[kErrors] = packets(port.m_strPrevInErrors, sample.strInErrors);
    rates[kBroadcasts] = packets(port.m_strPrevBcastPkts, sample.strBcastPkts);
    return rates;
}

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
        if (dValue > nThreshold) {
            std::optional<SeverityBand> band = GetSeverityBand(dValue);
            if (band && strLevel != band->pszWord) {
                strLevel = band->pszWord;
                alert.nSeverity = band->nSeverity;
                alerts.push_back(std::move(alert));
            }
        } else if (doc.m_bThresholdBackToNormal && !strLevel.empty()) {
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

    const bool bAlerts = doc.m_bAlertsScan != 0 && !Contains(doc.m_arrUnmanagedPorts, strKey)
        && !Contains(doc.m_arrDevicesWithoutPorts, strDevice);

    if (bAlerts) {
        auto listed = [&strKey](const std::vector<std::string>& arr) { return arr.empty() || Contains(arr, strKey); };
        if (nOper == 1 && doc.m_bAlertPortUp && port.m_bPortUp == 0 && listed(doc.m_arrPortUpPorts))
            alerts.push_back({0, "State", "Port State", "down", "up"});
        if (nOper == 2 && doc.m_bAlertPortDown && port.m_bPortUp == 1 && listed(doc.m_arrPortDownPorts))
            alerts.push_back({0, "State", "Port State", "up", "down"});
    }

    const int64_t nLastSeen = ReadDecimal(port.m_strPortLastSeen);
    if (nOper == 1 && now > nLastSeen) {
        const std::array<std::string, 4> rates = NewRates(port, sample, now - nLastSeen);

        const bool bAnyThreshold =
            std::any_of(kMetrics.begin(), kMetrics.end(), [&doc](const Metric& m) { return doc.*m.pThreshold >= 0; });
        if (bAlerts && bAnyThreshold && ThresholdsApply(TypeLabel(sample), doc))
            CheckThresholds(port, rates, doc, alerts);

        for (size_t i = 0; i < kMetrics.size(); ++i) {
            const Metric& m = kMetrics[i];
            if (!rates[i].empty())
                m.Rate(port) = rates[i];
            if (ReadNumber(m.Max(port)) < ReadNumber(m.Rate(port))) {
                m.Max(port) = m.Rate(port);
                m.MaxTime(port) = strNow;
            }
        }
    }

    for (const Metric& m : kMetrics) {
        if (sample.strLastChange != port.m_strPortLastChange) {
            m.Max(port) = m.Rate(port);
            m.MaxTime(port) = strNow;
        }
        if (m.Rate(port).empty())
            m.Rate(port) = "0";
        if (m.Max(port).empty())
            m.Max(port) = "0";
    }

    if (port.m_bPortRemoved)
        port.m_strPortFirstSeen = strNow;
    if (nOper == 1)
        port.m_strPortLastUp = strNow;
    port.m_bPortUp = nOper == 1 ? 1 : 0;
    port.m_bPortRemoved = 0;
    port.m_strPortLastSeen = strNow;
    SetPolledFields(port, sample);
    if (port.m_strPortDescr.empty())
        port.m_strPortDescr = sample.strDescr.empty() ? sample.strIfIndex : sample.strDescr;
}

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
