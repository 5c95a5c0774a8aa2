#pragma once
// The alias reader of one device: fills the alias of every known port from
// the table that suits the device's make, then replaces each port's
// description by the interface name where the device reports one. It never
// creates or removes a port.
#include <string>

#include "service/core/Collections.h"
#include "service/core/ScanHost.h"

class CSnmpRequester;

class CScanAliasSwitch {
public:
    std::string m_strSysObjectId; // the device's sysObjectID: picks the alias table
    std::string m_strAddress;     // the first address of the device's list
    std::string m_strDevice;      // the device key (its MAC)
    std::string m_strCommunity;   // a community, or "SNMP/V3"
    CScanContext m_ctx;           // the host and the query object

    void Run();

    void ReadPortAliases(const std::string& strDevice, const std::string& strAddress, const std::string& strCommunity,
                         const std::string& strSysObjectId);
    void ReadPortNames(const std::string& strDevice, const std::string& strAddress, const std::string& strCommunity,
                       const std::string& strSysObjectId);

    // The text after the first " Name " of an interface description; empty
    // when there is none.
    static std::string NameFromDescr(const std::string& strDescr);
    // "Slot: %ld Port: %ld" of an ifIndex that packs slot * 1024 + port.
    static std::string SlotPortAlias(const std::string& strIfIndex);
    // The text after the last "." of an identifier (all of it without one).
    static std::string LastArc(const std::string& strOid);

private:
    // Sets the alias of the port strDevice/strIfIndex when the port is known.
    void SetAlias(const std::string& strDevice, const std::string& strIfIndex, const std::string& strAlias);
};
