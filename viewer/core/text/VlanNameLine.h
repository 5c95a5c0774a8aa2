#pragma once
// A line of a VLAN names file, as "Import List..." of the VLAN names page
// reads it: one id and name a line.
#include <QString>

#include <optional>
#include <utility>

// The line split at its first tab, line end, ";", "," or blank into id and
// name, both trimmed; nothing for a line without one or with no id.
std::optional<std::pair<QString, QString>> SplitVlanNameLine(const QString& strLine);
