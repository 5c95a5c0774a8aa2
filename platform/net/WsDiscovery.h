#pragma once
// WS-Discovery (the 2005/04 version that printers speak) over SOAP-over-UDP:
// a Probe for every service sent to 239.255.255.250:3702 through each
// multicast interface, then a bounded wait for the ProbeMatches answers that
// come back to our socket. Answers come from any host on the LAN: each is
// size-checked, read by the small XML reader (no document type, no entities,
// no network), and taken only when it answers our own probe.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zwsd {

inline constexpr const char* kMulticastAddress = "239.255.255.250";
inline constexpr uint16_t kPort = 3702;
// The largest SOAP-over-UDP message.
inline constexpr size_t kMaxMessage = 32767;

// A fresh "urn:uuid:..." message identifier.
std::string NewMessageId();

// The Probe message with the given identifier, for every type.
std::string BuildProbe(const std::string& strMessageId);

// One qualified name of a match's type list.
struct ServiceType {
    std::string strPrefix;
    std::string strNamespace; // empty when the prefix is not declared
    std::string strLocal;
};

// The types of every ProbeMatch of a ProbeMatches message that relates to
// strMessageId; nothing when the text is too long, not well-formed XML, not
// such a message, or relates to another message.
std::optional<std::vector<ServiceType>> ParseProbeMatches(std::string_view strMessage, std::string_view strMessageId);

// True for a print device type: the namespace present, the local name
// "PrintDeviceType" and the prefix "wprt" (both without regard to case).
bool IsPrintDeviceType(const ServiceType& type);

// Sends the probe through every multicast interface and returns the senders
// (IPv4, network byte order) of matching answers that list a print device
// type, collected until the wait ends or fnKeepGoing (asked about every
// 100 ms) says no. Nothing when no socket could be made.
std::optional<std::set<uint32_t>> FindPrintDevices(std::chrono::milliseconds wait,
                                                   const std::function<bool()>& fnKeepGoing);

} // namespace zwsd
