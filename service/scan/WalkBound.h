#pragma once
// The bounds of every walk of an agent's table. An agent may report any
// number of rows, or answer without end: a walk reads at most so many rows
// and for at most so long, and stops between rows when the service stops.
// A walk cut by its bound keeps the rows it read; the cut is logged once per
// agent and table.
#include <chrono>
#include <cstdint>
#include <string>

// Rows of a device's interface table that a port walk reads.
inline constexpr int64_t kMaxInterfaces = 65536;
// Rows of any other table walk (forwarding tables, address tables, ...).
inline constexpr int64_t kMaxTableRows = 1000000;
// How long one walk may take, pacing included.
inline constexpr std::chrono::minutes kWalkTimeBudget {60};

class CWalkBound {
public:
    // strAddress: the agent; strTable: what is walked (for the log).
    CWalkBound(std::string strAddress, std::string strTable, int64_t nMaxRows = kMaxTableRows,
               std::chrono::steady_clock::duration budget = kWalkTimeBudget);

    // Before the next row, nRowsRead rows being read: whether the walk may
    // read it. False once the service stops, or when the row bound or the
    // time budget is reached (the walk is then cut, and that is logged).
    bool Next(int64_t nRowsRead);
    // Whether the bound (not the service's stop) ended the walk.
    bool IsCut() const { return m_bCut; }

private:
    std::string m_strAddress;
    std::string m_strTable;
    int64_t m_nMaxRows;
    std::chrono::steady_clock::duration m_budget;
    std::chrono::steady_clock::time_point m_tEnd;
    bool m_bCut = false;
};
