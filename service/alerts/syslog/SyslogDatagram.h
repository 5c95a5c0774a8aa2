#pragma once
// Sends one syslog message to a listener.
#include <string>
#include <string_view>

inline constexpr int kSyslogPort = 514;

// One UDP datagram to port 514 of strListener, a dotted IPv4 address (no
// name is looked up), from a socket of its own that the system binds and
// that is closed afterwards. False when nothing was sent: the listener is
// not such an address, or the socket or the send failed; *pstrError (when
// given) then says which.
bool SendSyslogDatagram(std::string_view strListener, std::string_view strMessage, std::string* pstrError = nullptr);
