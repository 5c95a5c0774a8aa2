#pragma once
// The syslog message of an alert: "<PRI>" followed by the alert's address,
// ": " and its description, with no time stamp and no host name.
#include <string>
#include <string_view>

class CZandrelDoc;

// The priority as decimal text. Standard priorities: "134" (local0,
// informational) for "State" alerts, "132" (local0, warning) for
// "Threshold" alerts, "191" (local7, debug) for any other kind. With the
// specific priority: local0 plus the settings' facility, and its severity,
// each held to 0..7. Neither switch on: "191".
std::string SyslogPriority(const CZandrelDoc& doc, std::string_view strKind);

// The datagram's payload; control characters of the address and the
// description are replaced by blanks, and the whole is cut to
// kMaxAlertPayload bytes on a character boundary.
std::string SyslogMessage(std::string_view strPriority, std::string_view strIp, std::string_view strDescription);
