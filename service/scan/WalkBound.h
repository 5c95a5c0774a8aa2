#pragma once
// The bounds of every walk of an agent's table. An agent may report any
// number of rows, or answer without end: a walk reads at most so many rows
// and for at most so long, and stops between rows when the service stops.
// A walk cut by its bound keeps the rows it read; the cut is logged once per
// agent and table. A forwarding scan of a device has bounds of its own over
// all its walks, and every source of nodes one per device (README: What a
// switch's answers may do).
#include <chrono>
#include <cstdint>
#include <string>

// Rows of a device's interface table that a port walk reads.
inline constexpr int64_t kMaxInterfaces = 65536;
// Rows of any other table walk (forwarding tables, address tables, ...).
inline constexpr int64_t kMaxTableRows = 1000000;
// How long one walk may take, pacing included.
inline constexpr std::chrono::minutes kWalkTimeBudget {60};
// Addresses one forwarding scan of a device keeps, nodes the database
// places on one device, and new nodes that one router's ARP table, or one
// DHCP server's leases, bring while the service runs: as many as the
// address tables of the largest campus switches hold (access switches hold
// 8,192 to 32,768).
inline constexpr int64_t kMaxDeviceNodes = 131072;
// Rows of all the walks of one forwarding scan of a device, over all its
// communities: an address takes at most two rows (one of the standard
// table, read row by row, one of the VLAN-aware table), so the largest
// tables fit more than three times.
inline constexpr int64_t kMaxScanRows = 1000000;

class CWalkBound {
public:
    // strAddress: the agent; strTable: what is walked (for the log).
    // A budget of duration::max() never ends the walk.
    CWalkBound(std::string strAddress, std::string strTable, int64_t nMaxRows = kMaxTableRows,
               std::chrono::steady_clock::duration budget = kWalkTimeBudget);

    // Before the next row, nRowsRead rows being read: whether the walk may
    // read it. False once the service stops, or when the row bound or the
    // time budget is reached (the walk is then cut, and that is logged).
    bool Next(int64_t nRowsRead);
    // The same for a bound that several walks share and that counts their
    // rows itself: whether one more row may be read (then it is counted).
    bool NextRow();
    // Whether the bound (not the service's stop) ended the walk.
    bool IsCut() const { return m_bCut; }

private:
    std::string m_strAddress;
    std::string m_strTable;
    int64_t m_nMaxRows;
    std::chrono::steady_clock::duration m_budget;
    std::chrono::steady_clock::time_point m_tEnd;
    int64_t m_nRows = 0; // read under NextRow
    bool m_bCut = false;
};
