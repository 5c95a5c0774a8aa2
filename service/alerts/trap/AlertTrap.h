#pragma once
// An alert as an SNMP trap: its identifier, the community and enterprise
// the settings choose, and the send through the query object.
#include <string>
#include <string_view>

#include "common/records/AlertItem.h"

class CZandrelDoc;
class CSnmpRequester;

// The public experimental identifier, the base when the settings name none.
inline constexpr std::string_view kTrapPublicBase = "1.3.6.1.3";

// What follows the base identifier: ".1.0" for a "Device State" alert,
// ".1." and the port's ifIndex for a "Port State" alert, ".2." and the
// ifIndex for a threshold alert (the ifIndex is the text after the first
// "/" of the source, or the whole source without one); empty for every
// other alert.
std::string TrapSuffix(const CAlertItem& alert);

// "public"; with the enterprise switch: the settings' SNMPv1 community when
// SNMPv1 is on and the community is set, and the SNMPv3 marker community
// when SNMPv3 is on (it wins over SNMPv1).
std::string TrapCommunity(const CZandrelDoc& doc);

// "1.3.6.1.3"; with the enterprise switch, the settings' identifier when it
// is set, without a leading ".".
std::string TrapBaseOid(const CZandrelDoc& doc);

// Sends one trap to strManager (a numeric address) with the identifier
// base + suffix, carrying strValue (cut to the query object's field on a
// UTF-8 character boundary), with
// the settings' SNMP time-out and retries. False when it was not sent: an
// identifier too long for the query object's field is not cut but dropped.
bool SendAlertTrap(CSnmpRequester& snmp, const CZandrelDoc& doc, const std::string& strManager,
                   std::string_view strSuffix, std::string_view strValue);
