#pragma once
// What one row of a device's interface table does to its port record: the
// port state alerts, the utilisation, error and broadcast rates from the
// counters of the previous poll, the threshold alerts by severity band, the
// maxima, and the record's other fields. The worker fetches the extra values
// of a row (high speed, broadcast counter, the device's own bit rates) and
// calls these with the time of the poll; nothing here does input or output.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDbItem;
class CZandrelDoc;

// One interface row and what the worker's own queries added to it.
struct PortSample {
    // The row's value texts as the walk returned them.
    std::string strIfIndex;
    std::string strDescr;
    std::string strType;
    // ifSpeed, or the high speed in bit/s when that answered; empty when the
    // speed is unknown (ifSpeed at its ceiling without a usable high speed).
    std::string strSpeed;
    std::string strPhysAddress;
    std::string strAdminStatus;
    std::string strOperStatus;
    std::string strLastChange;
    std::string strInOctets;
    std::string strInErrors;
    std::string strOutOctets;
    // The octet counters above are the 64-bit ones (ifHCInOctets and
    // ifHCOutOctets), which an SNMPv3 agent may give.
    bool bWideOctets = false;
    // ifInBroadcastPkts, else ifInNUcastPkts; empty when neither answered.
    std::string strBcastPkts;
    // The broadcast counter is the 64-bit ifHCInBroadcastPkts.
    bool bWideBcast = false;
    // The device's own input and output bit rates of the interface.
    bool bVendorRates = false;
    double dVendorInBits = 0;
    double dVendorOutBits = 0;
    // The device's sysUpTime (hundredths of a second) read with the row; -1
    // when unknown.
    int64_t nUpTime = -1;
    // The interface's ifCounterDiscontinuityTime; empty when not answered.
    std::string strDiscontinuity;
};

// An alert the update asks for; its source is the port key.
struct PortAlert {
    int nSeverity = 0;
    std::string strKind;
    std::string strType;
    std::string strBefore;
    std::string strCurrent;
};

// ifAdminStatus 1, 2, 3 as "up", "down", "testing"; anything else empty.
std::string GetAdminText(std::string_view strAdminStatus);

// Whether the row's speed asks for ifHighSpeed (above 1,000,000,000).
bool NeedsHighSpeed(std::string_view strSpeed);

// The speed of a row from its ifSpeed and the ifHighSpeed the device gave
// for it (empty when it gave none): ifHighSpeed in bit/s where it answered,
// except that ifSpeed at its ceiling (4294967295) with ifHighSpeed 0 or
// missing is an unknown speed, an empty text; else ifSpeed.
std::string PortSpeed(std::string_view strIfSpeed, std::string_view strHighSpeed);

// What follows the speed in the port's speed text while its rates cannot be
// measured: the port has only 32-bit octet counters and can carry 2^32
// octets between two polls, so no poll gives it a rate (CounterIncrease).
inline constexpr std::string_view kRateNotMeasurable = " (32-bit counters: rate not measurable at this interval)";

// Whether the device reports its own bit rate per interface.
bool HasVendorBitRates(std::string_view strSysObjectId);

// Updates an existing port of the device strDevice from a sample taken at
// second now; the alerts to raise are appended to alerts in order.
//
// A metric gets a new value only while the port is up and time has passed
// since its last poll. The rates are taken over the device's own uptime
// between the two reads where it agrees with our clock to within two
// seconds, else over the whole seconds between the polls' clocks. The
// counters give no value when they cannot be compared with the last poll's:
// after a device restart (its uptime went back, or is shorter than the time
// since the last poll) or a changed counter discontinuity time, or where
// CounterIncrease (PortRates.h) finds no increase the port could have
// carried. A metric without a new value keeps its rate and level and raises
// nothing; the next poll compares with this one's counters. A port whose
// 32-bit octet counters cannot be read at the interval gets no rate from
// them and kRateNotMeasurable after its speed.
void UpdatePortRecord(CDbItem& port, const std::string& strDevice, const PortSample& sample, const CZandrelDoc& doc,
                      int64_t now, std::vector<PortAlert>& alerts);

// A new port record of the device from its first sample: no rates, no alerts.
std::unique_ptr<CDbItem> NewPortRecord(const std::string& strDevice, const PortSample& sample, int64_t now);
