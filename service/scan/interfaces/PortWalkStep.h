#pragma once
// One step of the interface walk: the identifiers it asks for, and what the
// answer (per entry the identifier and value the query object left) tells.
// Every step asks each of the eleven interface columns for its row after
// the last row's index, so that the columns stay on one row, and sysUpTime
// with them, so that each row's counters come with the device's uptime. A
// step to an SNMPv3 agent also asks the 64-bit counters of the row (an
// SNMPv1 message cannot carry them), which then stand in for the 32-bit
// ones.
#include <cstddef>
#include <string>
#include <vector>

#include "service/scan/interfaces/PortUpdate.h"

// The entries of one step: the eleven interface columns (ifIndex, ifDescr,
// ifType, ifSpeed, ifPhysAddress, ifAdminStatus, ifOperStatus,
// ifLastChange, ifInOctets, ifInErrors, ifOutOctets), then sysUpTime.
inline constexpr size_t kPortWalkEntries = 12;
// The entries of a step to an SNMPv3 agent: those, then ifHCInOctets,
// ifHCOutOctets and ifHCInBroadcastPkts.
inline constexpr size_t kPortWalkWideEntries = 15;

struct PortWalkStep {
    enum Kind {
        kNoAnswer, // no entry moved: the agent did not answer
        kStuck,    // the index column made no progress: the walk ends unfinished
        kEnd,      // the index column left its column: the table's end
        kRow,      // a row
    };
    Kind nKind = kNoAnswer;
    std::string strIndex; // kRow: the row's index (below the index column), the next step's start
    bool bPort = false;   // kRow: the row's ifIndex is a number above 0
    // bPort: the row's values; a column that gave another row is empty. The
    // 64-bit octet counters replace the 32-bit ones where both answered the
    // row, the 64-bit broadcast counter where it answered.
    PortSample sample;
};

// The identifiers of the step after the row strLastIndex (empty before the
// first row); bWide adds the 64-bit counters.
std::vector<std::string> PortWalkRequests(const std::string& strLastIndex, bool bWide = false);
// What the step after the row strLastIndex was answered: arrOids and
// arrValues per entry, in the order of PortWalkRequests (missing entries
// count as not answered).
PortWalkStep ReadPortWalkStep(const std::string& strLastIndex, const std::vector<std::string>& arrOids,
                              const std::vector<std::string>& arrValues, bool bWide = false);
