#pragma once
// A small network for the monitor page's tests: twelve devices that cover
// every state, shown address and level case, their ports, and nodes on
// them that cover every state and location case.
#include "tests/viewer/support/FixtureServer.h"

#include <string>

// The device MAC of fixture device n (1 to 12).
std::string FixtureDevice(unsigned n);
// The node MAC of fixture node n (1 to 8).
std::string FixtureNode(unsigned n);

// Fills the server's database and settings (alert bars on, the default
// thresholds for usage, "1", "5", "10" for errors).
void FillMonitorFixture(FixtureServer& server);

class CDataHub;

// Writes the server into strFolder and loads its settings and database from
// there into the hub.
void LoadThroughHub(FixtureServer& server, const std::string& strFolder, CDataHub& hub);
