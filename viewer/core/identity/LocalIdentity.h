#pragma once
// Who and where the viewer runs, as the users list of a server's settings
// names it: user, domain, computer, address, MAC address and DNS name.
#include <string>

struct LocalIdentity {
    std::string m_strUserName;     // login name of the effective user
    std::string m_strDomainName;   // DNS domain of the host's canonical name, else empty
    std::string m_strComputerName; // short host name, at most 15 characters
    std::string m_strLocalAddress; // dotted IPv4 address
    std::string m_strDnsName;      // reverse look-up of the address
    std::string m_strMacAddress;   // hardware address of its interface, "%02X" per byte

    bool operator==(const LocalIdentity&) const = default;
};

// Reads the identity once. The address is the first IPv4 address the host
// name resolves to; when that lies in 127/8 (Debian maps the host name to
// 127.0.1.1), the address of the default route's interface stands in. When
// the name does not resolve, address, DNS name and MAC stay empty.
LocalIdentity ReadLocalIdentity();
