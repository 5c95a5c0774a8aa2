#pragma once
// A local command of the monitor's row menu: an entry "menu name;command
// line" whose line may hold the markers "$ip" and "$name". The line is split
// into a program and its arguments first; the first "$ip" and the first
// "$name" of the arguments then get the row's address and name, each inside
// its own argument, so a name cannot add arguments. No shell runs it.
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

struct LocalCommandLine {
    QString strProgram;
    QStringList arrArgs;
};

// The menu name: the entry's text before its first ";".
std::string LocalCommandName(const std::string& strEntry);

// The program and arguments of an entry for a row; none when the entry
// has no ";" or its command line is empty, and none (with a warning in the
// log) when an address or name that begins with "-" would go in, where the
// program could read it as an option.
std::optional<LocalCommandLine> PrepareLocalCommand(const std::string& strEntry, const std::string& strIp,
                                                    const std::string& strName);

// Starts the prepared command detached; false when it cannot start (the
// caller reports nothing).
bool RunLocalCommand(const std::string& strEntry, const std::string& strIp, const std::string& strName);
