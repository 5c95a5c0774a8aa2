#pragma once
// The viewer's start with the desktop session: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/zandrel.desktop, that runs the program with
// "/autoRun". The program's path is written quoted and escaped as desktop
// entries require, so any path reads back as it was; the entry is replaced
// whole, never left half written.
#include <QString>

#include <string>
#include <vector>

// Where the entry lives for the current user.
QString AutostartEntryPath();

// The Exec value of a program run with its arguments (the program always
// quoted), and back: the arguments of an Exec value (empty when it does not
// parse).
std::string DesktopExecLine(const std::vector<std::string>& arrArgs);
std::vector<std::string> DesktopExecArgs(const std::string& strExec);

// Whether the entry exists and its Exec runs exactly strProgram (letter
// case counts), so an entry of a viewer in another folder reads as off.
bool IsAutostartOn(const std::string& strProgram);
// Writes the entry for strProgram, or removes it; false when that failed
// (a missing entry to remove is no failure).
bool SetAutostart(bool bOn, const std::string& strProgram);
